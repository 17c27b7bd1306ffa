// The plotter's run on the headless front end: main menu, file choice, dialogs and the drive
// settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "model/result_records.h"
#include "plotter/plotter_program.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;

class MainMenuRun : public test::PlotterTest {
  protected:
    // Runs the plotter; each entry of steps is typed at the next wait that finds no key (the
    // first one at the menu's first wait), and the screen at that wait is kept.
    void Run(std::vector<std::string> steps) {
        TypeAtWaits(std::move(steps));
        PlotterMain(*s_);
    }
};

TEST_F(MainMenuRun, EscRedrawsNoLeavesAndYesEnds) {
    WriteCrLf("DRIVE", "\"data\",\"keep\"\n");
    Run({"{ESC}", "Q", "{RIGHT}{RET}", "Q{RET}"});
    ASSERT_EQ(s_->menu_cursor, 5);
    ASSERT_EQ(screens_.size(), 4u);
    // Screens at the waits: the menu, after ESC, the yes/no window, after "いいえ".
    EXPECT_NE(screens_[0].find(test::U("メイン　メニュ－")), std::string::npos) << screens_[0];
    EXPECT_NE(screens_[0].find("UNTITLED"), std::string::npos);
    EXPECT_NE(screens_[0].find(test::U("H:断面力図")), std::string::npos);
    EXPECT_EQ(screens_[1], screens_[0]); // ESC redraws the same menu
    EXPECT_NE(screens_[2].find(test::U("終了します")), std::string::npos) << screens_[2];
    EXPECT_NE(screens_[2].find(test::U("いいえ")), std::string::npos);
    EXPECT_EQ(screens_[3], screens_[0]); // "いいえ" comes back to the menu
    // The settings file is written back with what was read, no file having been chosen.
    EXPECT_EQ(ReadBytes("DRIVE"), "\"data\",\"keep\"\r\n");
    // The end line names where the plots and hard copies went.
    EXPECT_EQ(s_->machine().closing_line(),
              "ended; the data directory (plots, hard copies) is data");
    EXPECT_EQ(s_->machine().end_status(), 0);
}

TEST_F(MainMenuRun, TheMenuOpensOnTheItemLastChosen) {
    // V without any case returns at once; the menu comes back with V under the cursor.
    // From V two down is Q: RETURN there asks, and RETURN on "はい" ends.
    Run({"V", "{DOWN}{DOWN}{RET}", "{RET}"});
    EXPECT_EQ(s_->menu_cursor, 5);
    ASSERT_EQ(screens_.size(), 3u);
    EXPECT_NE(screens_[2].find(test::U("終了します")), std::string::npos) << screens_[2];
    EXPECT_EQ(ReadBytes("DRIVE"), "\"\",\"\"\r\n");
}

TEST_F(MainMenuRun, AFrameNameIsShownCutTo56Characters) {
    WriteCrLf("LONG.CDT", std::string(60, 'N') + "\n0,0,0,0,0,0\n0,0,0\n");
    Run({"R", "{RET}", "Q{RET}"});
    const std::string& menu = screens_.back();
    EXPECT_NE(menu.find(std::string(56, 'N')), std::string::npos) << menu;
    EXPECT_EQ(menu.find(std::string(57, 'N')), std::string::npos);
    EXPECT_EQ(s_->model_name, "LONG.CDT");
}

TEST_F(MainMenuRun, EscInTheSelectorKeepsTheModelAndTheDirectory) {
    fs::create_directory("d");
    WriteCrLf("d/A.CDT", "FIRST\n1,0,0,0,0,0\n1,0,0,0,0,0\n0,0,0\n");
    WriteCrLf("DRIVE", "\"d\",\"\"\n");
    Run({"R", "{RET}", "R", "{ESC}", "Q{RET}"});
    EXPECT_EQ(s_->frame_name, "FIRST");
    EXPECT_EQ(s_->model_name, "A.CDT");
    EXPECT_EQ(s_->data_directory, "d");
    EXPECT_EQ(s_->model.node_count, 1);
    EXPECT_EQ(ReadBytes("DRIVE"), "\"d\",\"\"\r\n");
}

