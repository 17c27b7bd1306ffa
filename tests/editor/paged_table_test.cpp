// The paged table: page count and turning with wrap-around, number reading on the way back,
// values not typed into kept exactly, values a picture cannot show kept, counts beyond the
// arrays.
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
        {"1E400", 2, 4.5f},
        {"-1E400", 2, 4.5f},
        {"1E400", 1, 9},
        // Below the smallest real: the nearest, 0.
        {"1E-400", 2, 0},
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

TEST_F(PagedTableTest, ValuesNotTypedIntoAreKeptExactlyAndShownWithTheirDigits) {
    m_.node_count = 1;
    m_.nodes(1).x = 1.23456f;
    m_.nodes(1).y = -0.0004f;
    m_.nodes(1).z = 2.5f;
    m_.nodes(1).restraint = 101.4f;
    // Stepped through with TAB, the page turned and left: nothing typed, nothing changed.
    auto s = Nodes({"{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{PGDN}", "{ESC}"});
    EXPECT_EQ(s[0].Cells(kNodeXCol, kFirstDataRow, 10), "  1.23456 ");
    EXPECT_EQ(s[0].Cells(kNodeXCol + 12, kFirstDataRow, 10), "   -.0004 ");
    EXPECT_EQ(s[0].Cells(kNodeXCol + 24, kFirstDataRow, 10), "    2.500 ");
    EXPECT_EQ(s[0].Cells(60, kFirstDataRow, 6), " 101.4");
    EXPECT_EQ(m_.nodes(1).x, 1.23456f);
    EXPECT_EQ(m_.nodes(1).y, -0.0004f);
    EXPECT_EQ(m_.nodes(1).z, 2.5f);
    EXPECT_EQ(m_.nodes(1).restraint, 101.4f);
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
    EXPECT_EQ(s[0].Cells(67, kFirstDataRow, 10), "  12345678");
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
