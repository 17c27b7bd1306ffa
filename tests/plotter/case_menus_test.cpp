// The force menu's case list and component window, and the checks made before a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "plotter/case_menus.h"
#include "plotter/dialogs.h"
#include "plotter/plot_data.h"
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

} // namespace
} // namespace kvx::plotter
