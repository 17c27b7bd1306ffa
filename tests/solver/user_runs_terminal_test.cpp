// The programs as a new user meets them in a terminal (tmux): what stays on the terminal
// when they end, long and Japanese paths typed in the file selector, a directory with more
// models than the selector lists, the stop key typed in either case, the exit statuses and
// a terminal smaller than the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/tmux.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

class UserRun : public test::TempDirTest {
  protected:
    void SetUp() override {
        if (!kvx::test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        test::TempDirTest::SetUp();
        CopyForm();
        models_ = dir_.path() / "models";
        fs::create_directory(models_);
        Drive(models_);
    }
    void Drive(const fs::path& data) { WriteBytes("DRIVE", "\"" + data.string() + "\",\"R\"\r\n"); }
    // Runs the programs one after the other in the pane, each followed by its status.
    void Start(kvx::test::TmuxPane& pane, const std::vector<std::string>& programs, int rows = 25) {
        std::string line = "cd " + kvx::test::ShellQuote(dir_.str());
        for (const auto& p : programs)
            line += " && { KVX_FRONTEND=terminal " + std::string(KVX_BIN_DIR) + "/" + p +
                    "; echo EXIT=$?; }";
        pane.Start(line + "; sleep 60", rows);
    }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
            ++n;
        return n;
    }
    fs::path models_;
};

// A model in a Japanese directory deep enough that its path (typed in the path dialog) has
// more than 120 characters: reordered, then solved; after each program its last screen
// and one closing line stay on the terminal.
TEST_F(UserRun, AModelInALongJapanesePathIsReorderedAndSolvedAndTheResultsStayReadable) {
    fs::path data = models_ / U8(u8"構造モデル");
    while (data.string().size() < 120)
        data /= "level";
    fs::create_directories(data);
    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data/samples/PORTAL.KMD", data / "PORTAL.KMD");
    ASSERT_GE(data.string().size(), 120u);

    kvx::test::TmuxPane pane("user_jp");
    Start(pane, {"reorder/krvxrnm", "solver/korvex"});
    ASSERT_TRUE(pane.WaitFor(U8(u8"該当ファイルがありません"))) << pane.Screen();
    pane.Type("p");
    pane.Type(data.string());
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("PORTAL  .KMD")) << pane.Screen();
    pane.Keys("Enter");
    // krvxrnm has ended; korvex lists the analysis data file it wrote (DRIVE names the
    // Japanese directory now).
    ASSERT_TRUE(pane.WaitFor("PORTAL  .CDT")) << pane.History();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=", 10000) && Count(pane.History(), "EXIT=") == 2)
        << pane.History();
    const std::string all = pane.History();
    EXPECT_EQ(Count(all, "EXIT=0"), 2u) << all;
    EXPECT_NE(all.find("BAND WIDTH OLD =  1"), std::string::npos) << all;
    EXPECT_NE(all.find("BAND WIDTH NEW =  1"), std::string::npos) << all;
    EXPECT_NE(all.find("krvxrnm: PORTAL.CDT, PORTAL.RNM written in " + data.string() +
                       "; band width 1 -> 1\nEXIT=0"),
              std::string::npos)
        << all;
    // The solver's progress lines, then its closing line.
    const auto output = all.find("OUTPUT ");
    EXPECT_NE(output, std::string::npos) << all;
    EXPECT_NE(all.find("LOAD  2- SOLVE"), std::string::npos) << all;
    EXPECT_NE(all.find("korvex: PORTAL.RST, .DSP, .FRC, .RAC, .DSS written in " + data.string() +
                           "\nEXIT=0",
                       output),
              std::string::npos)
        << all;
    EXPECT_TRUE(fs::exists(data / "PORTAL.RNM"));
    EXPECT_GT(fs::file_size(data / "PORTAL.RST"), 1000u);
}

// 521 models: the selector lists what its store holds and says so.
TEST_F(UserRun, ASelectorThatCannotListEveryModelSaysHowManyItShowsAndEscEndsWithStatus2) {
    for (int i = 0; i < 521; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "M%03d.KMD", i);
        std::ofstream(models_ / name) << "x";
    }
    kvx::test::TmuxPane pane("user_many");
    Start(pane, {"reorder/krvxrnm"});
    ASSERT_TRUE(pane.WaitFor("478 of 521 shown")) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    EXPECT_NE(pane.History().find("krvxrnm: no model file chosen; nothing was written\nEXIT=2"),
              std::string::npos)
        << pane.History();
    EXPECT_FALSE(fs::exists(dir_.path() / "DRIVE.new"));
}

