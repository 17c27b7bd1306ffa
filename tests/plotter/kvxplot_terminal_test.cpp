// kvxplot in a real terminal: the main menu, reading a solved model through the file
// selector, the case list of H, and the end after Q with the drive settings written.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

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

// A fault (SIGSEGV, SIGABRT) gives the terminal back as the program found it: its mode, the
// normal screen, the cursor shown; then the program ends with the signal.
TEST_F(KvxplotTerminal, AFaultGivesTheTerminalBackThenEndsWithTheSignal) {
    for (int sig : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(sig);
        for (const char* f : {"pid", "mode.before", "mode.after"})
            fs::remove(f);
        // A server of its own for each run: the one before may still be going down.
        kvx::test::TmuxPane pane("kvxplot_fault" + std::to_string(sig));
        pane.Start("cd " + kvx::test::ShellQuote(dir_.string()) +
                   " && stty -g >mode.before; echo BEFORE; sh -c 'echo $$ >pid; exec env -u "
                   "DISPLAY -u WAYLAND_DISPLAY KVX_FRONTEND=terminal " +
                   (fs::path(KVX_BIN_DIR) / "plotter" / "kvxplot").string() +
                   "'; echo EXIT=$?; stty -g >mode.after; sleep 60");
        ASSERT_TRUE(pane.WaitFor(test::U("メイン　メニュ－"))) << pane.Screen();
        ASSERT_EQ(pane.Format("#{alternate_on}#{cursor_flag}"), "10");
        const pid_t pid = std::stoi(ReadBytes("pid"));
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's own report ends the run in its own way.
        EXPECT_EQ(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();
#else
        EXPECT_NE(pane.Screen().find("EXIT=" + std::to_string(128 + sig)), std::string::npos)
            << pane.Screen();
#endif
        // The normal screen is back (a sanitizer's report may have scrolled it).
        EXPECT_NE(pane.History().find("BEFORE"), std::string::npos) << pane.History();
        EXPECT_EQ(pane.Format("#{alternate_on}#{cursor_flag}"), "01");
        for (int waited = 0; waited < 5000 && !fs::exists("mode.after"); waited += 50)
            ::usleep(50000);
        ::usleep(100000);
        EXPECT_EQ(ReadBytes("mode.after"), ReadBytes("mode.before"));
    }
}

} // namespace
} // namespace kvx::plotter
