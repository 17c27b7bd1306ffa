// The plotter's run on the headless front end: main menu, file choice, dialogs and the drive
// settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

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

} // namespace
} // namespace kvx::plotter
