// The file selector in a real terminal: the demo program runs in a tmux pane of 80 x 25,
// keys are typed into it as a user would, the pane is read back as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/temp_dir.h"
#include "common/tmux.h"
#include "support/form_fixture.h"

namespace kvx {
namespace {

using test::TempDir;
using test::U8;

// One tmux server per test process, shared helper.
struct Tmux : test::TmuxPane {
    Tmux() : test::TmuxPane("select") {}
};

TEST(FileSelectTerminal, UserPicksAFileSortsAndChangesTheWildcard) {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.MakeFile("FRAME1.KMD", 10, 1999, 12, 31);
    dir.MakeFile("frame2.kmd", 20, 2000, 5, 1);
    dir.MakeFile("long_model_name.kmd", 30, 1985, 3, 4);
    dir.MakeFile("x.cdt", 40, 2001, 1, 1);
    std::filesystem::create_directory(dir.path() / "subdir");
    const std::string demo = std::string(KVX_BIN_DIR) + "/bench/selectdemo";
    ASSERT_TRUE(std::filesystem::exists(demo));

    Tmux tmux;
    tmux.Start("KVX_FRONTEND=terminal " + demo + " " + dir.str() + "; echo EXIT=$?; sleep 60");
    ASSERT_TRUE(tmux.WaitFor("long_mo~.kmd"));
    std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("FRAME1  .KMD      10 99/12/31 frame2  .kmd      20 00/05/01"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find(U8(u8"変更 : Pathname  Wildcard  Viewmode  Sortmode(ASCII/DATE)")),
              std::string::npos);
    EXPECT_EQ(screen.find("x.cdt"), std::string::npos);
    EXPECT_EQ(screen.find("subdir"), std::string::npos);

    // S: by date; the 2000 file comes first.
    tmux.Keys("s");
    ASSERT_TRUE(tmux.WaitFor("frame2  .kmd      20 00/05/01 long_mo~.kmd"));
    // V: names only, four columns.
    tmux.Keys("v");
    ASSERT_TRUE(tmux.WaitFor("frame2  .kmd   long_mo~.kmd   FRAME1  .KMD"));
    // W: the wildcard dialog; type a new one.
    tmux.Keys("w");
    ASSERT_TRUE(tmux.WaitFor(U8(u8"Wildcardの変更 :")));
    tmux.Keys("'*.CDT' Enter");
    ASSERT_TRUE(tmux.WaitFor("/*.CDT"));
    EXPECT_TRUE(tmux.WaitFor("x       .cdt"));
    tmux.Keys("w '*.KMD' Enter");
    ASSERT_TRUE(tmux.WaitFor("/*.KMD"));
    // Down and RETURN: the long name comes back whole.
    tmux.Keys("Right Enter");
    ASSERT_TRUE(tmux.WaitFor("EXIT="));
    screen = tmux.Screen();
    EXPECT_NE(screen.find("result=1"), std::string::npos) << screen;
    EXPECT_NE(screen.find("path=" + dir.str() + "/long_model_name.kmd"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos);
}

TEST(FileSelectTerminal, EscLeavesWithResultTwo) {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir empty;
    const std::string demo = std::string(KVX_BIN_DIR) + "/bench/selectdemo";
    Tmux tmux;
    tmux.Start("KVX_FRONTEND=terminal " + demo + " " + empty.str() + "; echo EXIT=$?; sleep 60");
    ASSERT_TRUE(tmux.WaitFor(U8(u8"該当ファイルがありません")));
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitFor("EXIT="));
    std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("result=2"), std::string::npos) << screen;
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos);
}

} // namespace
} // namespace kvx
