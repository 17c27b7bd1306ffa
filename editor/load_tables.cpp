#include "editor/load_tables.h"

#include "editor/dialogs.h"
#include "editor/editor_state.h"
#include "editor/paged_table.h"
#include "model/number_text.h"

namespace kvx::editor {
namespace {

constexpr int kTemperatureWindowWidth = 50;
constexpr int kLegendColour = 4;

std::string CaseTitle(std::string_view text, int case_number, const std::string& case_name) {
    return std::string(text) + IntegerWithBlank(case_number) + " / " + case_name;
}

// The rows every load table shares: row_count rows of the current load case, up to one
// capacity, numbered "####" from row_number_col.
TableDescription LoadTable(int row_count, int row_number_col) {
    TableDescription t;
    t.row_count = row_count;
    t.capacity = kMaxLoadRows;
    t.row_number_col = row_number_col;
    t.row_number_picture = "####";
    return t;
}

// The range pair of a load record: its first and second item.
template <class Record>
void RangePairColumns(TableDescription& t, Table<Record>& rows, int Record::*first,
                      int Record::*second, int col_first, int col_second) {
    // rows is itself a reference, so the lambda refers to the load case's own table and stays
    // valid after this helper returns. The load case must outlive the description.
    t.columns.push_back(
        IntColumn(col_first, 5, "####", [&rows, first](int i) -> int& { return rows(i).*first; }));
    t.columns.push_back(IntColumn(col_second, 5, "####",
                                  [&rows, second](int i) -> int& { return rows(i).*second; }));
}

// Six reals of a record's array p, columns col, col + step, ...
template <class Record>
void SixRealColumns(TableDescription& t, Table<Record>& rows, float (Record::*values)[6], int col,
                    int step, int width) {
    // k is captured by value because each column needs its own index after the loop ends. With col
    // 17 and step 10 the columns start at 17, 27 and so on to 67; a width above step would make
    // neighbours overlap.
    for (int k = 0; k < 6; ++k)
        t.columns.push_back(
            RealColumn(col + step * k, width, "#####.###",
                       [&rows, values, k](int i) -> float& { return (rows(i).*values)[k]; }));
}

} // namespace

void NodeLoadTable(Kit& kit, LoadCase& lc, int case_number, const std::string& case_name) {
    TableDescription t = LoadTable(lc.node_load_count, 0);
    t.title = CaseTitle("Ｎｏ．７－１  節点荷重    Loading Case No. :", case_number, case_name);
    t.headings = {
        {0, 1, "番号    作用点        ＰＸ　　　ＰＹ　　　ＰＺ　　　ＭＸ    　ＭＹ　　　ＭＺ"}};
    RangePairColumns(t, lc.node_loads, &NodeLoadRecord::a, &NodeLoadRecord::b, 5, 11);
    SixRealColumns(t, lc.node_loads, &NodeLoadRecord::p, 17, 10, 9);
    PagedTable(kit, t);
}

void PrescribedDisplacementTable(Kit& kit, LoadCase& lc, int, const std::string&) {
    TableDescription t = LoadTable(lc.prescribed_displacement_count, 3);
    t.title = MenuCaption(2);
    t.headings = {{0, 1, "入力番号 節点番号      dx       dy       dz       rx       ry       rz"}};
    auto& rows = lc.prescribed_displacements;
    t.columns.push_back(IntColumn(12, 5, "####", [&rows](int i) -> int& { return rows(i).node; }));
    SixRealColumns(t, rows, &PrescribedDisplacementRecord::d, 19, 10, 9);
    PagedTable(kit, t);
}

void MemberLoadTable(Kit& kit, LoadCase& lc, int case_number, const std::string& case_name) {
    TableDescription t = LoadTable(lc.member_load_count, 9);
    t.title = CaseTitle("Ｎｏ．７－２  部材荷重     Loading Case No. :", case_number, case_name);
    t.headings = {
        {0, 1, "  Type=  1:Px  2:Py  3:Pz    4:Mx  5:My  6:Mz    7:wx  8:wy  9:wz  10:mx",
         kLegendColour},
        {0, 2, "        11:PX 12:PY 13:PZ   14:MX 15:MY 16:MZ   17:wX 18:wY 19:wZ", kLegendColour},
        {0, 3, "        21:gX 22:gY 23:gZ", kLegendColour},
        {0, 4, "        入力番号      作用部材     TYPE      WP          AL"},
    };
    t.first_data_row = 5;
    auto& rows = lc.member_loads;
    RangePairColumns(t, rows, &MemberLoadRecord::m1, &MemberLoadRecord::m2, 19, 27);
    t.columns.push_back(IntColumn(36, 4, "###", [&rows](int i) -> int& { return rows(i).type; }));
    t.columns.push_back(
        RealColumn(42, 10, "######.###", [&rows](int i) -> float& { return rows(i).wp; }));
    t.columns.push_back(
        RealColumn(54, 10, "######.###", [&rows](int i) -> float& { return rows(i).al; }));
    PagedTable(kit, t);
}

void TemperatureLoadTable(Kit& kit, LoadCase& lc, int case_number, const std::string& case_name) {
    TableDescription t = LoadTable(lc.temperature_load_count, 9);
    t.window_width = kTemperatureWindowWidth;
    t.title = CaseTitle("Ｎｏ．７－３  温度荷重 Loading Case No. :", case_number, case_name);
    t.headings = {{0, 1, "        入力番号      作用部材            温度"}};
    auto& rows = lc.temperature_loads;
    RangePairColumns(t, rows, &TemperatureLoadRecord::m1, &TemperatureLoadRecord::m2, 18, 25);
    t.columns.push_back(
        RealColumn(35, 10, "#####.###", [&rows](int i) -> float& { return rows(i).change; }));
    PagedTable(kit, t);
}

void PrestressLoadTable(Kit& kit, LoadCase& lc, int case_number, const std::string& case_name) {
    TableDescription t = LoadTable(lc.prestress_load_count, 0);
    t.title =
        CaseTitle("Ｎｏ．７－４  プレストレス荷重 Loading Case No. :", case_number, case_name);
    t.headings = {
        {0, 1, "番号    作用点     Ｐｉ      Ｐｊ      Ｍｉｙ    Ｍｉｚ    Ｍｊｙ    Ｍｊｚ"}};
    RangePairColumns(t, lc.prestress_loads, &PrestressLoadRecord::m1, &PrestressLoadRecord::m2, 5,
                     11);
    SixRealColumns(t, lc.prestress_loads, &PrestressLoadRecord::p, 17, 10, 10);
    PagedTable(kit, t);
}

} // namespace kvx::editor
