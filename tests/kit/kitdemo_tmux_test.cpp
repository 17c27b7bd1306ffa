// End to end: kitdemo in a real pseudo-terminal under tmux. Frames and Japanese text on
// the screen, the screen under each window coming back whole, keys arriving with the
// PC-9801 scan codes and compact codes, no CPU used while waiting for a key, and the
// terminal back in its normal mode after every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// (<chrono> does not build with the CP932 execution character set: plain POSIX here.)
void SleepMs(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}
long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

bool WaitFor(const std::function<bool()>& ok, int ms = 8000) {
    const long end = NowMs() + ms;
    while (NowMs() < end) {
        if (ok()) return true;
        SleepMs(50);
    }
    return ok();
}

class Tmux : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
        char tmpl[] = "/tmp/kvx_tmux_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        socket_ = "kvxtest" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        demo_ = std::string(KVX_BIN_DIR) + "/bench/kitdemo";
    }
    void TearDown() override {
        if (!socket_.empty()) Tmux_("kill-server 2>/dev/null");
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string Tmux_(const std::string& args) {
        return Shell("LANG=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args);
    }
    // Starts the pane with a shell script of ours.
    void Start(const std::string& script) {
        const fs::path file = dir_ / "run.sh";
        std::ofstream(file) << "cd " << dir_.string() << "\n" << script << "\nsleep 60\n";
        Tmux_("new-session -d -x 80 -y 25 -s demo 'sh " + file.string() + "'");
        ASSERT_TRUE(WaitFor([&] { return Capture().find("RETURN:") != std::string::npos; }))
            << Capture();
    }
    std::string Capture() { return Tmux_("capture-pane -p -t demo"); }
    std::vector<std::string> Lines() {
        std::vector<std::string> rows;
        std::stringstream s(Capture());
        for (std::string line; std::getline(s, line);)
            rows.push_back(line);
        return rows;
    }
    std::string Display(const std::string& fmt) {
        std::string s = Tmux_("display -p -t demo '" + fmt + "'");
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    }
    void Keys(const std::string& keys) { Tmux_("send-keys -t demo " + keys); }
    void Literal(const std::string& text) { Tmux_("send-keys -t demo -l '" + text + "'"); }
    // The key line the demo prints on the bottom row of the bare screen.
    std::string KeyLine() {
        auto rows = Lines();
        return rows.size() >= 25 ? rows[24] : std::string();
    }
    std::string AfterKey(const std::string& keys, bool literal = false) {
        const std::string before = KeyLine();
        Tmux_("send-keys -t demo " + std::string(literal ? "-l " : "") + keys);
        WaitFor([&] { return KeyLine().find("KEY=") != std::string::npos && KeyLine() != before; },
                3000);
        std::string line = KeyLine();
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line;
    }

    fs::path dir_;
    std::string socket_;
    std::string demo_;
};

TEST_F(Tmux, NestedWindowsShowFramesAndTextAndRestoreTheScreen) {
    Start("exec " + demo_);
    const std::string bare = Capture();
    EXPECT_NE(bare.find(U8(u8"画面の下地")), std::string::npos);
    std::vector<std::string> shots{bare};
    for (int level = 1; level <= 3; ++level) {
        Keys("Enter");
        const std::string title =
            U8(u8"ウィンドウ") + std::to_string(level) + " " + U8(u8"日本語の表示");
        ASSERT_TRUE(WaitFor([&] { return Capture().find(title) != std::string::npos; }))
            << Capture();
        shots.push_back(Capture());
    }
    const std::string top = shots.back();
    EXPECT_NE(top.find(U8(u8"┏━━")), std::string::npos); // heavy frame of window 1
    EXPECT_NE(top.find(U8(u8"┌──")), std::string::npos); // light frame of window 2
    EXPECT_NE(top.find(U8(u8"┃")), std::string::npos);
    // Closing each window brings back exactly the screen from before it opened.
    for (int level = 3; level >= 1; --level) {
        Keys("Escape");
        const std::string& want = shots[static_cast<std::size_t>(level - 1)];
        EXPECT_TRUE(WaitFor([&] { return Capture() == want; }))
            << "after closing window " << level << ":\n"
            << Capture();
    }
}

TEST_F(Tmux, KeysArriveAsPc98ScanCodesAndCompactCodes) {
    Start("exec " + demo_);
    struct Case {
        std::string keys;
        bool literal;
        std::string line;
    };
    const Case cases[] = {
        {"Up", false, "KEY=11 SCAN=003A"},
        {"Down", false, "KEY=10 SCAN=003D"},
        {"Left", false, "KEY=8 SCAN=003B"},
        {"Right", false, "KEY=12 SCAN=003C"},
        {"F1", false, "KEY=16 SCAN=0062"},
        {"F2", false, "KEY=16 SCAN=0063"},
        {"F7", false, "KEY=16 SCAN=0068"},
        {"F10", false, "KEY=16 SCAN=006B"},
        {"NPage", false, "KEY=18 SCAN=0036"},
        {"PPage", false, "KEY=19 SCAN=0037"},
        {"IC", false, "KEY=20 SCAN=0038"},
        {"DC", false, "KEY=21 SCAN=0039"},
        {"BSpace", false, "KEY=8 SCAN=000E"},
        {"Tab", false, "KEY=9 SCAN=000F"},
        {"BTab", false, "KEY=9 SCAN=010F"},
        {"a", true, "KEY=97 SCAN=001D"},
        {"S", true, "KEY=83 SCAN=011E"},
        {"'" + U8(u8"あ") + "'", true, "KEY=539 SCAN=00FF"},
        {"'" + U8(u8"亜") + "'", true, "KEY=1666 SCAN=00FF"},
    };
    for (const auto& c : cases) {
        std::string keys = c.keys;
        EXPECT_EQ(AfterKey(keys, c.literal), c.line) << "key " << c.keys;
    }
    Keys("Escape");
    EXPECT_TRUE(WaitFor(
        [&] {
            return Display("#{pane_dead}") == "1" || Capture().find("RETURN:") == std::string::npos;
        },
        3000));
}

long CpuTicks(const std::string& pid) {
    std::ifstream f("/proc/" + pid + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::stringstream rest(s.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string x; rest >> x;)
        fields.push_back(x);
    // After the name: state is field 3, utime field 14 and stime field 15.
    if (fields.size() < 13) return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);
}

TEST_F(Tmux, WaitingForAKeyUsesNoCpu) {
    Start("echo $$ > pid; exec " + demo_);
    const std::string pid = [&] {
        std::string s = ReadFile(dir_ / "pid");
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        return s;
    }();
    ASSERT_FALSE(pid.empty());
    Keys("Enter"); // wait inside an open window too
    SleepMs(300);
    const long t0 = CpuTicks(pid);
    ASSERT_GE(t0, 0);
    SleepMs(2000);
    const long t1 = CpuTicks(pid);
    EXPECT_LE(t1 - t0, 1) << "clock ticks used in 2 s of waiting";
    Keys("Up");
    EXPECT_TRUE(WaitFor([&] { return Capture().find("SCAN=003A") != std::string::npos; }));
}

// Runs the demo from a shell that records the terminal mode before and after it.
class TmuxEnd : public Tmux {
  protected:
    void StartRecorded() {
        Start("stty -g > before\nsh -c 'echo $$ > pid; exec " + demo_ +
              "' 2> stderr\necho $? > status\nstty -g > after\necho done > done");
    }
    void ExpectRestored(const std::string& status) {
        ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "done"); })) << Capture();
        EXPECT_EQ(ReadFile(dir_ / "status"), status + "\n");
        EXPECT_EQ(ReadFile(dir_ / "before"), ReadFile(dir_ / "after"));
        EXPECT_EQ(Display("#{alternate_on}"), "0");
        EXPECT_EQ(Display("#{cursor_flag}"), "1");
    }
    void ExpectRawWhileRunning() {
        EXPECT_EQ(Display("#{alternate_on}"), "1");
        EXPECT_NE(Shell("stty -g < " + Display("#{pane_tty}")), ReadFile(dir_ / "before"));
    }
};

