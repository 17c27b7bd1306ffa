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
