// The force menu's case list and component window, and the checks made before a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>
#include <vector>

#include "kit/helpers_screen.h"
#include "model/result_records.h"
#include "plotter/case_menus.h"
#include "plotter/dialogs.h"
#include "plotter/number_fields.h"
#include "plotter/plot_data.h"
#include "plotter/settings_windows.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;

class CaseMenus : public test::PlotterTest {
  protected:
    // Calls menu; steps[k] is typed at the k-th wait that finds no key.
    template <class Menu> void Run(Menu menu, std::vector<std::string> steps) {
        TypeAtWaits(std::move(steps));
        menu();
    }
};

// One member 1 -> 2; 50 load cases and `combinations` combinations of one term each.
std::string ManyCases(int combinations, const char* second_node = "4,0,0") {
    std::string t = "MANY\n2,1,1,1,0,0\n1,0,0,0,111111,0\n2," + std::string(second_node) +
                    ",0,0\n1,1,1,1\n1,1,1,1,1,1,1\n1,1,2,1,1,0,0\n50," +
                    std::to_string(combinations) + ",0\n";
    for (int c = 1; c <= 50; ++c)
        t += "LOAD " + std::to_string(c) + "\n0,0,0,0,0\n";
    for (int k = 1; k <= combinations; ++k)
        t += "COMB " + std::to_string(k) + "\n1\n1,1\n";
    return t;
}

TEST_F(CaseMenus, MoreThanSixtyCasesTurnPagesAndEveryCaseStaysReachable) {
    WriteCrLf("MANY.CDT", ManyCases(11));
    ASSERT_TRUE(ReadAnalysisData(*s_, "MANY.CDT"));
    // ROLL UP shows case 61 (combination 11) alone; RETURN and component 1 ask for the
    // member forces, whose file is missing: a message, then the component window again.
    Run([&] { ForceMenu(*s_, "MANY.CDT"); },
        {"{PGDN}", "{RET}", "{RET}", "{RET}", "{ESC}", "{PGUP}", "{ESC}"});
    ASSERT_EQ(screens_.size(), 7u);
    EXPECT_NE(screens_[0].find("COMB 10"), std::string::npos) << screens_[0];
    EXPECT_EQ(screens_[0].find("COMB 11"), std::string::npos);
    EXPECT_NE(screens_[1].find("COMB 11"), std::string::npos) << screens_[1];
    EXPECT_EQ(screens_[1].find("LOAD 1 "), std::string::npos);
    EXPECT_NE(screens_[2].find("Comb Case No.  11"), std::string::npos) << screens_[2];
    EXPECT_NE(screens_[3].find(test::U("MANY.FRC：結果ファイルがありません")), std::string::npos)
        << screens_[3];
    EXPECT_NE(screens_[4].find("SECTIONAL FORCE"), std::string::npos) << screens_[4];
    // ESC in the component window: the list opens again on the page of the last case.
    EXPECT_NE(screens_[5].find("COMB 11"), std::string::npos) << screens_[5];
    EXPECT_NE(screens_[6].find("LOAD 1 "), std::string::npos) << screens_[6];
    EXPECT_FALSE(fs::exists("MANY.FRC"));
}

TEST_F(CaseMenus, WithoutCasesForceMenuShowsAnEmptyListAndDisplacementMenuReturns) {
    Run([&] { ForceMenu(*s_, ""); }, {"{RET}", "{DOWN}", "{ESC}"});
    EXPECT_EQ(screens_.size(), 3u);
    EXPECT_NE(screens_[0].find("Case No.  name"), std::string::npos) << screens_[0];
    screens_.clear();
    Run([&] { DisplacementMenu(*s_, ""); }, {});
    EXPECT_TRUE(screens_.empty());
}

TEST_F(CaseMenus, AMemberOfZeroLengthGivesAMessageAndNoPicture) {
    WriteCrLf("ZERO.CDT", ManyCases(0, "0,0,0"));
    ASSERT_TRUE(ReadAnalysisData(*s_, "ZERO.CDT"));
    WriteRecords("ZERO.FRC", kMemberForceRecords, 1);
    Run([&] { ForceMenu(*s_, "ZERO.CDT"); }, {"{RET}", "{RET}", "{RET}", "{ESC}", "{ESC}"});
    ASSERT_EQ(screens_.size(), 5u);
    EXPECT_NE(screens_[2].find(test::U("部材 1：部材軸が決まりません")), std::string::npos)
        << screens_[2];
    EXPECT_NE(screens_[3].find("SECTIONAL FORCE"), std::string::npos) << screens_[3];
}

