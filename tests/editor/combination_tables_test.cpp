// Load combinations: the list in columns of 17, the header form (name and term count, TAB
// to the terms, a term count beyond the arrays refused) and the term table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/combination_tables.h"
#include "support/table_driver.h"

namespace kvx {
namespace {

using test::ScreenDriver;
using test::Snapshot;
using test::U8;

const std::string kLongName = "ABCDEFGHIJKLMNOPQRSTUVWXY"; // 25 bytes

class CombinationTest : public ::testing::Test {
  protected:
    std::vector<Snapshot> List(const std::vector<std::string>& scripts) {
        return d_.Run([&] { editor::CombinationList(d_.kit(), m_); }, scripts);
    }
    ScreenDriver d_;
    ModelData m_;
};

TEST_F(CombinationTest, WithoutCombinationsTheListShowsItsTextsAndOnlyEscLeaves) {
    m_.combination_count = 0;
    auto s = List({"", "{RET}", "a{DOWN}{TAB}", "{ESC}"});
    ASSERT_EQ(s.size(), 3u);
    for (const Snapshot& shot : s) {
        EXPECT_EQ(shot.Row(0), U8(u8" A 組合せ荷重デ－タ"));
        EXPECT_EQ(shot.Colour(1, 0), 7);
        EXPECT_EQ(shot.Row(2), U8(u8" 組合せケ－ス番号 (MAX) = 0"));
        EXPECT_EQ(shot.Colour(1, 2), 4);
        EXPECT_EQ(shot.Cells(62, 22, 15), "   QUIT : [ESC]");
        EXPECT_EQ(shot.Row(3), "");
    }
}

TEST_F(CombinationTest, EntriesRunDownColumnsOfSeventeenAndCutLongNames) {
    m_.combination_count = 50;
    for (int k = 1; k <= 50; ++k)
        m_.combinations(k).name = "C" + std::to_string(k);
    m_.combinations(1).name = kLongName;
    auto s = List({"", "{ESC}"});
    struct Entry {
        int col, row;
        const char* text;
    };
    const std::vector<Entry> entries = {{3, 3, "   1 : ABCDEFGHIJKLMNOP"},
                                        {3, 19, "  17 : C17             "},
                                        {27, 3, "  18 : C18             "},
                                        {51, 3, "  35 : C35             "},
                                        {51, 18, "  50 : C50             "}};
    for (const Entry& e : entries)
        EXPECT_EQ(s[0].Cells(e.col, e.row, 23), e.text) << e.text;
    EXPECT_EQ(s[0].Cells(51, 19, 23), std::string(23, ' '));
    EXPECT_EQ(m_.combinations(1).name, kLongName);
}

TEST_F(CombinationTest, EscInTheHeaderFormKeepsNameAndCountAndTheListShowsThem) {
    m_.combination_count = 3;
    // Entry 2, a name typed (RETURN moves on to the count), a count, ESC back to the list.
    auto s = List({"{DOWN}{RET}", kLongName + "{RET}4{ESC}", "{ESC}"});
    ASSERT_EQ(s.size(), 2u);
    const Snapshot& form = s[0];
    EXPECT_EQ(form.Row(0), U8(u8"1 コントロ－ル  デ－タ"));
    EXPECT_EQ(form.Colour(0, 0), 6);
    EXPECT_EQ(form.Row(2), U8(u8"荷重ケ－ス番号 = 2"));
    // (The fields at column 22 cover the labels' colons.)
    EXPECT_EQ(form.Row(4).rfind(U8(u8"１．組合せケ－ス名称"), 0), 0u);
    EXPECT_EQ(form.Row(6).rfind(U8(u8"２．組合せる荷重数"), 0), 0u);
    EXPECT_EQ(form.Cells(22, 6, 5), " 0   ");
    EXPECT_EQ(form.Row(10), "   DATA: [TAB]    QUIT : [ESC]");
    EXPECT_EQ(m_.combinations(2).name, kLongName);
    EXPECT_EQ(m_.combinations(2).term_count, 4);
    // Back in the list: the new name, cut, and the cursor on entry 2.
    EXPECT_EQ(s[1].Cells(3, 4, 23), "   2 : ABCDEFGHIJKLMNOP");
    EXPECT_EQ(s[1].Colour(4, 4), 38);
}

TEST_F(CombinationTest, TabStoresTheTypedCountFirstAndOpensTheTerms) {
    m_.combination_count = 1;
    m_.combinations(1).name = "Wind" + std::string(21, ' ');
    for (const char* tab : {"{TAB}", "{S-TAB}"}) {
        SCOPED_TRACE(tab);
        auto s = List({"{RET}", std::string("{DOWN}3") + tab, "{ESC}", "{ESC}", "{ESC}"});
        ASSERT_EQ(s.size(), 4u);
        const Snapshot& terms = s[1];
        EXPECT_EQ(terms.Row(0),
                  U8(u8"Ｎｏ．８－１  荷重組合せデ－タ Combnation Case No. : 1 / Wind"));
        EXPECT_EQ(terms.Row(1), U8(u8"        入力番号    荷重ケ－ス番号    倍率係数"));
        EXPECT_EQ(terms.Cells(11, 6, 4), "   3");
        EXPECT_EQ(terms.Cells(11, 7, 4), "    ");
        EXPECT_EQ(m_.combinations(1).term_count, 3);
        // After the table the header form is back with the count as stored.
        EXPECT_EQ(s[2].Cells(22, 6, 5), " 3   ");
    }
}

TEST_F(CombinationTest, ATermCountOutsideZeroToFiftyIsRefusedWhereItIsTyped) {
    m_.combination_count = 1;
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"51", "{RET}"}, {"51", "{ESC}"}, {"51", "{TAB}"}, {"-1", "{RET}"}, {"99999", "{ESC}"}};
    for (auto [typed, key] : cases) {
        SCOPED_TRACE(std::string(typed) + key);
        // Refused: the form stays with the cursor on the count and the typed text in it,
        // and no term table opens; a count in range then leaves it.
        auto s = List({"{RET}", std::string("{DOWN}") + typed + key, "50{ESC}", "{ESC}"});
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[1].Row(6).rfind(U8(u8"２．組合せる荷重数"), 0), 0u);
        EXPECT_EQ(s[1].Cells(22, 6, 5), (std::string(typed) + "     ").substr(0, 5));
        EXPECT_EQ(s[1].Colour(22, 6), 37);
        EXPECT_EQ(m_.combinations(1).term_count, 50);
    }
}

