/*
 * Fills one table description for each of six model arrays and hands it to PagedTable, which does
 * the editing. The column accessors return references into the model, so a stored field lands
 * there directly and nothing is copied back afterwards. The model must therefore stay in place for
 * the whole call. The row counts are only read here, and no state is kept between calls.
 */
#include "editor/structure_tables.h"

#include "editor/editor_state.h"
#include "editor/paged_table.h"

namespace kvx::editor {
namespace {

constexpr int kInclinedNodeWindowWidth = 60;
// The full width keeps each digit under its letter of the XYZXYZ heading: a stored 101 appears as
// 000101.
constexpr int kRestraintDigits = 6;
constexpr int kEndCodeDigits = 4;

} // namespace

void NodeTable(Kit& kit, ModelData& m) {
    // The column lambdas copy this helper, and the copies still refer to m, so they stay valid as
    // long as the model does.
    auto node = [&m](int i) -> NodeRecord& { return m.nodes(i); };
    TableDescription t;
    t.title = MenuCaption(2);
    // Headings may use rows 1 to 3: data starts at the default row 4, and a page of 15 rows fills
    // rows 4 to 18.
    t.headings = {
        {0, 1, "入力番号    節点番号    Ｘ－座標    Ｙ－座標    Ｚ－座標     拘束      MSTJ"},
        {61, 2, "F  R "},
        {60, 3, "XYZXYZ"},
    };
    t.row_count = m.node_count;
    t.capacity = kMaxNodes;
    t.row_number_col = 3;
    t.row_number_picture = "####";
    // The flag acts on the first column, so the number must stay first in the list. A 0 in row 7
    // becomes 7.
    t.item_number_column = true;
    // The restraint code sits in a real slot: 111111 is beyond the 32767 of a 16-bit integer,
    // while a 4-byte real holds whole numbers of that size exactly.
    t.columns = {
        IntColumn(14, 6, "####", [=](int i) -> int& { return node(i).number; }),
        RealColumn(23, 10, "#####.###", [=](int i) -> float& { return node(i).x; }),
        RealColumn(35, 10, "#####.###", [=](int i) -> float& { return node(i).y; }),
        RealColumn(47, 10, "#####.###", [=](int i) -> float& { return node(i).z; }),
        RealColumn(
            60, 6, "######", [=](int i) -> float& { return node(i).restraint; }, kRestraintDigits),
        IntColumn(70, 6, "####", [=](int i) -> int& { return node(i).master; }),
    };
    PagedTable(kit, t);
}

void MaterialTable(Kit& kit, ModelData& m) {
    auto material = [&m](int i) -> MaterialRecord& { return m.materials(i); };
    TableDescription t;
    t.title = MenuCaption(3);
    t.headings = {
        {0, 1, "入力番号    材料番号        縦弾性係数    せん断弾性係数        線膨張係数"},
        {67, 2, "(1/ﾟC)"},
    };
    t.row_count = m.material_count;
    t.capacity = kMaxMaterials;
    t.row_number_col = 0;
    t.row_number_picture = "##";
    t.item_number_column = true;
    // Seven decimals show an alpha of 0.000012 in full. One of 0.00000001 would show as zero, the
    // case in which the stored value is kept unless the field is edited.
    t.columns = {
        IntColumn(15, 3, "###", [=](int i) -> int& { return material(i).number; }),
        RealColumn(26, 11, "##########", [=](int i) -> float& { return material(i).e; }),
        RealColumn(44, 11, "##########", [=](int i) -> float& { return material(i).g; }),
        RealColumn(63, 11, "##.#######", [=](int i) -> float& { return material(i).alpha; }),
    };
    PagedTable(kit, t);
}

void SectionTable(Kit& kit, ModelData& m) {
    auto section = [&m](int i) -> SectionRecord& { return m.sections(i); };
    TableDescription t;
    t.title = MenuCaption(4);
    t.headings = {
        {0, 1, "NO 断面    断面積      Ａｓｙ      Ａｓｚ        Ｉｘ        Ｉｙ        Ｉｚ"},
    };
    t.row_count = m.section_count;
    t.capacity = kMaxSections;
    t.row_number_col = 0;
    t.row_number_picture = "###";
    t.item_number_column = true;
    // Ten characters fill the field width of 10 exactly. A value such as 123456 needs six leading
    // digits, so it takes the fallback form of FieldText.
    constexpr std::string_view kPicture = "#####.####";
    t.columns = {
        IntColumn(3, 3, "###", [=](int i) -> int& { return section(i).number; }),
        RealColumn(7, 10, kPicture, [=](int i) -> float& { return section(i).a; }),
        RealColumn(19, 10, kPicture, [=](int i) -> float& { return section(i).asy; }),
        RealColumn(31, 10, kPicture, [=](int i) -> float& { return section(i).asz; }),
        RealColumn(43, 10, kPicture, [=](int i) -> float& { return section(i).ix; }),
        RealColumn(55, 10, kPicture, [=](int i) -> float& { return section(i).iy; }),
        RealColumn(67, 10, kPicture, [=](int i) -> float& { return section(i).iz; }),
    };
    PagedTable(kit, t);
}

void MemberTable(Kit& kit, ModelData& m) {
    auto member = [&m](int i) -> MemberRecord& { return m.members(i); };
    TableDescription t;
    t.title = MenuCaption(5);
    t.headings = {
        {0, 1, "番号    部材番号  始端節点  終端節点  材料番号  断面番号   アングル  接続条件"},
        {61, 2, "(ﾟ)       I J "},
        {71, 3, "zyzy"},
    };
    t.row_count = m.member_count;
    t.capacity = kMaxMembers;
    t.row_number_col = 1;
    t.row_number_picture = "####";
    t.item_number_column = true;
    // The skeleton view uses start and end as rows of the node table and leaves out a member whose
    // end lies outside it.
    t.columns = {
        IntColumn(10, 6, "####", [=](int i) -> int& { return member(i).number; }),
        IntColumn(20, 6, "####", [=](int i) -> int& { return member(i).start; }),
        IntColumn(30, 6, "####", [=](int i) -> int& { return member(i).end; }),
        IntColumn(40, 6, "####", [=](int i) -> int& { return member(i).material; }),
        IntColumn(50, 6, "####", [=](int i) -> int& { return member(i).section; }),
        RealColumn(58, 9, "####.###", [=](int i) -> float& { return member(i).angle; }),
        IntColumn(
            71, 4, "####", [=](int i) -> int& { return member(i).end_code; }, kEndCodeDigits),
    };
    PagedTable(kit, t);
}

void ElasticSupportTable(Kit& kit, ModelData& m) {
    // The other five tables have no such test; for 0 rows PageCount gives FIX(-1 / 15) + 1 = 1
    // page.
    if (m.elastic_support_count < 1) return;
    auto support = [&m](int i) -> ElasticSupportRecord& { return m.elastic_supports(i); };
    TableDescription t;
    t.title = MenuCaption(6);
    t.headings = {
        {0, 1, "No. 節点 Ｋｘ剛性    Ｋｙ剛性    Ｋｚ剛性    Ｒｘ剛性    Ｒｙ剛性    Ｒｚ剛性"},
    };
    t.row_count = m.elastic_support_count;
    t.capacity = kMaxElasticSupports;
    t.row_number_col = 0;
    t.row_number_picture = "##";
    // This column refers to a node, so the item number flag stays off and a 0 is not replaced by
    // the row number.
    t.columns = {IntColumn(3, 3, "###", [=](int i) -> int& { return support(i).node; })};
    // Fields start at columns 8, 20, 32, 44, 56 and 68. Each accessor must copy k, since it runs
    // after the loop has ended.
    for (int k = 0; k < 6; ++k)
        t.columns.push_back(RealColumn(8 + 12 * k, 9, "####.####",
                                       [=](int i) -> float& { return support(i).k[k]; }));
    PagedTable(kit, t);
}

void InclinedNodeTable(Kit& kit, ModelData& m) {
    auto inclined = [&m](int i) -> InclinedNodeRecord& { return m.inclined_nodes(i); };
    TableDescription t;
    // The last field covers columns 44 to 49, so all three fit in the narrower window.
    t.window_width = kInclinedNodeWindowWidth;
    t.title = MenuCaption(7);
    t.headings = {{0, 1, "入力番号    節点番号    Ｘ節点番号      Ｙ節点番号"}};
    t.row_count = m.inclined_node_count;
    t.capacity = kMaxInclinedNodes;
    t.row_number_col = 1;
    t.row_number_picture = "####";
    t.columns = {
        IntColumn(14, 6, "####", [=](int i) -> int& { return inclined(i).node; }),
        IntColumn(28, 6, "####", [=](int i) -> int& { return inclined(i).x_node; }),
        IntColumn(44, 6, "####", [=](int i) -> int& { return inclined(i).y_node; }),
    };
    PagedTable(kit, t);
}

} // namespace kvx::editor