TEST_F(CaseMenus, PrintNumberViaFileFormatsInMemory) {
    s_->kit.WinLocate(0, 3);
    PrintNumberViaFile(*s_, "####.##", 12.345f);
    EXPECT_NE(test::Screen(*s_).find("  12.35"), std::string::npos) << test::Screen(*s_);
    EXPECT_FALSE(fs::exists("work"));
}

TEST_F(CaseMenus, ALongMessageIsCutBeforeADoubleByteCharacterThatDoesNotFit) {
    // 75 single bytes, then a double-byte character that would need bytes 76 and 77.
    const std::string message = std::string(75, 'A') + "範囲外";
    TypeAtWaits({}, true);
    Notice(*s_, message);
    ASSERT_EQ(screens_.size(), 1u);
    const std::string& shown = screens_[0];
    EXPECT_NE(shown.find(std::string(75, 'A')), std::string::npos) << shown;
    EXPECT_EQ(shown.find(test::U("範")), std::string::npos) << shown;
    EXPECT_NE(shown.find(test::U("何かキ－を押して下さい")), std::string::npos) << shown;
}

// A message of 76 bytes is shown whole; the bytes beyond are cut.
TEST_F(CaseMenus, ANoticeShowsSeventySixBytes) {
    TypeAtWaits({}, true);
    Notice(*s_, std::string(76, 'A') + "#");
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find(std::string(76, 'A')), std::string::npos) << screens_[0];
    EXPECT_EQ(screens_[0].find('#'), std::string::npos) << screens_[0];
}

// A message that fits 76 bytes is shown whole, as the key prompt window shows it; a longer
// one loses its bytes from the first character that does not fit whole. A lead byte is
// taken as the first of two bytes (the prompt's line end would otherwise follow it).
TEST_F(CaseMenus, ANoticeCutsBetweenCharactersOnlyWhatDoesNotFit) {
    const std::string a74(74, 'A'), a75(75, 'A');
    struct Case {
        std::string message, shown;
    };
    const Case cases[] = {
        {a74 + "範", a74 + "範"},   // a double-byte character in bytes 75 and 76
        {a74 + "範囲", a74 + "範"}, // the next one would need bytes 77 and 78
        {a75 + "\x88", a75},        // a lead byte as byte 76 would need byte 77: cut before it,
        {a75 + "\x88" + "A", a75},  // whether or not byte 77 is there
    };
    for (const Case& c : cases) {
        screens_.clear();
        TypeAtWaits({}, true);
        Notice(*s_, c.message);
        PressAnyKey(s_->kit, c.shown);
        ASSERT_EQ(screens_.size(), 2u);
        EXPECT_EQ(screens_[0], screens_[1]) << c.message.size();
    }
}

// A combination is summed from zero, term by term with each term's own factor, over every
// row and column of the span: load case c gives c x 100 + row x 10 + column.
TEST(CombineCases, TheFactoredSumOfItsTermsFromZero) {
    PlotModel m;
    m.load_case_count = 3;
    m.term_count(1) = 2;
    m.term_case(1, 1) = 2, m.term_factor(1, 1) = 0.5f;
    m.term_case(1, 2) = 3, m.term_factor(1, 2) = -2;
    m.term_count(2) = 0;
    std::vector<int> read;
    const CaseReader reader = [&](int c, Table2<double>& v) {
        read.push_back(c);
        for (int r = 0; r <= 2; ++r)
            for (int col = 0; col <= 3; ++col)
                v(r, col) = 100.0 * c + 10 * r + col;
        return c != 7;
    };
    Table2<double> term(0, 2, 0, 3), sum(0, 2, 0, 3);
    for (double& x : const_cast<std::vector<double>&>(sum.values()))
        x = 999; // what the table held before
    ASSERT_TRUE(CombineCases(m, 1, {1, 2, 1, 3}, reader, term, sum));
    EXPECT_EQ(read, (std::vector<int>{2, 3}));
    for (int r = 1; r <= 2; ++r)
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(sum(r, col), (200.0 + 10 * r + col) * 0.5 + (300.0 + 10 * r + col) * -2)
                << r << "," << col;
    EXPECT_EQ(sum(0, 0), 999) << "outside the span";
    // No terms: zeros. A case that cannot be read: false.
    ASSERT_TRUE(CombineCases(m, 2, {1, 2, 1, 3}, reader, term, sum));
    EXPECT_EQ(sum(2, 3), 0);
    m.term_case(1, 2) = 7;
    EXPECT_FALSE(CombineCases(m, 1, {1, 2, 1, 3}, reader, term, sum));
}