TEST_F(TmuxEnd, NormalEndRestoresTheTerminal) {
    StartRecorded();
    ExpectRawWhileRunning();
    Keys("Enter");
    Keys("Escape");
    SleepMs(300);
    Keys("Escape");
    ExpectRestored("0");
}

TEST_F(TmuxEnd, GeneralErrorStopRestoresTheTerminal) {
    StartRecorded();
    Keys("Enter");
    Literal("!");
    ExpectRestored("1");
    EXPECT_NE(ReadFile(dir_ / "stderr").find("(ERR=9)"), std::string::npos);
}

TEST_F(TmuxEnd, SigtermRestoresTheTerminal) {
    StartRecorded();
    Keys("Enter");
    std::string pid = ReadFile(dir_ / "pid");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
    ExpectRestored(std::to_string(128 + SIGTERM));
}

// "$" hands the terminal to a command interpreter: it runs on the normal screen in the
// user's mode, and when it ends the demo's screen comes back whole on the alternate screen.
TEST_F(TmuxEnd, AnOutsideShellRunsOnTheNormalScreenAndTheScreenIsRepaintedAfter) {
    StartRecorded();
    const std::string before_shell = Capture();
    Literal("$");
    ASSERT_TRUE(WaitFor([&] { return Display("#{alternate_on}") == "0"; })) << Capture();
    EXPECT_EQ(Shell("stty -g < " + Display("#{pane_tty}")), ReadFile(dir_ / "before"));
    EXPECT_EQ(Display("#{cursor_flag}"), "1");
    Literal("echo HELLO_$((6*7))");
    Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return Capture().find("\nHELLO_42") != std::string::npos; }))
        << Capture();
    Literal("exit 7");
    Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return KeyLine().find("OUTSIDE=7") != std::string::npos; }))
        << Capture();
    ExpectRawWhileRunning();
    auto rows = Lines(), old_rows = Lines();
    {
        std::stringstream s(before_shell);
        old_rows.clear();
        for (std::string line; std::getline(s, line);)
            old_rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), old_rows.size());
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        EXPECT_EQ(rows[r], old_rows[r]) << "row " << r;
    EXPECT_EQ(Capture().find("HELLO_42"), std::string::npos);
    Keys("Escape");
    ExpectRestored("0");
}

