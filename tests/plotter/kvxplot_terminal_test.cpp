// kvxplot in a real terminal: the main menu, reading a solved model through the file
// selector, the case list of H, and the end after Q with the drive settings written.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "common/tmux.h"
#include "model/result_records.h"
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

// A one-member model; member_number above the member count (1) makes the reader refuse it.
std::string OneBar(const std::string& name, int member_number) {
    return name +
           "\n2,1,1,1,0,0\n1,0,0,0,111111,0\n2,4,0,0,0,0\n1,2.05E+08,7.9E+07,1.2E-05\n"
           "1,.01,0,0,2E-05,1E-05,1E-05\n" +
           std::to_string(member_number) + ",1,2,1,1,0,0\n1,0,0\n" + name + " CASE\n0,0,0,0,0\n";
}

class KvxplotRefusal : public test::PlotterTest {
  protected:
    void SetUp() override {
        if (!kvx::test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        PlotterTest::SetUp();
    }
};

// R on a good file, then R on one the reader refuses (member 2 of 1): the message names it,
// H still shows the first model with its own member forces, and DRIVE keeps its directory.
TEST_F(KvxplotRefusal, ARefusedFileLeavesTheFirstModelInPlace) {
    fs::create_directory("a");
    fs::create_directory("b");
    WriteCrLf("a/A.CDT", OneBar("FIRST", 1));
    WriteCrLf("b/B.CDT", OneBar("SECOND", 2));
    for (const auto& [file, value] : {std::pair{"a/A.FRC", -25.8f}, {"b/B.FRC", -55.8f}}) {
        WriteRecords(file, kMemberForceRecords, 1);
        PutResult(file, kMemberForceRecords, 1, 1, 1, value); // Fx at end i, case 1
    }
    WriteCrLf("DRIVE", "\"a\",\"\"\n");
    kvx::test::TmuxPane pane("kvxplot_refusal");
    pane.Start("cd " + kvx::test::ShellQuote(dir_.string()) +
               " && env -u DISPLAY -u WAYLAND_DISPLAY KVX_FRONTEND=terminal " +
               (fs::path(KVX_BIN_DIR) / "plotter" / "kvxplot").string() +
               "; echo EXIT=$?; sleep 60");
    ASSERT_TRUE(pane.WaitFor(test::U("メイン　メニュ－"))) << pane.Screen();
    pane.Type("R");
    ASSERT_TRUE(pane.WaitFor("A       .CDT")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("FIRST")) << pane.Screen();
    pane.Type("R");
    ASSERT_TRUE(pane.WaitFor("A       .CDT")) << pane.Screen();
    pane.Type("pb");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("B       .CDT")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor(test::U("B.CDT：部材番号が範囲外です"))) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor(test::U("H:断面力図"))) << pane.Screen();
    EXPECT_NE(pane.Screen().find("FIRST"), std::string::npos) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("SECOND"), std::string::npos) << pane.Screen();
    // H: case 1, Fx, the eye as it is, values on.
    pane.Type("H");
    ASSERT_TRUE(pane.WaitFor("FIRST CASE")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("SECTIONAL FORCE")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("Eye point")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("For Plot")) << pane.Screen();
    pane.Type("50");
    pane.Keys("Tab");
    pane.Type("10");
    pane.Keys("Tab");
    pane.Type("100");
    pane.Keys("Tab");
    pane.Type("1");
    pane.Keys("Tab Tab");
    pane.Type("Y");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("Drawing Range")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("AHEAD:f1/2")) << pane.Screen();
    // The picture's headings: the first model's frame name and case.
    const std::string picture = pane.Screen();
    EXPECT_EQ(picture.rfind("FIRST", 0), 0u) << picture;
    EXPECT_NE(picture.find("Load Case No.  1     FIRST CASE Fx"), std::string::npos) << picture;
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor("HARD COPY (Y/N)")) << pane.Screen();
    pane.Type("P");
    ASSERT_TRUE(pane.WaitFor("PRINTER: PLOT0001.plt")) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor("Case No.  name")) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor(test::U("H:断面力図"))) << pane.Screen();
    pane.Type("Q");
    ASSERT_TRUE(pane.WaitFor(test::U("終了します"))) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
    // The sheet carries the first model's values: -25.8 at end i (not -55.8 of b).
    const std::string plt = ReadBytes("a/PLOT0001.plt");
    EXPECT_NE(plt.find("LBFIRST\x03"), std::string::npos) << plt;
    EXPECT_NE(plt.find("LB-25.8 \x03"), std::string::npos) << plt;
    EXPECT_EQ(plt.find("55.8"), std::string::npos);
    EXPECT_FALSE(fs::exists("b/PLOT0001.plt"));
    EXPECT_EQ(ReadBytes("DRIVE"), "\"a\",\"\"\r\n");
}

} // namespace
} // namespace kvx::plotter
