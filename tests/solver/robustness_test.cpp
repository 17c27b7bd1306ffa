// Damaged analysis data files never crash the solver: every run ends with one of its exit
// statuses, with the listing and all files closed.
#include <gtest/gtest.h>

#include <random>

#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

class DamagedInput : public test::TempDirTest {};

TEST_F(DamagedInput, EveryRunEndsWithAStatusAndClosedFiles) {
    CopyForm();
    std::string base = test::CantileverCdt();
    base.replace(base.find("2,1,1,1,0,0"), 11, "2,1,1,1,1,0");
    // The matched text is 14 characters with its newline, so the new record goes in right behind
    // that line. The + 1 in the next replace keeps the newline that ends the line before.
    base.replace(base.find("1,1,2,1,1,0,0\n") + 14, 0, "2,0,1000,0,0,0,0\n");
    base.replace(base.find("\n1,0,0\n") + 1, 6, "2,1,0\n");
    base += "CASE 2                   \n1,1,1,1,1\n1,-2,0,0,5,0,0,0\n2,0,.001,0,0,0,0\n"
            "1,0,22,-77,0\n1,0,15\n1,0,10,10,1,1,1,1\nCOMB\n2\n1,1.5\n2,-1\n";
    {
        // The undamaged text has to run to the end first; otherwise a failed run below would say
        // nothing about the damage.
        WriteCrLf("FRAME.CDT", base);
        SolverState s;
        test::RunResult r;
        test::RunSolver(s, r, "FRAME.CDT");
        ASSERT_EQ(r.status, kRunDone) << (r.io.error_stops.empty() ? "" : r.io.error_stops[0])
                                      << (r.io.fatal_codes.empty() ? 0 : r.io.fatal_codes[0]);
    }
    // The fixed seed gives the same sequence of damaged texts on every run, so a failure can be
    // repeated.
    std::mt19937 rng(20261221);
    // The newline and the blank are included so that an edit can also split or join records and
    // fields, not just change digits.
    const std::string alphabet = "0123456789,-.E\n ";
    int done = 0, failed = 0;
    for (int i = 0; i < 300; ++i) {
        std::string text = base;
        // One to three edits per text, each applied to the result of the one before.
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 4) {
            case 0:
                text[at] = alphabet[rng() % alphabet.size()];
                break;
            case 1:
                text.erase(at, 1);
                break;
            case 2:
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                break;
            default:
                // Cuts off the rest of the text, like a file that ends in the middle of a record.
                text.resize(at);
                break;
            }
        }
        WriteCrLf("FRAME.CDT", text);
        // State and result are new for each text, so nothing left by a stopped run reaches the
        // next one.
        SolverState s;
        test::RunResult r;
        test::RunSolver(s, r, "FRAME.CDT");
        ASSERT_TRUE(r.status == kRunDone || r.status == kRunFailed) << text;
        // The files must be closed after a failed run as well as after a completed one.
        EXPECT_FALSE(s.rst.IsOpen());
        EXPECT_EQ(s.cdt, nullptr);
        if (r.status == kRunFailed) {
            ++failed;
            // Exactly one way of stopping was taken.
            EXPECT_EQ(r.io.fatal_codes.size() + r.io.error_stops.size(), 1u) << text;
        } else {
            ++done;
        }
    }
    // Both outcomes must occur, or the loop would have tested only one of the two ways a run can
    // end.
    EXPECT_GT(done, 0);
    EXPECT_GT(failed, 0);
}

} // namespace
} // namespace kvx::solver