TEST_F(MainMenuRun, AFileGoneBeforeItIsOpenedGivesTheMessageAndTheSelectorAgain) {
    WriteCrLf("A.CDT", "FIRST\n0,0,0,0,0,0\n0,0,0\n");
    // Waits: the menu; the selector listing A.CDT, which is removed before RETURN picks it;
    // the message; the selector again; the menu.
    TypeAtWaits({"R", "{RET}", "{RET}", "{ESC}", "Q{RET}"}, false, [](Machine&, int wait) {
        if (wait == 1) fs::remove("A.CDT");
    });
    PlotterMain(*s_);
    ASSERT_EQ(screens_.size(), 5u);
    EXPECT_NE(screens_[2].find(test::U("ファイルが見つかりません")), std::string::npos)
        << screens_[2];
    EXPECT_NE(screens_[2].find(test::U("何かキ－を押して下さい")), std::string::npos);
    EXPECT_EQ(screens_[4], screens_[0]); // the menu's screen as before R
    EXPECT_EQ(s_->frame_name, "UNTITLED");
}

// A one-member model; member_number above the member count (1) makes the reader refuse it.
std::string OneBar(const std::string& name, int member_number) {
    return name +
           "\n2,1,1,1,0,0\n1,0,0,0,111111,0\n2,4,0,0,0,0\n1,2.05E+08,7.9E+07,1.2E-05\n"
           "1,.01,0,0,2E-05,1E-05,1E-05\n" +
           std::to_string(member_number) + ",1,2,1,1,0,0\n1,0,0\n" + name + " CASE\n0,0,0,0,0\n";
}

TEST_F(MainMenuRun, ARefusedFileLeavesTheModelItsFilesAndTheDirectoryAsTheyWere) {
    // a/A.CDT is read; b/B.CDT (member 2 of 1) is refused. Each has its own result file:
    // member 1 carries Fx -25.8 at end i in a, -55.8 in b.
    fs::create_directory("a");
    fs::create_directory("b");
    WriteCrLf("a/A.CDT", OneBar("FIRST", 1));
    WriteCrLf("b/B.CDT", OneBar("SECOND", 2));
    for (const auto& [file, value] : {std::pair{"a/A.FRC", -25.8f}, {"b/B.FRC", -55.8f}}) {
        WriteRecords(file, kMemberForceRecords, 1);
        PutResult(file, kMemberForceRecords, 1, 1, 1, value);
    }
    WriteCrLf("DRIVE", "\"a\",\"\"\n");
    // H, case 1, Fx, the eye as it is, then a plot with the values, made at once.
    Run({"R", "{RET}", "R", "pb{RET}{RET}", "{RET}", "H", "{RET}", "{RET}", "{RET}",
         "50{TAB}10{TAB}100{TAB}1{TAB}Y{TAB}Y{RET}", "{RET}", "{ESC}", "{ESC}", "Q{RET}"});
    ASSERT_EQ(screens_.size(), 14u);
    EXPECT_NE(screens_[4].find(test::U("B.CDT：部材番号が範囲外です")), std::string::npos)
        << screens_[4];
    EXPECT_NE(screens_[5].find("FIRST"), std::string::npos) << screens_[5];
    EXPECT_EQ(s_->frame_name, "FIRST");
    EXPECT_EQ(s_->model_name, "A.CDT");
    EXPECT_EQ(s_->data_directory, "a");
    EXPECT_EQ(s_->model.x(2), 4);
    EXPECT_NE(screens_[6].find("FIRST CASE"), std::string::npos) << screens_[6];
    // The sheet is the first model's, with its values, in its directory.
    const std::string plt = ReadBytes("a/PLOT0001.plt");
    EXPECT_NE(plt.find("LBFIRST\x03"), std::string::npos) << plt;
    EXPECT_NE(plt.find("LB-25.8 \x03"), std::string::npos) << plt;
    EXPECT_EQ(plt.find("55.8"), std::string::npos);
    EXPECT_FALSE(fs::exists("b/PLOT0001.plt"));
    EXPECT_EQ(ReadBytes("DRIVE"), "\"a\",\"\"\r\n");
}

} // namespace
} // namespace kvx::plotter