// A shell that cannot be started is reported on the key line; the demo goes on.
TEST_F(TmuxEnd, AnOutsideProgramThatCannotStartLeavesTheProgramRunning) {
    Start("stty -g > before\nKVX_DEMO_SHELL=/nonexistent/shell sh -c 'exec " + demo_ +
          "' 2> stderr\necho $? > status\nstty -g > after\necho done > done");
    Literal("$");
    ASSERT_TRUE(WaitFor([&] { return KeyLine().find("NOT STARTED") != std::string::npos; }))
        << Capture();
    EXPECT_NE(KeyLine().find("/nonexistent/shell"), std::string::npos) << KeyLine();
    ExpectRawWhileRunning();
    Keys("Escape");
    ExpectRestored("0");
}

// Stopped from outside (SIGTSTP), the demo gives the terminal back; continued with the
// shell's fg it takes it again and draws the whole screen.
TEST_F(Tmux, SigtstpGivesTheTerminalBackAndSigcontRedrawsIt) {
    if (Shell("command -v bash").empty()) GTEST_SKIP() << "bash is not installed";
    Tmux_("new-session -d -x 80 -y 25 -s demo 'PS1=kvx-prompt: bash --norc --noprofile -i'");
    ASSERT_TRUE(WaitFor([&] { return Capture().find("kvx-prompt:") != std::string::npos; }))
        << Capture();
    std::ofstream(dir_ / "demo.sh") << "echo $$ > pid\nexec " << demo_ << "\n";
    Literal("cd " + dir_.string() + " && stty -g > before && sh demo.sh");
    Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return Capture().find("RETURN:") != std::string::npos; }))
        << Capture();
    const std::string shown = Capture();
    const std::string raw = Shell("stty -g < " + Display("#{pane_tty}"));
    EXPECT_NE(raw, ReadFile(dir_ / "before"));
    std::string pid = ReadFile(dir_ / "pid");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), SIGTSTP), 0);
    ASSERT_TRUE(WaitFor([&] { return Capture().find("Stopped") != std::string::npos; }))
        << Capture();
    EXPECT_EQ(Display("#{alternate_on}"), "0");
    EXPECT_EQ(Display("#{cursor_flag}"), "1");
    // (The shell now has the terminal in its own line-editing mode.)
    EXPECT_NE(Shell("stty -g < " + Display("#{pane_tty}")), raw);
    Literal("fg");
    Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return Capture() == shown; })) << Capture();
    EXPECT_EQ(Display("#{alternate_on}"), "1");
    EXPECT_EQ(Shell("stty -g < " + Display("#{pane_tty}")), raw);
    // Keys still arrive, and the end gives the user's mode back.
    Keys("Up");
    EXPECT_TRUE(WaitFor([&] { return Capture().find("SCAN=003A") != std::string::npos; }));
    Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return Display("#{alternate_on}") == "0"; })) << Capture();
    // (A stopped job lets the shell go on with its command line: read the mode only now.)
    Literal("stty -g > after; echo done > done");
    Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "done"); })) << Capture();
    EXPECT_EQ(ReadFile(dir_ / "before"), ReadFile(dir_ / "after"));
}

// Without a terminal the platform runs the demo headless, typing the keys of KVX_KEYS.
TEST(KitdemoHeadless, ExitStatusFollowsHowTheRunEnds) {
    const std::string demo = std::string(KVX_BIN_DIR) + "/bench/kitdemo";
    auto status = [&](const std::string& keys) {
        const std::string cmd =
            "KVX_FRONTEND=headless KVX_KEYS='" + keys + "' " + demo + " </dev/null >/dev/null 2>&1";
        const int r = std::system(cmd.c_str());
        return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    };
    EXPECT_EQ(status("{RET}{RET}{F1}x{ESC}{ESC}{ESC}"), 0);
    EXPECT_EQ(status("{RET}!"), 1); // general error stop
    EXPECT_EQ(status("{RET}"), 2);  // the keys ran out while the demo waited
}

} // namespace