// Two load cases and the combination MIX = 2 x ONE - 0.5 x TWO on one bar 1-2.
constexpr const char* kMix = "COMBO\n2,1,1,1,0,0\n1,0,0,0,111111,0\n2,4,0,0,0,0\n"
                             "1,2.05E+08,7.9E+07,1.2E-05\n1,.01,0,0,2E-05,1E-05,1E-05\n"
                             "1,1,2,1,1,0,0\n2,1,0\nONE\n0,0,0,0,0\nTWO\n0,0,0,0,0\n"
                             "MIX\n2\n1,2\n2,-.5\n";

// A combination term naming no load case (0, or the one after the last) is refused with a
// message naming the combination, in both menus, before any result is read: no picture.
TEST_F(CaseMenus, ACombinationTermNamingNoLoadCaseIsRefusedInBothMenus) {
    const std::string message = test::U("組合せ 1 MIX：荷重ケ－ス番号が範囲外です");
    for (const char* term : {"0,-.5", "3,-.5"}) {
        std::string cdt = kMix;
        cdt.replace(cdt.find("2,-.5"), 5, term);
        WriteCrLf("MIX.CDT", cdt);
        ASSERT_TRUE(ReadAnalysisData(*s_, "MIX.CDT"));
        WriteRecords("MIX.FRC", kMemberForceRecords, 1);
        WriteRecords("MIX.DSP", kDisplacementRecords, 2);
        // Case 3, Fx: the message, then the component window again.
        screens_.clear();
        Run([&] { ForceMenu(*s_, "MIX.CDT"); },
            {"{DOWN}{DOWN}{RET}", "{RET}", "{RET}", "{ESC}", "{ESC}"});
        ASSERT_EQ(screens_.size(), 5u) << term;
        EXPECT_NE(screens_[2].find(message), std::string::npos) << term << "\n" << screens_[2];
        EXPECT_NE(screens_[3].find("SECTIONAL FORCE"), std::string::npos) << screens_[3];
        // Case 3 typed: the message, and the last case leaves the menu.
        screens_.clear();
        Run([&] { DisplacementMenu(*s_, "MIX.CDT"); }, {"3{RET}", "{RET}"});
        ASSERT_EQ(screens_.size(), 2u) << term;
        EXPECT_NE(screens_[1].find(message), std::string::npos) << term << "\n" << screens_[1];
        EXPECT_FALSE(fs::exists("PLOT0001.plt"));
    }
}

// The roll keys leave a one-page list as it is; the component window opens on the component
// chosen last, the list on the case chosen last.
TEST_F(CaseMenus, TheCaseAndComponentCursorsStayWhereTheyWereLeft) {
    WriteCrLf("MIX.CDT", kMix);
    ASSERT_TRUE(ReadAnalysisData(*s_, "MIX.CDT"));
    WriteRecords("MIX.FRC", kMemberForceRecords, 1);
    Run([&] { ForceMenu(*s_, "MIX.CDT"); },
        {"{DOWN}{DOWN}{PGUP}{PGDN}{RET}", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}", "{RET}",
         "{ESC}", "{RET}", "{RET}", "{ESC}", "{ESC}", "{RET}", "{ESC}", "{ESC}"});
    ASSERT_EQ(screens_.size(), 11u);
    for (int k : {1, 9})
        EXPECT_NE(screens_[k].find("Comb Case No.  1"), std::string::npos) << screens_[k];
    for (int k : {3, 6})
        EXPECT_NE(screens_[k].find("Comb Case No.  1     MIX Mz"), std::string::npos)
            << screens_[k];
}

// The displacement window offers case 1, then after each case the next, up to the last; a
// model of one load case is offered it.
TEST_F(CaseMenus, TheDisplacementWindowOffersEachCaseInTurnToTheLast) {
    WriteCrLf("MIX.CDT", kMix);
    ASSERT_TRUE(ReadAnalysisData(*s_, "MIX.CDT"));
    WriteRecords("MIX.DSP", kDisplacementRecords, 2);
    Run([&] { DisplacementMenu(*s_, "MIX.CDT"); }, {"2{RET}", "{ESC}", "{ESC}"});
    ASSERT_EQ(screens_.size(), 3u);
    EXPECT_NE(screens_[0].find(test::U("ケ－スNo.  1")), std::string::npos) << screens_[0];
    EXPECT_NE(screens_[1].find("Eye point"), std::string::npos) << screens_[1];
    EXPECT_NE(screens_[2].find(test::U("ケ－スNo.  3")), std::string::npos) << screens_[2];
    std::string one = kMix;
    one.replace(one.find("2,1,0\n"), 6, "1,0,0\n");
    WriteCrLf("ONE.CDT", one);
    ASSERT_TRUE(ReadAnalysisData(*s_, "ONE.CDT"));
    screens_.clear();
    Run([&] { DisplacementMenu(*s_, "ONE.CDT"); }, {"{ESC}"});
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find(test::U("ケ－スNo.  1")), std::string::npos) << screens_[0];
}

