// The five load tables of the current load case: titles carrying the case number and
// name, headings and columns as laid out, range pairs and values stored as shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/load_tables.h"
#include "kit/colours.h"
#include "support/table_driver.h"

namespace kvx {
namespace {

using test::ScreenDriver;
using test::Snapshot;
using test::U8;

using LoadTableFn = std::function<void(Kit&, LoadCase&, int, const std::string&)>;

// Nine characters and sixteen blanks make the 25 of a stored case name; the expected titles end
// right after "load", without that padding.
const std::string kName = "Dead load" + std::string(16, ' '); // as the header form stores it

// One field expected on the first record's row. The text has to be exactly width characters long,
// blanks included, because the comparison also proves on which side the field is padded.
struct Cell {
    int col;
    int width;
    const char* text;
};

// What one table must show for a load case holding a single record. Rows and columns count from
// the window's inside corner, and a null title skips the title comparison.
struct Layout {
    const char* name;
    LoadTableFn table;
    std::function<void(LoadCase&)> fill; // count 1 and a record with distinct values
    const char8_t* title;
    std::vector<std::pair<int, const char8_t*>> headings; // row, text
    int first_row;
    std::vector<Cell> cells; // row number and fields of row 1
};

TEST(LoadTablesTest, TitlesHeadingsAndColumnsStandWhereTheyBelong) {
    const std::vector<Layout> layouts = {
        {"node loads",
         editor::NodeLoadTable,
         [](LoadCase& lc) {
             lc.node_load_count = 1;
             lc.node_loads(1) = {3, 7, {1, 2, 3, 4, 5, 6.5f}};
         },
         u8"Ｎｏ．７－１  節点荷重    Loading Case No. : 3 / Dead load",
         {{1, u8"番号    作用点        ＰＸ　　　ＰＹ　　　ＰＺ　　　ＭＸ    　ＭＹ　　　ＭＺ"}},
         4,
         {{0, 4, "   1"},
          {5, 5, "   3 "},
          {11, 5, "   7 "},
          {17, 9, "    1.000"},
          {27, 9, "    2.000"},
          {67, 9, "    6.500"}}},
        {"prescribed displacements",
         editor::PrescribedDisplacementTable,
         [](LoadCase& lc) {
             lc.prescribed_displacement_count = 1;
             lc.prescribed_displacements(1) = {4, {0.001f, 2, 3, 4, 5, 6}};
         },
         u8"2 節点  デ－タ",
         {{1, u8"入力番号 節点番号      dx       dy       dz       rx       ry       rz"}},
         4,
         {{3, 4, "   1"}, {12, 5, "   4 "}, {19, 9, "    0.001"}, {69, 9, "    6.000"}}},
        {"member loads",
         editor::MemberLoadTable,
         [](LoadCase& lc) {
             lc.member_load_count = 1;
             lc.member_loads(1) = {3, 7, 18, -12.5f, 2.25f};
         },
         u8"Ｎｏ．７－２  部材荷重     Loading Case No. : 3 / Dead load",
         {{1, u8"  Type=  1:Px  2:Py  3:Pz    4:Mx  5:My  6:Mz    7:wx  8:wy  9:wz  10:mx"},
          {2, u8"        11:PX 12:PY 13:PZ   14:MX 15:MY 16:MZ   17:wX 18:wY 19:wZ"},
          {3, u8"        21:gX 22:gY 23:gZ"},
          {4, u8"        入力番号      作用部材     TYPE      WP          AL"}},
         5,
         {{9, 4, "   1"},
          {19, 5, "   3 "},
          {27, 5, "   7 "},
          {36, 4, " 18 "},
          {42, 10, "   -12.500"},
          {54, 10, "     2.250"}}},
        {"temperature loads",
         editor::TemperatureLoadTable,
         [](LoadCase& lc) {
             lc.temperature_load_count = 1;
             lc.temperature_loads(1) = {3, 7, -20};
         },
         nullptr,
         {{1, u8"        入力番号      作用部材            温度"}},
         4,
         {{9, 4, "   1"}, {18, 5, "   3 "}, {25, 5, "   7 "}, {35, 10, "  -20.000 "}}},
        {"prestress loads",
         editor::PrestressLoadTable,
         [](LoadCase& lc) {
             lc.prestress_load_count = 1;
             lc.prestress_loads(1) = {3, 7, {100, 2, 3, 4, 5, 6}};
         },
         u8"Ｎｏ．７－４  プレストレス荷重 Loading Case No. : 3 / Dead load",
         {{1, u8"番号    作用点     Ｐｉ      Ｐｊ      Ｍｉｙ    Ｍｉｚ    Ｍｊｙ    Ｍｊｚ"}},
         4,
         {{0, 4, "   1"},
          {5, 5, "   3 "},
          {11, 5, "   7 "},
          {17, 10, "  100.000 "},
          {67, 10, "    6.000 "}}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        ScreenDriver d;
        LoadCase lc;
        l.fill(lc);
        auto s = d.Run([&] { l.table(d.kit(), lc, 3, kName); }, {"", "{ESC}"});
        ASSERT_EQ(s.size(), 1u);
        if (l.title) EXPECT_EQ(s[0].Row(0), U8(l.title));
        EXPECT_EQ(s[0].Colour(0, 0), 6);
        for (auto [row, text] : l.headings)
            EXPECT_EQ(s[0].Row(row), U8(text)) << row;
        for (const Cell& c : l.cells)
            EXPECT_EQ(s[0].Cells(c.col, l.first_row, c.width), c.text) << c.col;
        // After the row number, each cell is a field as wide as given: one of its colours.
        for (std::size_t k = 1; k < l.cells.size(); ++k)
            for (int col = l.cells[k].col; col < l.cells[k].col + l.cells[k].width; ++col) {
                const int field_colours = colour::kReverse | colour::kUnderline;
                EXPECT_NE(s[0].Colour(col, l.first_row) & field_colours, 0) << col;
            }
        EXPECT_EQ(s[0].Row(l.first_row - 1).find_first_not_of(' ') == std::string::npos,
                  l.first_row == 4);
    }
}

// Sixteen loads are one more than a page holds: rows 5 to 19 take loads 1 to 15, and row 20 must
// stay blank instead of showing the sixteenth.
TEST(LoadTablesTest, TheMemberLoadLegendIsGreenAndItsRowsRunFromFiveToNineteen) {
    ScreenDriver d;
    LoadCase lc;
    lc.member_load_count = 16;
    auto s = d.Run([&] { editor::MemberLoadTable(d.kit(), lc, 1, kName); }, {"", "{ESC}"});
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(s[0].Colour(2, row), 4) << row;
    // Column 8 is where the heading text begins after its eight blanks; the headings have a colour
    // of their own, unlike the legend.
    EXPECT_EQ(s[0].Colour(8, 4), 7);
    EXPECT_EQ(s[0].Cells(9, 5, 4), "   1");
    EXPECT_EQ(s[0].Cells(9, 19, 4), "  15");
    EXPECT_EQ(s[0].Cells(9, 20, 4), "    ");
}

TEST(LoadTablesTest, TheTemperatureWindowIsFiftyWideBesideTheCursor) {
    ScreenDriver d;
    LoadCase lc;
    lc.temperature_load_count = 1;
    auto s = d.Run([&] { editor::TemperatureLoadTable(d.kit(), lc, 3, kName); }, {"", "{ESC}"});
    EXPECT_EQ(s[0].origin_col, 2);
    // Snapshot columns count from the window's origin: 2 + 49 = 51.
    EXPECT_EQ(s[0].Colour(49, 4), 37); // the right frame at screen column 51
    // Only the beginning of the title fits; the heading row covers the rest.
    EXPECT_EQ(s[0].Row(0).rfind(U8(u8"Ｎｏ．７－３  温度荷重 Loading Case No. : 3 /"), 0), 0u);
    // Compared as a whole row, so any remainder of the overlong title left here would fail.
    EXPECT_EQ(s[0].Row(1), U8(u8"        入力番号      作用部材            温度"));
}

// A record's range pair and values pass a page turn unchanged, those with more decimals
// than their picture too.
TEST(LoadTablesTest, RangePairsAndValuesPassAPageTurnUnchanged) {
    ScreenDriver d;
    LoadCase lc;
    lc.node_load_count = 1;
    lc.node_loads(1) = {3, -12, {1.2345f}};
    lc.prescribed_displacement_count = 2;
    lc.prescribed_displacements(1) = {5, {0.001f, 1.2345f}};
    lc.member_load_count = 1;
    lc.member_loads(1) = {3, 7, 22, 77.0f, 0.5f};
    lc.temperature_load_count = 1;
    lc.temperature_loads(1) = {3, 7, 15.5f};
    lc.prestress_load_count = 1;
    lc.prestress_loads(1) = {3, 7, {1, 2}};
    for (const LoadTableFn& table : std::vector<LoadTableFn>{
             editor::NodeLoadTable, editor::PrescribedDisplacementTable, editor::MemberLoadTable,
             editor::TemperatureLoadTable, editor::PrestressLoadTable})
        d.Run([&] { table(d.kit(), lc, 1, kName); }, {"{PGDN}", "{ESC}"});
    EXPECT_EQ(lc.node_loads(1).a, 3);
    EXPECT_EQ(lc.node_loads(1).b, -12);
    EXPECT_EQ(lc.node_loads(1).p[0], 1.2345f);
    EXPECT_EQ(lc.prescribed_displacements(1).node, 5);
    EXPECT_EQ(lc.prescribed_displacements(1).d[0], 0.001f);
    EXPECT_EQ(lc.prescribed_displacements(1).d[1], 1.2345f);
    EXPECT_EQ(lc.member_loads(1).m1, 3);
    EXPECT_EQ(lc.member_loads(1).m2, 7);
    EXPECT_EQ(lc.member_loads(1).type, 22);
    EXPECT_EQ(lc.temperature_loads(1).m2, 7);
    EXPECT_EQ(lc.temperature_loads(1).change, 15.5f);
    EXPECT_EQ(lc.prestress_loads(1).m1, 3);
    EXPECT_EQ(lc.prestress_loads(1).m2, 7);
    EXPECT_EQ(lc.prestress_loads(1).p[1], 2.0f);
}

// The record starts out as zeros and both numbers are typed. The page turn stores them and draws
// the same single page again, so the snapshot shows the stored pair, not just the typed keys.
TEST(LoadTablesTest, ANegativeSecondOfTheRangePairShowsAsTyped) {
    ScreenDriver d;
    LoadCase lc;
    lc.node_load_count = 1;
    auto s =
        d.Run([&] { editor::NodeLoadTable(d.kit(), lc, 1, kName); }, {"2{TAB}-12{PGDN}", "{ESC}"});
    // Four right-aligned places and a trailing blank, the same layout that shows 7 as "   7 "; the
    // minus sign takes one of the four.
    EXPECT_EQ(s[0].Cells(11, 4, 5), " -12 ");
    EXPECT_EQ(lc.node_loads(1).a, 2);
    EXPECT_EQ(lc.node_loads(1).b, -12);
}

} // namespace
} // namespace kvx
