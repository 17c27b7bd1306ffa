// The program KORVEX on the window kit, driven through the headless front end: keys in,
// screen, files and exit status out.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/headless_front_end.h"
#include "platform/key_script.h"
#include "platform/program.h"
#include "solver/kit_solver_io.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

class Korvex : public test::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        CopyForm();
    }
    // Runs the program with keys; at the first wait the script cannot serve, the screen is
    // kept and the keys of more are typed.
    int Run(const std::string& keys, const std::string& more = "") {
        auto fe = std::make_unique<HeadlessFrontEnd>(keys);
        HeadlessFrontEnd* raw = fe.get();
        bool seen = false;
        raw->SetOnWait([this, raw, more, seen](Machine& m) mutable {
            if (seen) return;
            seen = true;
            screen_ = ScreenDump(m.text());
            if (!more.empty()) raw->AddKeys(more);
        });
        return KorvexProgram(std::move(fe));
    }
    std::string screen_;
};

TEST_F(Korvex, SolvesTheFileChosenInTheSelector) {
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    WriteCrLf("DRIVE", "\"\",\"R\"\n");
    EXPECT_EQ(Run("{RET}"), 0);
    EXPECT_EQ(ReadBytes("DRIVE"), "\"\",\"R\"\r\n");
    ASSERT_TRUE(fs::exists("FRAME.RST"));
    EXPECT_EQ(fs::file_size("FRAME.DSP"), 2u * 1200);
    const std::string dsp = ReadBytes("FRAME.DSP");
    EXPECT_NEAR(test::ResultSlot(dsp, kDisplacementRecords, 2, 2, 1), -10.0 * 64 / (3 * 2050.0),
                1e-6);
}

TEST_F(Korvex, NormalEndLeavesTheFullScreenWindowAndSwitchesTheKeyLineOn) {
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    // The machine outlives the run: the key line is switched on by the exit list.
    Machine machine(std::make_unique<HeadlessFrontEnd>("{RET}"));
    std::string at_end;
    int status = -1;
    const int rc = RunProgram(machine, [&](Machine& m) {
        m.SetTimeOfDay([] { return std::string("09:30:00"); });
        status = KorvexMain(m);
        at_end = ScreenDump(m.text());
    });
    const bool keys_on = machine.function_key_line();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(keys_on);
    EXPECT_NE(at_end.find("PATH ="), std::string::npos) << at_end;
    EXPECT_NE(at_end.find("FILE =  FRAME.CDT"), std::string::npos);
    // The progress window is closed: its lines are gone from the screen.
    EXPECT_EQ(at_end.find("LOAD "), std::string::npos) << at_end;
}

TEST_F(Korvex, FatalErrorWindowWaitsForAKeyAndTheRunFails) {
    std::string text = test::CantileverCdt();
    text.replace(text.find("2,1,1,1,0,0"), 11, "2,1,1,1,0,21");
    WriteCrLf("FRAME.CDT", text);
    EXPECT_EQ(Run("{RET}", "x"), 1);
    // The screen while the error window waited: the run's file, the error code.
    EXPECT_NE(screen_.find("FILE =  FRAME.CDT"), std::string::npos) << screen_;
    EXPECT_NE(screen_.find(Cp932ToUtf8("** エラ－  106 **")), std::string::npos) << screen_;
    EXPECT_NE(screen_.find("Hit any key to end"), std::string::npos);
    const auto lines = test::CrLfLines(ReadBytes("FRAME.RST"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "** エラ－  106 **");
}

TEST_F(Korvex, FatalErrorWithoutAKeyToComeStillWritesTheErrorLine) {
    std::string text = test::CantileverCdt();
    text.replace(text.find("2,1,1,1,0,0"), 11, "0,1,1,1,0,0");
    WriteCrLf("FRAME.CDT", text);
    EXPECT_NE(Run("{RET}"), 0);
    const auto lines = test::CrLfLines(ReadBytes("FRAME.RST"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "** エラ－  101 **");
}

// A fatal error's closing line says what its code means, and for a load the load case and
// the record it stopped at.
TEST_F(Korvex, AFatalErrorSaysWhatItsCodeMeansAndWhere) {
    struct Case {
        const char* what;
        std::string from, to;
        std::string said; // after "korvex: "
    };
    // A second load case: a uniform load on member 1.
    std::string two_cases = test::CantileverCdt() + "BEAM LOAD\n0,0,1,0,0\n1,0,1,10,0\n";
    two_cases.replace(two_cases.find("\n1,0,0\n"), 7, "\n2,0,0\n");
    const Case cases[] = {
        {"member load on a member that is not there", "1,0,1,10,0", "3,0,1,10,0",
         "fatal error 502, a member load naming no member (load case 2, record at FRAME.CDT "
         "line 14: \"3,0,1,10,0\")"},
        {"no support", "1,0,0,0,111111,0", "1,0,0,0,0,0",
         "fatal error 401, a pivot that is not positive: the frame is a mechanism (not enough "
         "supports, or hinges everywhere)"},
    };
    for (const Case& c : cases) {
        std::string cdt = two_cases;
        cdt.replace(cdt.find(c.from), c.from.size(), c.to);
        WriteCrLf("FRAME.CDT", cdt);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run("{RET}x"), 1) << c.what;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string(program_invocation_short_name) + ": " + c.said +
                      "; the listing FRAME.RST in " + fs::current_path().string() +
                      " ends with it\n")
            << c.what;
    }
}

TEST_F(Korvex, MissingDataFileIsTheGeneralErrorStop) {
    // The selector is left with ESC: nothing is solved, a stop status and why, and with no
    // analysis data file there, what makes one.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run("{ESC}"), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string(program_invocation_short_name) +
                  ": no analysis data file chosen; nothing was solved (no .CDT here: krvxrnm "
                  "makes one from a model file .KMD)\n");
    EXPECT_FALSE(fs::exists("DRIVE"));
    // A truncated file: the general error stop, status 1.
    WriteCrLf("FRAME.CDT", "CANTILEVER\n2,1,1\n");
    EXPECT_EQ(Run("{RET}"), 1);
}

} // namespace
} // namespace kvx::solver
