// kvxplot in a real terminal: the main menu, reading a solved model through the file
// selector, the case list of H, and the end after Q with the drive settings written.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/tmux.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;

class KvxplotTerminal : public test::PlotterTest {
  protected:
    void SetUp() override {
        if (!kvx::test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        PlotterTest::SetUp();
        ASSERT_TRUE(SolvePortal());
    }
};

TEST_F(KvxplotTerminal, ReadsAModelListsItsCasesAndEnds) {
    kvx::test::TmuxPane pane("kvxplot");
    pane.Start("cd " + kvx::test::ShellQuote(dir_.string()) +
               " && env -u DISPLAY -u WAYLAND_DISPLAY KVX_FRONTEND=terminal " +
               (fs::path(KVX_BIN_DIR) / "plotter" / "kvxplot").string() +
               "; echo EXIT=$?; sleep 60");
    ASSERT_TRUE(pane.WaitFor(test::U("メイン　メニュ－"))) << pane.Screen();
    EXPECT_TRUE(pane.WaitFor("UNTITLED")) << pane.Screen();
    pane.Type("R");
    ASSERT_TRUE(pane.WaitFor("PORTAL  .CDT")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("INCLINED PORTAL")) << pane.Screen();
    pane.Type("H");
    ASSERT_TRUE(pane.WaitFor("HORIZONTAL")) << pane.Screen();
    EXPECT_TRUE(pane.WaitFor("VERT+0.5HORIZ")) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor(test::U("H:断面力図"))) << pane.Screen();
    pane.Type("Q");
    ASSERT_TRUE(pane.WaitFor(test::U("終了します"))) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
    EXPECT_EQ(ReadBytes("DRIVE"), "\"\",\"\"\r\n");
}

} // namespace
} // namespace kvx::plotter
