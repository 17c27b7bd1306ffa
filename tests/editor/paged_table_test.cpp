// The paged table: page count and turning with wrap-around, number reading on the way back,
// values stored as shown, values a picture cannot show kept, counts beyond the arrays.
// Driven through the node, section and node load tables, whose columns are plain data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/load_tables.h"
#include "editor/paged_table.h"
#include "editor/structure_tables.h"
#include "support/table_driver.h"

namespace kvx {
namespace {

using editor::FieldText;
using editor::PageCount;
using test::ScreenDriver;
using test::Snapshot;

// Screen row of the data row i (1-based on its page) and the node table's columns.
constexpr int kFirstDataRow = 4;
constexpr int kNodeNumberCol = 14, kNodeXCol = 23, kRowNumberCol = 3;

class PagedTableTest : public ::testing::Test {
  protected:
    std::vector<Snapshot> Nodes(const std::vector<std::string>& scripts) {
        return d_.Run([&] { editor::NodeTable(d_.kit(), m_); }, scripts);
    }
    ScreenDriver d_;
    ModelData m_;
};

TEST(PageCountTest, FifteenRowsAPageAndOneEmptyPage) {
    const std::vector<std::pair<int, int>> cases = {{0, 1},  {1, 1},  {15, 1},  {16, 2},
                                                    {30, 2}, {31, 3}, {200, 14}};
    for (auto [rows, pages] : cases)
        EXPECT_EQ(PageCount(rows), pages) << rows;
}

TEST(FieldTextTest, PictureTextsAndFittingFormsOfWhatThePictureCannotShow) {
    struct Case {
        double value;
        const char* picture;
        int width;
        int zero_padded;
        const char* text;
        bool kept;
    };
    const std::vector<Case> cases = {
        {12.3456, "#####.###", 10, 0, "   12.346", false},
        {-0.5, "####.###", 9, 0, "  -0.500", false},
        {7, "####", 6, 0, "   7", false},
        {101, "######", 6, 6, "000101", false},
        {0, "######", 6, 6, "000000", false},
        {111111, "######", 6, 6, "111111", false},
        {11, "####", 4, 4, "0011", false},
        {1111, "####", 4, 4, "1111", false},
        {2.05e8, "##########", 11, 0, " 205000000", false},
        {1.2e-5, "##.#######", 11, 0, " 0.0000120", false},
        // Shown as zero though not zero: the value's own digits.
        {1.6e-5, "#####.####", 10, 0, "   .000016", true},
        {0.0004, "#####.###", 10, 0, "    .0004", true},
        {-0.0004, "#####.###", 10, 0, "   -.0004", true},
        {3.0e-9, "#####.####", 10, 0, "     3E-09", true},
        // A whole part that would lose digits or its sign.
        {123456, "#####.###", 10, 0, "   123456", true},
        {-1234.5, "####.###", 9, 0, " -1234.5", true},
        {12345, "####", 6, 0, "12345", true},
        {2.1e10, "##########", 11, 0, "   2.1E+10", true},
        {1234567.0, "######", 6, 6, " 1E+06", true},
        {-1, "######", 6, 6, "    -1", true},
        // Nothing fits: the picture's text, still kept.
        {12345, "####", 4, 4, "2345", true},
    };
    for (const Case& c : cases) {
        bool kept = !c.kept;
        const float v = static_cast<float>(c.value);
        EXPECT_EQ(FieldText(v, c.picture, c.width, c.zero_padded, kept), c.text)
            << c.value << " " << c.picture;
        EXPECT_EQ(kept, c.kept) << c.value << " " << c.picture;
    }
}

// Rows shown on a page: the row numbers in the row-number column, top to bottom.
std::vector<std::string> RowNumbers(const Snapshot& s) {
    std::vector<std::string> out;
    for (int r = kFirstDataRow; r < kFirstDataRow + editor::kRowsPerPage; ++r) {
        std::string n = s.Cells(kRowNumberCol, r, 4);
        if (n != "    ") out.push_back(n);
    }
    return out;
}

TEST_F(PagedTableTest, PagesTurnAndWrapAroundBothWays) {
    m_.node_count = 200;
    // Page 1, ROLL DOWN to the last page, ROLL UP back to page 1, ROLL UP to page 2,
    // RETURN (nothing typed) to page 3, SHIFT+ROLL UP to page 4.
    auto s = Nodes({"", "{PGUP}", "{PGDN}", "{PGDN}", "{RET}", "{S-PGDN}", "{ESC}"});
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(RowNumbers(s[0]).front(), "   1");
    EXPECT_EQ(RowNumbers(s[0]).size(), 15u);
    EXPECT_EQ(RowNumbers(s[1]), (std::vector<std::string>{" 196", " 197", " 198", " 199", " 200"}));
    EXPECT_EQ(RowNumbers(s[2]).front(), "   1");
    EXPECT_EQ(RowNumbers(s[3]).front(), "  16");
    EXPECT_EQ(RowNumbers(s[4]).front(), "  31");
    EXPECT_EQ(RowNumbers(s[5]).front(), "  46");
}

TEST_F(PagedTableTest, SixteenRowsMakeTwoPagesTheSecondHoldingRowSixteenAlone) {
    m_.node_count = 16;
    m_.nodes(17).x = 1.23456f; // beyond the count: neither shown nor touched
    auto s = Nodes({"{PGDN}", "{PGDN}", "{ESC}"});
    EXPECT_EQ(RowNumbers(s[0]), std::vector<std::string>{"  16"});
    EXPECT_EQ(s[0].Cells(kNodeNumberCol, kFirstDataRow, 6), "  16  ");
    EXPECT_EQ(RowNumbers(s[1]).size(), 15u);
    EXPECT_EQ(m_.nodes(16).number, 16);
    EXPECT_EQ(m_.nodes(17).number, 0);
    EXPECT_EQ(m_.nodes(17).x, 1.23456f);
}

TEST_F(PagedTableTest, ReturnAfterTypingMovesOnButOnThePagesLastFieldTurnsThePage) {
    m_.node_count = 16;
    // Page 2 (row 16 alone): RETURN after typing in field 5 moves on to field 6; typing
    // there and RETURN on the page's last field turn to page 1 (wrapping).
    auto s = Nodes({"{PGDN}", "{TAB}{TAB}{TAB}{TAB}1{RET}7{RET}", "{ESC}"});
    EXPECT_EQ(RowNumbers(s[0]), std::vector<std::string>{"  16"});
    EXPECT_EQ(RowNumbers(s[1]).front(), "   1");
    EXPECT_EQ(m_.nodes(16).restraint, 1.0f);
    EXPECT_EQ(m_.nodes(16).master, 7);
}

TEST_F(PagedTableTest, OneWaitingKeyOrATypeAheadRollStillPages) {
    m_.node_count = 20;
    // Both keys in the buffer at once: the ROLL UP's scan word has the waiting flag set.
    d_.headless().keys().set_type_ahead(true);
    auto s = Nodes({"{PGDN}{PGDN}", "{ESC}"});
    EXPECT_EQ(RowNumbers(s[0]).front(), "   1");
}

TEST_F(PagedTableTest, WithNoRowsOnlyTitleAndHeadingsShowAndOnlyEscLeaves) {
    m_.node_count = 0;
    auto s = Nodes({"", "{PGDN}", "{PGUP}", "{RET}5{TAB}", "{ESC}"});
    for (const Snapshot& shot : s) {
        EXPECT_EQ(shot.Row(0), test::U8(u8"2 節点  デ－タ"));
        EXPECT_TRUE(RowNumbers(shot).empty());
        EXPECT_EQ(shot.Row(kFirstDataRow), "");
    }
}

TEST_F(PagedTableTest, EscStoresTheTypedPageAndClosesTheWindow) {
    m_.node_count = 2;
    d_.kit().WinCls();
    d_.kit().WinLocate(0, 0);
    d_.kit().WinPrint("UNDER THE TABLE");
    auto s = Nodes({"{TAB}12.5{ESC}"});
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(m_.nodes(1).x, 12.5f);
    EXPECT_EQ(d_.headless().Row(0).substr(0, 15), "UNDER THE TABLE");
}

// One field typed on the node table's first row and stored by a page turn.
struct ReadCase {
    const char* typed;
    int field; // 1 node number (16-bit integer), 2 X (real)
    double stored;
};

TEST_F(PagedTableTest, FieldsAreReadAsNumbersRoundedToTheirKind) {
    const std::vector<ReadCase> cases = {
        {"12.5", 1, 12},
        {"13.5", 1, 14},
        {"-2.5", 1, -2},
        {"abc", 1, 1},
        {"   7xyz", 1, 7},
        {"32767", 1, 32767},
        {"-32768", 1, -32768},
        {"1.5E2", 2, 150},
        {"abc", 2, 0},
        {"-.25", 2, -0.25},
        {"3e-2", 2, 0.03f},
        // Beyond the field's kind: refused, the old value stays.
        {"32768", 1, 9},
        {"-99999", 1, 9},
        {"1E39", 2, 4.5f},
    };
    for (const ReadCase& c : cases) {
        ModelData m;
        m.node_count = 1;
        m.nodes(1).number = 9;
        m.nodes(1).x = 4.5f;
        ScreenDriver d;
        std::string keys = (c.field == 2 ? "{TAB}" : "") + std::string(c.typed) + "{PGDN}";
        d.Run([&] { editor::NodeTable(d.kit(), m); }, {keys, "{ESC}"});
        // A node number typed as letters reads 0 and shows as the row index again.
        const double got = c.field == 1 ? m.nodes(1).number : m.nodes(1).x;
        EXPECT_EQ(got, c.stored) << c.typed;
    }
}

TEST_F(PagedTableTest, ShownValuesAreStoredRoundedToTheirPictures) {
    m_.node_count = 1;
    m_.nodes(1).x = 1.23456f;
    m_.nodes(1).y = -0.0004f; // shown as zero: kept, not a value the user typed
    m_.nodes(1).restraint = 101.4f;
    auto s = Nodes({"{PGDN}", "{ESC}"});
    EXPECT_EQ(s[0].Cells(kNodeXCol, kFirstDataRow, 10), "    1.235 ");
    EXPECT_EQ(m_.nodes(1).x, 1.235f);
    EXPECT_EQ(m_.nodes(1).y, -0.0004f);
    EXPECT_EQ(m_.nodes(1).restraint, 101.0f);
}

TEST_F(PagedTableTest, AValueThePictureCannotShowIsKeptUntilItsFieldIsEdited) {
    m_.section_count = 1;
    auto& sec = m_.sections(1);
    sec.iy = 1.6e-5f;
    sec.iz = 12345678.0f;
    // Iy (field 6) and Iz (field 7) pass untouched over two page turns, then Iy is edited.
    auto s = d_.Run([&] { editor::SectionTable(d_.kit(), m_); },
                    {"{PGDN}", "{PGDN}", "{TAB}{TAB}{TAB}{TAB}{TAB}2{PGDN}", "{ESC}"});
    EXPECT_EQ(s[0].Cells(55, kFirstDataRow, 10), "   .000016");
    EXPECT_EQ(s[0].Cells(67, kFirstDataRow, 10), "1.2346E+07");
    EXPECT_EQ(m_.sections(1).iy, 2.0f);
    EXPECT_EQ(m_.sections(1).iz, 12345678.0f);
}

TEST_F(PagedTableTest, ACountBeyondTheArraysShowsTheArraysOnly) {
    m_.current_load_case.node_load_count = 250;
    auto s = d_.Run(
        [&] { editor::NodeLoadTable(d_.kit(), m_.current_load_case, 1, std::string(25, ' ')); },
        {"{PGUP}", "{ESC}"});
    // 200 rows: the last page holds 196 to 200.
    EXPECT_EQ(s[0].Cells(0, kFirstDataRow, 4), " 196");
    EXPECT_EQ(s[0].Cells(0, kFirstDataRow + 4, 4), " 200");
    EXPECT_EQ(s[0].Cells(0, kFirstDataRow + 5, 4), "    ");
}

} // namespace
} // namespace kvx