TEST_F(CombinationTest, ATermCountTypedWithDecimalsIsRoundedHalvesToEven) {
    m_.combination_count = 1;
    const std::vector<std::pair<const char*, int>> cases = {
        {"2.6", 3}, {"2.5", 2}, {"3.5", 4}, {"0.4", 0}, {"49.5", 50}};
    for (auto [typed, count] : cases) {
        SCOPED_TRACE(typed);
        List({"{RET}", std::string("{DOWN}") + typed + "{ESC}", "{ESC}"});
        EXPECT_EQ(m_.combinations(1).term_count, count);
    }
}

TEST_F(CombinationTest, TermsAreStoredAsTypedWhateverTheLoadCaseCount) {
    m_.load_case_count = 2;
    Combination& c = m_.combinations(1);
    c.name = std::string(25, ' ');
    c.term_count = 2;
    auto s = d_.Run([&] { editor::CombinationTable(d_.kit(), c, 1); },
                    {"1{TAB}1.5{TAB}99{TAB}-0.75{PGDN}", "{ESC}"});
    EXPECT_EQ(s[0].Cells(24, 4, 6), "   1  ");
    EXPECT_EQ(s[0].Cells(35, 4, 11), "     1.500 ");
    EXPECT_EQ(s[0].Cells(24, 5, 6), "  99  ");
    EXPECT_EQ(c.terms(1).load_case, 1);
    EXPECT_EQ(c.terms(1).factor, 1.5f);
    EXPECT_EQ(c.terms(2).load_case, 99);
    EXPECT_EQ(c.terms(2).factor, -0.75f);
}

TEST_F(CombinationTest, NoTermsOpenAnEmptyTermTable) {
    Combination& c = m_.combinations(1);
    auto s = d_.Run([&] { editor::CombinationTable(d_.kit(), c, 1); }, {"{RET}", "{ESC}"});
    EXPECT_EQ(s[0].Row(1), U8(u8"        入力番号    荷重ケ－ス番号    倍率係数"));
    EXPECT_EQ(s[0].Row(4), "");
}

} // namespace
} // namespace kvx
