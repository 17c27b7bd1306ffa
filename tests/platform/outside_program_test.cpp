// Outside programs: started from an argument vector with the terminal handed over and taken
// back, their exit status returned, and a program that cannot start reported, not fatal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/outside_program.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// Records what the machine asks of it; may refuse to hand the terminal over.
class RecordingFrontEnd : public HeadlessFrontEnd {
  public:
    // The log is borrowed, so the string has to outlive the Machine that owns this front end; the
    // tests declare it first for that reason.
    explicit RecordingFrontEnd(std::string* log, bool can_release = true)
        : log_(log), can_release_(can_release) {}
    bool ReleaseTerminal(std::string& why) override {
        *log_ += "release ";
        // Filled on refusal alone; the run is expected to pass this text on unchanged in its own
        // why.
        if (!can_release_) why = "no terminal here";
        return can_release_;
    }
    void TakeTerminal(Machine&) override { *log_ += "take "; }

  private:
    std::string* log_;
    bool can_release_;
};

class OutsideProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/kvx_outside_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A file that is missing reads as an empty string, the same as an empty file.
    std::string Read(const std::string& name) {
        std::ifstream f(dir_ / name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(OutsideProgram, StatusComesBackAndTheTerminalIsHandedOverAndTakenBack) {
    const std::string sh = "/bin/sh";
    struct Case {
        std::vector<std::string> argv;
        bool started;
        // A program ended by a signal gives 128 plus the signal number, as shells do: SIGTERM is
        // 15, so 143.
        int status;
        // A program that fails to start still logs both calls, since the terminal was already
        // handed over and must come back. An empty vector or empty name is refused before that, so
        // nothing is logged.
        std::string log;
    } cases[] = {
        {{sh, "-c", "exit 0"}, true, 0, "release take "},
        {{sh, "-c", "exit 7"}, true, 7, "release take "},
        {{"sh", "-c", "exit 3"}, true, 3, "release take "}, // looked up in PATH
        {{sh, "-c", "kill -TERM $$"}, true, 128 + SIGTERM, "release take "},
        {{"/nonexistent/program"}, false, 0, "release take "},
        {{"no-such-program-kvx"}, false, 0, "release take "},
        {{}, false, 0, ""},
        {{""}, false, 0, ""},
    };
    for (const auto& c : cases) {
        std::string log;
        Machine m(std::make_unique<RecordingFrontEnd>(&log));
        const OutsideRun run = RunOutsideProgram(m, c.argv);
        // back() is undefined on an empty vector, and one case has no arguments.
        const std::string name = c.argv.empty() ? "(none)" : c.argv.back();
        EXPECT_EQ(run.started, c.started) << name;
        if (c.started) {
            EXPECT_EQ(run.status, c.status) << name;
        } else {
            EXPECT_FALSE(run.why.empty()) << name;
        }
        EXPECT_EQ(log, c.log) << name;
    }
}

TEST_F(OutsideProgram, ArgumentsArePassedAsTheyAreNotReadAsShellSyntax) {
    const std::string odd = "a; touch pwned $(touch pwned2) `touch pwned3` \"q\" 'r' * \\ |x";
    Machine m;
    const auto out = (dir_ / "out").string();
    // The word after the script becomes $0, so odd arrives as $1 and out as $2. printf %s adds no
    // newline, which lets the file be compared byte for byte.
    const OutsideRun run =
        RunOutsideProgram(m, {"/bin/sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", odd, out});
    ASSERT_TRUE(run.started) << run.why;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Read("out"), odd);
    for (const char* f : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(fs::exists(fs::current_path() / f)) << f;
}

TEST_F(OutsideProgram, AFrontEndWithoutATerminalRunsNothing) {
    std::string log;
    Machine m(std::make_unique<RecordingFrontEnd>(&log, false));
    const auto marker = (dir_ / "ran").string();
    const OutsideRun run = RunOutsideProgram(m, {"/bin/sh", "-c", "touch \"$1\"", "sh", marker});
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.why, "no terminal here");
    // No take follows a refused release, because the terminal never left the front end.
    EXPECT_EQ(log, "release ");
    EXPECT_FALSE(fs::exists(marker));
}

// An interrupt meant for the outside program does not end the caller.
TEST_F(OutsideProgram, AnInterruptWhileItRunsGoesToItAlone) {
    Machine m;
    // $PPID is the shell's parent. If the signal took its default action there, the test process
    // would die before reaching the checks.
    const OutsideRun run = RunOutsideProgram(m, {"/bin/sh", "-c", "kill -INT $PPID; exit 5"});
    ASSERT_TRUE(run.started) << run.why;
    EXPECT_EQ(run.status, 5);
    // Still here, and SIGINT is ours again afterwards.
    struct sigaction now;
    // A null new action makes this call read the current handling without changing it.
    sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_IGN);
}

} // namespace
} // namespace kvx
