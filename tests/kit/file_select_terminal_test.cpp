// The file selector in a real terminal: the demo program runs in a tmux pane of 80 x 25,
// keys are typed into it as a user would, the pane is read back as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "support/form_fixture.h"
#include "support/temp_dir.h"

namespace kvx {
namespace {

using test::TempDir;
using test::U8;

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

class Tmux {
  public:
    Tmux() : socket_("kvx_select_" + std::to_string(::getpid())) {}
    ~Tmux() { Run(Base() + " kill-server 2>/dev/null"); }
    static bool Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }
    void Start(const std::string& command) {
        Run(Base() + " new-session -d -s t -x 80 -y 25 '" + command + "'");
    }
    void Keys(const std::string& keys) { Run(Base() + " send-keys -t t " + keys); }
    std::string Screen() { return Run(Base() + " capture-pane -p -t t"); }
    // Waits until the pane shows text; false after 10 seconds.
    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (Screen().find(text) != std::string::npos) return true;
            ::usleep(50000);
        }
        return false;
    }

  private:
    std::string Base() const { return "tmux -u -L " + socket_ + " -f /dev/null"; }
    std::string socket_;
};

TEST(FileSelectTerminal, UserPicksAFileSortsAndChangesTheWildcard) {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.File("FRAME1.KMD", 10, 1999, 12, 31);
    dir.File("frame2.kmd", 20, 2000, 5, 1);
    dir.File("long_model_name.kmd", 30, 1985, 3, 4);
    dir.File("x.cdt", 40, 2001, 1, 1);
    std::filesystem::create_directory(dir.path() / "subdir");
    const std::string demo = std::string(KVX_BIN_DIR) + "/kit/selectdemo";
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
    const std::string demo = std::string(KVX_BIN_DIR) + "/kit/selectdemo";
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