// The case list shows the first 19 characters of a case name.
TEST_F(CaseMenus, TheCaseListShowsNineteenCharactersOfAName) {
    std::string cdt = kMix;
    cdt.replace(cdt.find("ONE\n"), 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    WriteCrLf("MIX.CDT", cdt);
    ASSERT_TRUE(ReadAnalysisData(*s_, "MIX.CDT"));
    Run([&] { ForceMenu(*s_, "MIX.CDT"); }, {"{ESC}"});
    ASSERT_EQ(screens_.size(), 1u);
    EXPECT_NE(screens_[0].find("ABCDEFGHIJKLMNOPQRS"), std::string::npos) << screens_[0];
    EXPECT_EQ(screens_[0].find("ABCDEFGHIJKLMNOPQRST"), std::string::npos) << screens_[0];
    EXPECT_NE(screens_[0].find("TWO"), std::string::npos) << screens_[0];
}

TEST_F(CaseMenus, AForceCombinationTakesEachFactorAtBothEnds) {
    WriteCrLf("MIX.CDT", kMix);
    ASSERT_TRUE(ReadAnalysisData(*s_, "MIX.CDT"));
    // Fx of the bar: ONE 10 at end i and 20 at end j, TWO 100 and 60. MIX: 2 x 10 - 0.5 x
    // 100 = -30 at end i, 2 x 20 - 0.5 x 60 = 10 at end j.
    WriteRecords("MIX.FRC", kMemberForceRecords, 1);
    for (const auto& [k, c, v] :
         {std::tuple{1, 1, 10.0f}, {1, 2, 100.0f}, {7, 1, 20.0f}, {7, 2, 60.0f}})
        PutResult("MIX.FRC", kMemberForceRecords, 1, k, c, v);
    // Case 3, Fx, the eye as it is; plotted at once with the values.
    Run([&] { ForceMenu(*s_, "MIX.CDT"); },
        {"{DOWN}{DOWN}{RET}", "{RET}", "{RET}", "50{TAB}10{TAB}100{TAB}1{TAB}Y{TAB}Y{RET}", "{RET}",
         "{ESC}", "{ESC}"});
    const std::string plt = ReadBytes("PLOT0001.plt");
    EXPECT_NE(plt.find("LBComb Case No.  1     MIX"), std::string::npos) << plt;
    EXPECT_NE(plt.find("LB-30.0 \x03"), std::string::npos) << plt;
    EXPECT_NE(plt.find("LB10.0 \x03"), std::string::npos) << plt;
}

TEST_F(CaseMenus, ADisplacementCombinationStartsFromZeroAndTheLargestIsATranslation) {
    WriteCrLf("MIX.CDT", kMix);
    ASSERT_TRUE(ReadAnalysisData(*s_, "MIX.CDT"));
    // Node 2 moves 0.3 along x in ONE and 0.1 in TWO, and turns by 5 in ONE: the largest
    // value of ONE is 0.3, of MIX 2 x 0.3 - 0.5 x 0.1 = 0.55.
    WriteRecords("MIX.DSP", kDisplacementRecords, 2);
    for (const auto& [k, c, v] : {std::tuple{1, 1, 0.3f}, {1, 2, 0.1f}, {6, 1, 5.0f}})
        PutResult("MIX.DSP", kDisplacementRecords, 2, k, c, v);
    // The value scale each settings window suggests, and the one it should.
    std::vector<std::string> shown;
    std::vector<float> want;
    const auto suggestion = [&](double largest) {
        return [&, largest](Machine& m, int) {
            shown.push_back(ScreenDump(m.text()));
            want.push_back(SuggestSettings(s_->view, largest).value_scale);
        };
    };
    const std::vector<std::function<void(Machine&, int)>> at = {
        nullptr, nullptr, suggestion(0.3), nullptr, nullptr, nullptr, nullptr, suggestion(0.55)};
    TypeAtWaits({"{RET}", "{RET}", "50{TAB}1{TAB}100{TAB}1{TAB}{TAB}{RET}", "{ESC}", "n", "3{RET}",
                 "{RET}", "{ESC}"},
                false, [&](Machine& m, int wait) {
                    if (wait < static_cast<int>(at.size()) && at[wait]) at[wait](m, wait);
                });
    DisplacementMenu(*s_, "MIX.CDT");
    ASSERT_EQ(screens_.size(), 8u);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("DISPLACEMENT"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("COMB CASE NO.  1   MIX"), std::string::npos) << shown[1];
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_GT(want[k], 0);
        EXPECT_NE(shown[k].find("[" + ShortText(want[k]) + "]"), std::string::npos)
            << want[k] << "\n"
            << shown[k];
    }
}

} // namespace
} // namespace kvx::plotter