// The stop key typed in lower case stops the solver between load cases: status 2, the
// closing line says where.
TEST_F(UserRun, LowerCaseCStopsTheSolver) {
    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data/samples/PORTAL.CDT", models_ / "PORTAL.CDT");
    kvx::test::TmuxPane pane("user_c");
    Start(pane, {"solver/korvex"});
    ASSERT_TRUE(pane.WaitFor("PORTAL  .CDT")) << pane.Screen();
    pane.Keys("Enter c");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    const std::string all = pane.History();
    EXPECT_NE(all.find("korvex: stopped with the key C before load case 1\nEXIT=2"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("OUTPUT "), std::string::npos) << all;
}

// A value that is not a number: the general error stop, status 1, its message the closing
// line on the terminal.
TEST_F(UserRun, AnErrorStopEndsWithStatus1AndItsMessageStays) {
    std::ifstream in(fs::path(KVX_SOURCE_DIR) / "data/samples/PORTAL.CDT", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("2,0,3,0,0,0"), 11, "2,O,3,0,0,0");
    std::ofstream(models_ / "PORTAL.CDT", std::ios::binary) << text;
    kvx::test::TmuxPane pane("user_err");
    Start(pane, {"solver/korvex"});
    ASSERT_TRUE(pane.WaitFor("PORTAL  .CDT")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    const std::string all = pane.History();
    EXPECT_NE(all.find("EXIT=1"), std::string::npos) << all;
    const auto line = all.find("korvex: " + U8(u8"データの型が一致しません (ERR=13)"));
    EXPECT_NE(line, std::string::npos) << all;
    EXPECT_LT(line, all.find("EXIT=1")) << all;
    EXPECT_NE(all.find("FILE =  PORTAL.CDT"), std::string::npos) << all; // the last screen
}

// A fatal error: its window waits for a key, stays on the terminal with the closing line
// after it, which says what the code means, and the run ends with status 1.
TEST_F(UserRun, AFatalErrorWindowStaysOnTheTerminalAndTheRunEndsWithStatus1) {
    std::string text = test::CantileverCdt();
    text.replace(text.find("2,1,1,1,0,0"), 11, "2,1,1,1,0,21");
    WriteCrLf("models/FRAME.CDT", text);
    kvx::test::TmuxPane pane("user_fatal");
    Start(pane, {"solver/korvex"});
    ASSERT_TRUE(pane.WaitFor("FRAME   .CDT")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("Hit any key to end")) << pane.Screen();
    pane.Keys("x");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    const std::string all = pane.History();
    const auto window = all.find(U8(u8"** エラ－  106 **"));
    EXPECT_NE(window, std::string::npos) << all;
    EXPECT_NE(all.find("korvex: fatal error 106, an inclined node count outside 0..20, or a load "
                       "case count outside 1..50 (in influence-line mode more than 50 nodes); "
                       "the listing FRAME.RST in " +
                           models_.string() + " ends with it\nEXIT=1",
                       window),
              std::string::npos)
        << all;
}

// An 80 x 24 terminal: the program says so in one line and waits; made 80 x 25, it draws
// its whole screen.
TEST_F(UserRun, ATerminalTooSmallWaitsUntilItIsResized) {
    kvx::test::TmuxPane pane("user_small");
    Start(pane, {"reorder/krvxrnm"}, 24);
    ASSERT_TRUE(pane.WaitFor("krvxrnm needs a terminal of 80 x 25; this one is 80 x 24"))
        << pane.Screen();
    EXPECT_EQ(pane.Screen().find("*.KMD"), std::string::npos) << pane.Screen();
    pane.Resize(80, 25);
    ASSERT_TRUE(pane.WaitFor(models_.string() + "/*.KMD")) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("needs a terminal"), std::string::npos) << pane.Screen();
    EXPECT_NE(pane.Screen().find(U8(u8"変更 : Pathname")), std::string::npos) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor("EXIT=2")) << pane.Screen();
}

} // namespace
} // namespace kvx::solver
