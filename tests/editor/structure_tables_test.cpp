// The six structure tables: titles, headings and columns as laid out, item-number defaults,
// zero-padded codes, and the pictures' rounding of what a page stores.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/structure_tables.h"
#include "support/table_driver.h"

namespace kvx {
namespace {

using test::ScreenDriver;
using test::Snapshot;
using test::U8;

using TableFn = std::function<void(Kit&, ModelData&)>;

constexpr int kRow1 = 4; // screen row of a page's first data row

// One stretch of half-width text and the window column where it starts, counted from 0. The screen
// row is not stored here: the layout test works it out from the first character of the text.
struct Cell {
    int col;
    int width;
    const char8_t* text;
};

// One table to open and what its first page must show. Since the values in the filled record
// differ from one another, a field drawn in another field's column makes a cell fail.
struct Layout {
    const char* name;
    TableFn table;
    std::function<void(ModelData&)> fill; // count 1 and a record with distinct values
    const char8_t* title;
    const char8_t* heading;
    std::vector<Cell> cells; // row number and fields of row 1
};

// Opens each table on a fresh screen and a fresh model holding one record, then compares the
// title, the heading line and chosen cells. The empty first step types nothing, so the single
// snapshot shows the table as it opens; {ESC} then closes it.
TEST(StructureTablesTest, TitlesHeadingsAndColumnsStandWhereTheyBelong) {
    const std::vector<Layout> layouts = {
        {"nodes",
         editor::NodeTable,
         [](ModelData& m) {
             // The code 1 in the fifth place must come out as 000001, while the 4 after it is
             // shown with leading blanks, so the two neighbouring columns have different number
             // forms.
             m.node_count = 1;
             m.nodes(1) = {7, 1.5f, -2.25f, 3, 1, 4};
         },
         u8"2 節点  デ－タ",
         u8"入力番号    節点番号    Ｘ－座標    Ｙ－座標    Ｚ－座標     拘束      MSTJ",
         {{3, 4, u8"   1"},
          {14, 6, u8"   7  "},
          {23, 10, u8"    1.500 "},
          {35, 10, u8"   -2.250 "},
          {47, 10, u8"    3.000 "},
          {60, 6, u8"000001"},
          {70, 6, u8"   4  "},
          {61, 5, u8"F  R "},
          {60, 6, u8"XYZXYZ"}}},
        {"materials",
         editor::MaterialTable,
         [](ModelData& m) {
             m.material_count = 1;
             // The moduli are shown whole (2.05e7 as 20500000) and the expansion coefficient with
             // seven decimals (1.2e-5 as 0.0000120).
             m.materials(1) = {2, 2.05e7f, 7.9e6f, 1.2e-5f};
         },
         u8"3 材料  デ－タ",
         u8"入力番号    材料番号        縦弾性係数    せん断弾性係数        線膨張係数",
         {{0, 2, u8" 1"},
          {15, 3, u8"  2"},
          {26, 11, u8"  20500000 "},
          {44, 11, u8"   7900000 "},
          {63, 11, u8" 0.0000120 "},
          {67, 6, u8"(1/ﾟC)"}}},
        {"sections",
         editor::SectionTable,
         [](ModelData& m) {
             m.section_count = 1;
             m.sections(1) = {3, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
         },
         u8"4 断面  デ－タ",
         u8"NO 断面    断面積      Ａｓｙ      Ａｓｚ        Ｉｘ        Ｉｙ        Ｉｚ",
         {{0, 3, u8"  1"},
          {3, 3, u8"  3"},
          {7, 10, u8"    0.1000"},
          {19, 10, u8"    0.2000"},
          {31, 10, u8"    0.3000"},
          {43, 10, u8"    0.4000"},
          {55, 10, u8"    0.5000"},
          {67, 10, u8"    0.6000"}}},
        {"members",
         editor::MemberTable,
         [](ModelData& m) {
             m.member_count = 1;
             // The end code 11 is padded to four digits, 0011, whereas the four item numbers
             // between the member number and the angle are padded with blanks.
             m.members(1) = {5, 1, 2, 3, 4, 30.5f, 11};
         },
         u8"5 部材  デ－タ",
         u8"番号    部材番号  始端節点  終端節点  材料番号  断面番号   アングル  接続条件",
         {{1, 4, u8"   1"},
          {10, 6, u8"   5  "},
          {20, 6, u8"   1  "},
          {30, 6, u8"   2  "},
          {40, 6, u8"   3  "},
          {50, 6, u8"   4  "},
          {58, 9, u8"  30.500 "},
          {71, 4, u8"0011"},
          {61, 14, u8"(ﾟ)       I J "}}},
        {"elastic supports",
         editor::ElasticSupportTable,
         [](ModelData& m) {
             m.elastic_support_count = 1;
             // The stiffness columns stand 12 apart from column 8, so the sixth starts at 8 + 5 x
             // 12 = 68. The cells check the first, second and sixth.
             m.elastic_supports(1) = {6, {1, 2, 3, 4, 5, 6.5f}};
         },
         u8"6 弾性支承  デ－タ",
         u8"No. 節点 Ｋｘ剛性    Ｋｙ剛性    Ｋｚ剛性    Ｒｘ剛性    Ｒｙ剛性    Ｒｚ剛性",
         {{0, 2, u8" 1"},
          {3, 3, u8"  6"},
          {8, 9, u8"   1.0000"},
          {20, 9, u8"   2.0000"},
          {68, 9, u8"   6.5000"}}},
        {"inclined nodes",
         editor::InclinedNodeTable,
         [](ModelData& m) {
             m.inclined_node_count = 1;
             m.inclined_nodes(1) = {8, 9, 10};
         },
         u8"7 傾斜節点　データ",
         u8"入力番号    節点番号    Ｘ節点番号      Ｙ節点番号",
         {{1, 4, u8"   1"}, {14, 6, u8"   8  "}, {28, 6, u8"   9  "}, {44, 6, u8"  10  "}}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        ScreenDriver d;
        ModelData m;
        l.fill(m);
        auto s = d.Run([&] { l.table(d.kit(), m); }, {"", "{ESC}"});
        // Stops this test at once when no snapshot was taken, because the checks below index s[0].
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].Row(0), U8(l.title));
        EXPECT_EQ(s[0].Colour(0, 0), 6);
        EXPECT_EQ(s[0].Row(1), U8(l.heading));
        EXPECT_EQ(s[0].Colour(0, 1), 7);
        // The first character picks the row: "(1/ﾟC)" and "F  R " are looked for in row 2,
        // "XYZXYZ" in row 3 and everything else in the first data row. A new data cell whose text
        // began with one of these characters would be sought among the headings.
        for (const Cell& c : l.cells) {
            // Field cells and the heading texts of rows 2 and 3 beyond the first row.
            const int row = c.text[0] == u8'(' || c.text[0] == u8'F' ? 2
                            : c.text[0] == u8'X'                     ? 3
                                                                     : kRow1;
            EXPECT_EQ(s[0].Cells(c.col, row, c.width), U8(c.text)) << c.col;
        }
    }
}

TEST(StructureTablesTest, TheInclinedNodeWindowIsSixtyWideBesideTheCursor) {
    ScreenDriver d;
    ModelData m;
    m.inclined_node_count = 1;
    auto s = d.Run([&] { editor::InclinedNodeTable(d.kit(), m); }, {"", "{ESC}"});
    // Cursor at (0, 0): one column right of it; moved up to end by row 24.
    EXPECT_EQ(s[0].origin_col, 2);
    EXPECT_EQ(s[0].origin_row, 1);
    // The width is pinned from both sides: window column 59, the sixtieth, carries the frame
    // colour and column 60 does not. With the origin at 2, column 59 is screen column 2 + 59 = 61.
    EXPECT_EQ(s[0].Colour(59, 4), 37); // the right frame at screen column 61
    EXPECT_NE(s[0].Colour(60, 4), 37);
}

// Sets only the count and leaves the records as constructed, so the item numbers shown must come
// from the table itself. They are checked on the first page, after one number has been blanked,
// and in the model once the table has closed.
TEST(StructureTablesTest, FreshItemNumbersShowAsRowIndicesAndAreStored) {
    struct Group {
        const char* name;
        TableFn table;
        std::function<void(ModelData&)> set_count;
        std::function<int(ModelData&, int)> number;
        int number_col;
        // Covers the digits only. The node and member fields are 6 wide in the layout test, but
        // their last two columns are blank, so 4 is enough here.
        int width;
    };
    const std::vector<Group> groups = {
        {"nodes", editor::NodeTable, [](ModelData& m) { m.node_count = 3; },
         [](ModelData& m, int i) { return m.nodes(i).number; }, 14, 4},
        {"materials", editor::MaterialTable, [](ModelData& m) { m.material_count = 3; },
         [](ModelData& m, int i) { return m.materials(i).number; }, 15, 3},
        {"sections", editor::SectionTable, [](ModelData& m) { m.section_count = 3; },
         [](ModelData& m, int i) { return m.sections(i).number; }, 3, 3},
        {"members", editor::MemberTable, [](ModelData& m) { m.member_count = 3; },
         [](ModelData& m, int i) { return m.members(i).number; }, 10, 4},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        ScreenDriver d;
        ModelData m;
        g.set_count(m);
        // Row 2's number cleared: 0 for the moment, the row index again on the next page.
        auto s = d.Run([&] { g.table(d.kit(), m); }, {"", "{DOWN} {PGDN}", "{ESC}"});
        for (int i = 1; i <= 3; ++i) {
            // The index right-aligned in the field: width 4 and i = 2 give three blanks and "2".
            const std::string shown =
                std::string(static_cast<std::size_t>(g.width - 1), ' ') + std::to_string(i);
            EXPECT_EQ(s[0].Cells(g.number_col, kRow1 + i - 1, g.width), shown);
            EXPECT_EQ(s[1].Cells(g.number_col, kRow1 + i - 1, g.width), shown);
            EXPECT_EQ(g.number(m, i), i);
        }
    }
}

// Their first column is a node reference, not the item's own number: 0 stays 0.
TEST(StructureTablesTest, FreshElasticSupportAndInclinedNodeRowsKeepNodeZero) {
    const struct {
        const char* name;
        TableFn table;
        std::function<void(ModelData&)> set_count;
        std::function<int(ModelData&, int)> node;
        int node_col;
        const char* shown;
    } kGroups[] = {
        {"elastic supports", editor::ElasticSupportTable,
         [](ModelData& m) { m.elastic_support_count = 3; },
         [](ModelData& m, int i) { return m.elastic_supports(i).node; }, 3, "  0"},
        {"inclined nodes", editor::InclinedNodeTable,
         [](ModelData& m) { m.inclined_node_count = 3; },
         [](ModelData& m, int i) { return m.inclined_nodes(i).node; }, 14, "   0  "},
    };
    for (const auto& g : kGroups) {
        SCOPED_TRACE(g.name);
        ScreenDriver d;
        ModelData m;
        g.set_count(m);
        auto s = d.Run([&] { g.table(d.kit(), m); }, {"{PGDN}", "{ESC}"});
        for (const Snapshot& shot : s)
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(shot.Cells(g.node_col, kRow1 + i - 1, std::strlen(g.shown)), g.shown)
                    << i;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(g.node(m, i), 0) << i;
    }
}

// The number is field 1, so four tabs reach the restraint code and six reach the end code. {PGDN}
// accepts the page, and the snapshot after it shows the code padded: 101 as 000101, 11 as 0011.
TEST(StructureTablesTest, CodesAreTypedPlainAndShownZeroPadded) {
    ScreenDriver d;
    ModelData m;
    m.node_count = 1;
    m.member_count = 1;
    // Restraint code: field 5 of the node row.
    auto s =
        d.Run([&] { editor::NodeTable(d.kit(), m); }, {"{TAB}{TAB}{TAB}{TAB}101{PGDN}", "{ESC}"});
    // The restraint code is compared as a real, the end code below as an integer.
    EXPECT_EQ(m.nodes(1).restraint, 101.0f);
    EXPECT_EQ(s[0].Cells(60, kRow1, 6), "000101");
    // End-connection code: field 7 of the member row.
    s = d.Run([&] { editor::MemberTable(d.kit(), m); },
              {"{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}11{PGDN}", "{ESC}"});
    EXPECT_EQ(m.members(1).end_code, 11);
    EXPECT_EQ(s[0].Cells(71, kRow1, 4), "0011");
}

TEST(StructureTablesTest, AHundredSectionsEndWithRowAndNumberHundred) {
    ScreenDriver d;
    ModelData m;
    m.section_count = 100;
    // {PGUP} on the first page goes round to the last one, so a single key reaches row 100.
    auto s = d.Run([&] { editor::SectionTable(d.kit(), m); }, {"{PGUP}", "{ESC}"});
    // Page 7 holds rows 91 to 100; row 100 in screen row 4 + 9. (The row number's last
    // digit is covered by the blank the form editor draws left of an underlined field.)
    EXPECT_EQ(s[0].Cells(0, kRow1 + 9, 2), "10");
    // Three digits fill the number field completely; this is the widest number the test puts
    // there.
    EXPECT_EQ(s[0].Cells(3, kRow1 + 9, 3), "100");
    EXPECT_EQ(m.sections(100).number, 100);
}

// With ten rows on a single page, both {PGDN} and {PGUP} must come back to it, so rows 1 and 10
// are expected in every snapshot.
TEST(StructureTablesTest, TenMaterialsMakeOnePage) {
    ScreenDriver d;
    ModelData m;
    m.material_count = 10;
    auto s = d.Run([&] { editor::MaterialTable(d.kit(), m); }, {"{PGDN}", "{PGUP}", "{ESC}"});
    for (const Snapshot& shot : s) {
        EXPECT_EQ(shot.Cells(0, kRow1, 2), " 1");
        EXPECT_EQ(shot.Cells(0, kRow1 + 9, 2), "10");
    }
}

// The count stays 0 although record 1 holds a node: the count alone decides whether the table
// opens, and the record must be left as it was.
TEST(StructureTablesTest, NoElasticSupportsOpenNoWindow) {
    ScreenDriver d;
    ModelData m;
    m.elastic_supports(1).node = 5;
    // Held by value, so it still has the old bounds if the call changes the current window.
    const WindowRecord before = d.kit().current_window();
    editor::ElasticSupportTable(d.kit(), m); // would wait for a key if it opened
    EXPECT_EQ(d.kit().current_window().origin_col, before.origin_col);
    EXPECT_EQ(d.kit().current_window().last_col, before.last_col);
    EXPECT_EQ(m.elastic_supports(1).node, 5);
}

TEST(StructureTablesTest, MaterialPagesStoreModuliAndExpansionAsTyped) {
    ScreenDriver d;
    ModelData m;
    m.material_count = 1;
    d.Run([&] { editor::MaterialTable(d.kit(), m); },
          {"{TAB}205000.7{TAB}80000.4{TAB}0.000012346{PGDN}", "{ESC}"});
    EXPECT_EQ(m.materials(1).e, 205000.7f);
    EXPECT_EQ(m.materials(1).g, 80000.4f);
    EXPECT_EQ(m.materials(1).alpha, 0.000012346f);
}

// A steel section in metres: every value passes a page turn unchanged, shown with its own
// digits where the picture's four decimals would round it.
TEST(StructureTablesTest, ASteelSectionInMetresKeepsItsSmallValues) {
    ScreenDriver d;
    ModelData m;
    m.section_count = 1;
    m.sections(1) = {1, 2.848e-3f, 1.4e-3f, 1.0e-3f, 6.98e-8f, 1.943e-5f, 1.42e-6f};
    const SectionRecord before = m.sections(1);
    auto s = d.Run([&] { editor::SectionTable(d.kit(), m); }, {"{PGDN}", "{ESC}"});
    EXPECT_EQ(s[0].Cells(7, kRow1, 10), "   .002848");
    EXPECT_EQ(s[0].Cells(19, kRow1, 10), "    0.0014");
    EXPECT_EQ(s[0].Cells(43, kRow1, 10), "  6.98E-08");
    EXPECT_EQ(s[0].Cells(55, kRow1, 10), " 1.943E-05");
    EXPECT_EQ(s[0].Cells(67, kRow1, 10), "  1.42E-06");
    const SectionRecord& after = m.sections(1);
    EXPECT_EQ(after.a, before.a);
    EXPECT_EQ(after.asy, before.asy);
    EXPECT_EQ(after.asz, before.asz);
    EXPECT_EQ(after.ix, before.ix);
    EXPECT_EQ(after.iy, before.iy);
    EXPECT_EQ(after.iz, before.iz);
}

} // namespace
} // namespace kvx
