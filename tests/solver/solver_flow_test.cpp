// Whole runs of the solver with the headless front end: listing, progress window, files,
// fatal errors, truncated input and the abort key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/thread_placement.h"
#include "solver/file_helpers.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;
using test::RunResult;

class SolverRun : public test::SolverRunTest {
  protected:
    // Runs on "FRAME.CDT" holding text.
    void Run(const std::string& text, long free_memory = 0) {
        WriteCrLf("FRAME.CDT", text);
        RunOn("FRAME.CDT", free_memory);
    }
    // The run ended through the fatal error window with code: the error line closes the
    // listing and every file is closed.
    void ExpectFatal(int code) {
        EXPECT_EQ(r_.status, kRunFailed);
        ASSERT_EQ(r_.io.fatal_codes, std::vector<int>{code});
        ASSERT_GE(r_.lines.size(), 2u);
        EXPECT_EQ(r_.lines[r_.lines.size() - 2], "");
        EXPECT_EQ(r_.lines.back(), "** エラ－ " + FormatPicture("####", {double(code)}) + " **");
        EXPECT_FALSE(state_->rst.IsOpen());
        EXPECT_EQ(state_->cdt, nullptr);
        EXPECT_TRUE(r_.io.error_stops.empty());
    }
};

// Replaces line n (1-based) of a text of LF lines.
std::string WithLine(const std::string& text, int n, const std::string& line) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t e = text.find('\n', pos);
        lines.push_back(text.substr(pos, e - pos));
        pos = e + 1;
    }
    lines.at(n - 1) = line;
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

TEST_F(SolverRun, SmallModelGivesTitleBlockStructureTablesAndProgressLines) {
    WriteCrLf("DRIVE", "\"old\",\"KEEP\"\n");
    Run(test::CantileverCdt());
    ASSERT_EQ(r_.status, kRunDone) << (r_.io.error_stops.empty() ? "" : r_.io.error_stops[0]);
    // Title block: no leading form feed; frame name and the six counts.
    const auto& p1 = r_.pages.at(0);
    ASSERT_GE(p1.size(), 14u);
    EXPECT_EQ(p1[0], "");
    EXPECT_EQ(p1[1], "    FRAME NAME                 : CANTILEVER                    ");
    EXPECT_EQ(p1[3], "    NUMBER OF NODES            :     2");
    EXPECT_EQ(p1[13], "    NUMBER OF INCLINED NODES   :     0");
    EXPECT_EQ(p1.size(), 14u);
    // Node table on its own page: heading block of 6 lines, then one row per node.
    const auto& p2 = r_.pages.at(1);
    ASSERT_EQ(p2.size(), 8u);
    EXPECT_EQ(p2[1], "    NODE DATA");
    EXPECT_EQ(p2[6],
              "        1          0.0000          0.0000          0.0000   1 1 1 1 1 1      0");
    EXPECT_NE(p2[7].find("4.0000"), std::string::npos);
    // Materials, sections, members each on a new page; no support or inclined tables.
    EXPECT_EQ(r_.pages.at(2)[1], "    MATERIAL DATA");
    EXPECT_EQ(r_.pages.at(3)[1], "    SECTION DATA");
    EXPECT_EQ(r_.pages.at(4)[1], "    MEMBER DATA");
    EXPECT_NE(r_.pages.at(4)[6].find("4.0000"), std::string::npos); // member length
    // Load header page, then the case page.
    EXPECT_EQ(r_.pages.at(5)[2], "    LOAD CONTROL DATA");
    EXPECT_EQ(r_.pages.at(5).back(), "    LOAD CASE DATA");
    EXPECT_EQ(r_.pages.at(6)[3], "    LOAD CASE NAME             : TIP LOAD                 ");
    // Progress window.
    EXPECT_NE(r_.io.progress.find("Free Area : (Dimension Size) = 79:( 79)\r"), std::string::npos)
        << r_.io.progress;
    EXPECT_NE(r_.io.progress.find("LOAD  1- SOLVE 12:00:00-12:00:00-12:00:00\r"),
              std::string::npos);
    EXPECT_NE(r_.io.progress.find("OUTPUT 12:00:00-12:00:00-12:00:00"), std::string::npos);
    EXPECT_TRUE(r_.io.progress_closed);
    // Screens, drive settings, files.
    EXPECT_EQ(r_.io.select_dir, "old");
    EXPECT_EQ(r_.io.select_pattern, "*.CDT");
    EXPECT_EQ(r_.io.shown_file, "FRAME.CDT");
    EXPECT_EQ(ReadBytes("DRIVE"), "\"\",\"KEEP\"\r\n");
    EXPECT_EQ(fs::file_size("FRAME.DSP"), 2u * 1200);
    EXPECT_EQ(fs::file_size("FRAME.FRC"), 1u * 2400);
    EXPECT_EQ(fs::file_size("FRAME.RAC"), 1u * 1202);
    // Without combinations the listing ends after the reaction table.
    EXPECT_EQ(r_.pages.back()[1], "    REACTIONS");
    EXPECT_NE(r_.lines.back(), "\f");
}

TEST_F(SolverRun, EveryCountAndRecordCheckStopsWithItsCode) {
    const std::string base = test::CantileverCdt();
    const std::vector<std::pair<std::string, int>> cases = {
        {WithLine(base, 2, "0,1,1,1,0,0"), 101},
        {WithLine(base, 2, "201,1,1,1,0,0"), 101},
        {WithLine(base, 2, "2,0,1,1,0,0"), 102},
        {WithLine(base, 2, "2,11,1,1,0,0"), 102},
        {WithLine(base, 2, "2,1,0,1,0,0"), 103},
        {WithLine(base, 2, "2,1,101,1,0,0"), 103},
        {WithLine(base, 2, "2,1,1,0,0,0"), 104},
        {WithLine(base, 2, "2,1,1,201,0,0"), 104},
        {WithLine(base, 2, "2,1,1,1,-1,0"), 105},
        {WithLine(base, 2, "2,1,1,1,51,0"), 105},
        {WithLine(base, 2, "2,1,1,1,0,21"), 106},
        {WithLine(base, 8, "0,0,0"), 106},
        {WithLine(base, 8, "51,0,0"), 106},
        {WithLine(base, 8, "1,51,0"), 107},
        {WithLine(base, 3, "3,0,0,0,111111,0"), 201},
        {WithLine(base, 3, "0,0,0,0,111111,0"), 201},
        {WithLine(base, 3, "1,0,0,0,111111,3"), 201},
        {WithLine(base, 3, "1,0,0,0,111111,-1"), 201},
        {WithLine(base, 5, "2,2.05E+08,7.9E+07,1.2E-05"), 202},
        {WithLine(base, 6, "0,.01,0,0,2E-05,1E-05,1E-05"), 203},
        {WithLine(base, 7, "2,1,2,1,1,0,0"), 204},
        {WithLine(base, 7, "1,1,3,1,1,0,0"), 204},
        {WithLine(base, 7, "1,1,2,2,1,0,0"), 204},
        {WithLine(base, 7, "1,1,2,1,2,0,0"), 204},
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(code);
        r_ = RunResult{};
        Run(text);
        ExpectFatal(code);
    }
}

// Each record is listed before the next is read: a faulty second node record leaves the
// first node's row in the listing, right above the error line.
TEST_F(SolverRun, FaultyRecordFollowsTheRowsBeforeIt) {
    Run(WithLine(test::CantileverCdt(), 4, "3,4,0,0,0,0"));
    ExpectFatal(201);
    ASSERT_GE(r_.lines.size(), 3u);
    EXPECT_EQ(r_.lines[r_.lines.size() - 3],
              "        1          0.0000          0.0000          0.0000   1 1 1 1 1 1      0");
}

// The two halves of a restraint code are 16-bit integers: a code whose upper half
// (code / 1000, rounded) passes 32767 does not fit and is the overflow stop, never a
// wrapped or undefined digit split.
TEST_F(SolverRun, RestraintCodeBeyondItsHalvesIsTheOverflowStop) {
    for (const char* code : {"4E+07", "1E+30", "-4E+07"}) {
        SCOPED_TRACE(code);
        r_ = RunResult{};
        Run(WithLine(test::CantileverCdt(), 3, std::string("1,0,0,0,") + code + ",0"));
        EXPECT_EQ(r_.status, kRunFailed);
        EXPECT_TRUE(r_.io.fatal_codes.empty());
        ASSERT_EQ(r_.io.error_stops.size(), 1u);
        EXPECT_NE(r_.io.error_stops[0].find("(ERR=6)"), std::string::npos) << r_.io.error_stops[0];
    }
    // The largest valid code still splits into its six digits.
    r_ = RunResult{};
    Run(WithLine(test::CantileverCdt(), 3, "1,0,0,0,111111,0"));
    EXPECT_EQ(r_.status, kRunDone);
}

TEST_F(SolverRun, SupportAndInclinedRecordChecks) {
    // A third, fixed node at (0, 1, 0) gives the inclined record a plane.
    std::string base = WithLine(test::CantileverCdt(), 2, "3,1,1,1,1,1");
    base = WithLine(base, 4, "2,4,0,0,0,0\n3,0,1,0,111111,0");
    auto with = [&](const std::string& support, const std::string& inclined) {
        const std::size_t at = base.find("\n1,0,0\n") + 1;
        return base.substr(0, at) + support + "\n" + inclined + "\n" + base.substr(at);
    };
    Run(with("4,0,1000,0,0,0,0", "2,1,3"));
    ExpectFatal(204);
    r_ = RunResult{};
    Run(with("2,0,1000,0,0,0,0", "2,1,4"));
    ExpectFatal(206);
    r_ = RunResult{};
    Run(with("2,0,1000,0,0,0,0", "0,1,3"));
    ExpectFatal(206);
    // Valid records list their tables, each on its own page.
    r_ = RunResult{};
    Run(with("2,0,1000,0,0,0,0", "2,1,3"));
    ASSERT_EQ(r_.status, kRunDone) << (r_.io.error_stops.empty() ? "" : r_.io.error_stops[0]);
    EXPECT_EQ(r_.pages.at(5)[1], "    ELASTIC SUPPORT DATA");
    EXPECT_EQ(r_.pages.at(6)[1], "    INCLINED NODE DATA");
    EXPECT_EQ(r_.pages.at(6)[5], "        2        1        3");
}

TEST_F(SolverRun, CountErrorLeavesTitleBlockThenErrorLine) {
    Run(WithLine(test::CantileverCdt(), 2, "0,1,1,1,0,0"));
    ExpectFatal(101);
    ASSERT_EQ(r_.lines.size(), 16u); // title block (14), empty line, error line
    EXPECT_EQ(r_.lines.back(), "** エラ－  101 **");
}

TEST_F(SolverRun, TruncatedFileFailsWhereItsEndIsReached) {
    const std::string full = test::CantileverCdt();
    struct Cut {
        int lines;           // lines kept
        std::size_t listing; // listing lines written before the stop
    };
    // Inside the title (no counts), inside the node records, at the load control line,
    // inside the load case section.
    for (const Cut& cut : std::vector<Cut>{{1, 0}, {3, 14 + 1 + 7}, {7, 0}, {10, 0}}) {
        SCOPED_TRACE(cut.lines);
        std::string text;
        std::size_t pos = 0;
        for (int i = 0; i < cut.lines; ++i)
            pos = full.find('\n', pos) + 1;
        r_ = RunResult{};
        Run(full.substr(0, pos));
        EXPECT_EQ(r_.status, kRunFailed);
        ASSERT_EQ(r_.io.error_stops.size(), 1u);
        EXPECT_NE(r_.io.error_stops[0].find("(ERR=62)"), std::string::npos);
        EXPECT_TRUE(r_.io.fatal_codes.empty());
        EXPECT_FALSE(state_->rst.IsOpen());
        if (cut.listing) {
            EXPECT_EQ(r_.lines.size(), cut.listing);
        }
        if (cut.lines >= 7) {
            // The structure tables were written before the stop.
            ASSERT_GE(r_.pages.size(), 5u);
            EXPECT_EQ(r_.pages.at(4)[1], "    MEMBER DATA");
        }
        if (cut.lines == 10) {
            // The case header and the node load heading were written before the stop.
            EXPECT_EQ(r_.pages.back()[3].substr(0, 22), "    LOAD CASE NAME    ");
            EXPECT_EQ(r_.lines.back(), "");
            EXPECT_EQ(
                r_.lines[r_.lines.size() - 2],
                FormatPicture("&", {std::string("        NODE         PX (kN)      PY (kN)      PZ "
                                                "(kN)     MX (kNm)     MY (kNm)     MZ (kNm)")}));
        }
    }
}

TEST_F(SolverRun, ErrorStopOfTheDataFileNamesItsLine) {
    std::string text = test::CantileverCdt();
    text.replace(text.find("2,0,0,-10"), 9, "2,0,O,-10");
    Run(text);
    EXPECT_EQ(r_.status, kRunFailed);
    ASSERT_EQ(r_.io.error_shown.size(), 1u);
    EXPECT_EQ(r_.io.error_shown[0],
              ErrorStopMessage(kErrTypeMismatch) + ": FRAME.CDT line 11: \"2,0,O,-10,0,0,0,0\"");
}

TEST_F(SolverRun, MissingFilesGiveClearErrors) {
    // Missing analysis data file: the general error stop 53, no listing.
    state_ = std::make_unique<SolverState>();
    test::RunSolver(*state_, r_, "NOFILE.CDT");
    EXPECT_EQ(r_.status, kRunFailed);
    ASSERT_EQ(r_.io.error_stops.size(), 1u);
    EXPECT_NE(r_.io.error_stops[0].find("(ERR=53)"), std::string::npos);
    EXPECT_FALSE(fs::exists("NOFILE.RST"));
    // Missing FORM.dat: stops before any screen.
    fs::remove("FORM.dat");
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    r_ = RunResult{};
    state_ = std::make_unique<SolverState>();
    test::RunSolver(*state_, r_, "FRAME.CDT");
    EXPECT_EQ(r_.status, kRunFailed);
    ASSERT_EQ(r_.io.error_stops.size(), 1u);
    EXPECT_NE(r_.io.error_stops[0].find("(ERR=53)"), std::string::npos);
    EXPECT_TRUE(r_.io.main_title.empty());
    EXPECT_FALSE(fs::exists("FRAME.RST"));
}

TEST_F(SolverRun, SelectorLeftWithoutChoiceEndsWithoutRewritingDrive) {
    WriteCrLf("DRIVE", "\"data\",\"X\"\n");
    state_ = std::make_unique<SolverState>();
    r_.io.selected_path = "";
    EXPECT_EQ(SolverMain(*state_, r_.io), kRunStopped);
    EXPECT_NE(r_.io.stop_message.find("no analysis data file"), std::string::npos);
    EXPECT_EQ(ReadBytes("DRIVE"), "\"data\",\"X\"\r\n");
}

TEST_F(SolverRun, DataDirectoryAndCaseInsensitiveMap) {
    fs::create_directory("work");
    WriteCrLf("work/frame.cdt", test::CantileverCdt());
    // The map gives internal node 1 user number 7 and internal node 2 user number 3.
    WriteCrLf("work/FRAME.RNM", "7,1\n3,2\n");
    state_ = std::make_unique<SolverState>();
    // A map with user numbers above NN is the index error; use NN-compatible numbers.
    WriteCrLf("work/FRAME.RNM", "2,1\n1,2\n");
    test::RunSolver(*state_, r_, "work/frame.cdt");
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_EQ(r_.io.shown_dir, "work");
    EXPECT_EQ(ReadBytes("DRIVE"), "\"work\",\"\"\r\n");
    EXPECT_TRUE(fs::exists("work/frame.RST"));
    // Node rows show user numbers from the map.
    EXPECT_EQ(r_.pages.at(1)[6].substr(0, 9), "        2");
    EXPECT_EQ(r_.pages.at(1)[7].substr(0, 9), "        1");
}

// Five identical load cases.
std::string FiveCases() {
    std::string text = WithLine(test::CantileverCdt(), 8, "5,0,0");
    const std::string section = "TIP LOAD                 \n1,0,0,0,0\n2,0,0,-10,0,0,0,0\n";
    for (int c = 2; c <= 5; ++c)
        text += section;
    return text;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

class KeyC : public SolverRun, public ::testing::WithParamInterface<char> {};

TEST_P(KeyC, BeforeCaseFourStopsTheRun) {
    WriteCrLf("FRAME.CDT", FiveCases());
    state_ = std::make_unique<SolverState>();
    // A "C" (or "c") that is waiting when case 4 is about to start: three case lines are
    // complete.
    const char key = GetParam();
    r_.io.on_progress = [key](HeadlessSolverIo& io) {
        if (Count(io.progress, "LOAD ") == 3 && io.progress.ends_with("\r")) io.keys.push_back(key);
    };
    test::RunSolver(*state_, r_, "FRAME.CDT");
    EXPECT_EQ(r_.status, kRunStopped);
    EXPECT_EQ(Count(r_.io.progress, "LOAD "), 3);
    EXPECT_EQ(r_.io.progress.find("OUTPUT"), std::string::npos);
    EXPECT_TRUE(r_.io.fatal_codes.empty());
    EXPECT_FALSE(state_->rst.IsOpen());
    EXPECT_EQ(r_.lines.back().find("エラ"), std::string::npos);
    // Cases 1-3 stored, 4 and 5 zero: tip deflection -P L^3 / (3 E I).
    const std::string dsp = ReadBytes("FRAME.DSP");
    const double tip = -10.0 * 64.0 / (3.0 * 2.05e8 * 1e-5);
    for (int c = 1; c <= 3; ++c)
        EXPECT_NEAR(test::ResultSlot(dsp, kDisplacementRecords, 2, 2, c), tip, 1e-6);
    for (int c = 4; c <= 50; ++c)
        EXPECT_EQ(test::ResultSlot(dsp, kDisplacementRecords, 2, 2, c), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EitherCase, KeyC, ::testing::Values('C', 'c'));

TEST_F(SolverRun, KeyBInABackSubstitutionStopsTheRunOtherKeysDoNot) {
    WriteCrLf("FRAME.CDT", FiveCases());
    state_ = std::make_unique<SolverState>();
    // "x" waits at the start of case 2 (taken by the C test), "B" during the solve of case 2.
    r_.io.on_progress = [](HeadlessSolverIo& io) {
        if (io.progress.ends_with("LOAD  2")) io.keys.push_back('x');
        if (Count(io.progress, "- SOLVE") == 2 && io.progress.ends_with("- SOLVE 12:00:00"))
            io.keys.push_back('B');
    };
    test::RunSolver(*state_, r_, "FRAME.CDT");
    EXPECT_EQ(r_.status, kRunStopped);
    EXPECT_EQ(Count(r_.io.progress, "LOAD "), 2);
    const std::string dsp = ReadBytes("FRAME.DSP");
    EXPECT_NE(test::ResultSlot(dsp, kDisplacementRecords, 2, 2, 1), 0.0f);
    EXPECT_EQ(test::ResultSlot(dsp, kDisplacementRecords, 2, 2, 2), 0.0f); // case 2 not stored
}

// Five load cases of one to five tip loads each, so that each leaves the page at a line of
// its own.
std::string FiveCasesOfTheirOwnLength() {
    std::string text = WithLine(test::CantileverCdt(), 8, "5,0,0");
    text.resize(text.rfind("TIP LOAD"));
    for (int c = 1; c <= 5; ++c) {
        text += "TIP LOAD                 \n" + std::to_string(c) + ",0,0,0,0\n";
        for (int r = 1; r <= c; ++r)
            text += "2,0,0,-10,0,0,0,0\n";
    }
    return text;
}

// While a case is solved the next is read: a stop leaves the listing as it stood before the
// next case, as when the cases are read in turn.
TEST_F(SolverRun, AStopLeavesTheListingAsItStoodBeforeTheNextCase) {
    Run(FiveCasesOfTheirOwnLength());
    ASSERT_EQ(r_.status, kRunDone);
    const std::string full = r_.listing;
    struct Stop {
        const char* what;
        std::function<void(HeadlessSolverIo&)> key;
        int cases_listed;
    };
    const Stop stops[] = {
        {"C before case 4",
         [](HeadlessSolverIo& io) {
             if (Count(io.progress, "LOAD ") == 3 && io.progress.ends_with("\r"))
                 io.keys.push_back('C');
         },
         3},
        {"B in the solve of case 2",
         [](HeadlessSolverIo& io) {
             if (io.progress.ends_with("LOAD  2")) io.keys.push_back('x');
             if (Count(io.progress, "- SOLVE") == 2 && io.progress.ends_with("- SOLVE 12:00:00"))
                 io.keys.push_back('B');
         },
         2},
        {"C before case 1", [](HeadlessSolverIo& io) { io.keys.push_back('C'); }, 0},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        // On one thread nothing is read before it is taken: the listing and its page count
        // as a stop must leave them.
        int lines_left = 0;
        {
            const test::OneThread one_thread;
            r_ = RunResult{};
            r_.io.on_progress = stop.key;
            RunOn("FRAME.CDT");
            ASSERT_EQ(r_.status, kRunStopped);
            lines_left = state_->lines_left;
        }
        const std::string one_thread_listing = r_.listing;
        r_ = RunResult{};
        r_.io.on_progress = stop.key;
        RunOn("FRAME.CDT");
        ASSERT_EQ(r_.status, kRunStopped);
        const std::string& cut = r_.listing;
        EXPECT_EQ(cut, one_thread_listing);
        EXPECT_EQ(state_->lines_left, lines_left);
        ASSERT_LT(cut.size(), full.size());
        EXPECT_EQ(full.substr(0, cut.size()), cut);
        EXPECT_EQ(Count(cut, "TIP LOAD"), stop.cases_listed);
        // What the stopped run lacks begins with the next case's page.
        EXPECT_EQ(full.substr(cut.size(), 3), "\f\r\n");
    }
}

// The threads of this process now.
int ThreadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    return -1;
}

// Three cases of 1000 rows: the next case is read ahead, and the listing is printed in
// pieces, on helper threads unless the run is asked for one thread.
TEST_F(SolverRun, OneThreadRunsStartNoHelperAndListTheSame) {
    std::string text = WithLine(test::CantileverCdt(), 8, "3,0,0");
    text.resize(text.rfind("TIP LOAD"));
    for (int c = 1; c <= 3; ++c) {
        text += "TIP LOADS                \n1000,0,0,0,0\n";
        for (int r = 1; r <= 1000; ++r)
            text += "2,0,0," + std::to_string(-r) + ",0,0,0,0\n";
    }
    int most = 0;
    const auto count = [&most](HeadlessSolverIo&) { most = std::max(most, ThreadCount()); };
    std::string one_thread_listing;
    {
        const test::OneThread one_thread;
        r_.io.on_progress = count;
        Run(text);
        ASSERT_EQ(r_.status, kRunDone);
        EXPECT_EQ(most, 1);
        one_thread_listing = r_.listing;
    }
    if (UsableCpuCount() < 2 || !HelperThreadsAllowed()) GTEST_SKIP() << "one thread";
    most = 0;
    r_ = RunResult{};
    r_.io.on_progress = count;
    Run(text);
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_GT(most, 1);
    EXPECT_EQ(r_.listing, one_thread_listing);
}

// An error in reading a case, read while the case before was solved, comes when the case
// is taken: after its LOAD line, with its lines listed up to the bad one.
TEST_F(SolverRun, AnErrorInACaseReadAheadComesWhenTheCaseIsTaken) {
    const std::string good = "TIP LOAD                 \n1,0,0,0,0\n2,0,0,-10,0,0,0,0\n";
    struct Bad {
        const char* row;
        int fatal_code; // 0: the general error stop
    };
    for (const Bad& bad : {Bad{"9,0,0,-10,0,0,0,0", kFatalNodeLoad}, Bad{"2,0,O,-10,0,0,0,0", 0}}) {
        SCOPED_TRACE(bad.row);
        r_ = RunResult{};
        Run(WithLine(test::CantileverCdt(), 8, "5,0,0") + good + good +
            "BAD CASE                 \n2,0,0,0,0\n2,0,0,-5,0,0,0,0\n" + bad.row + "\n" + good);
        EXPECT_EQ(r_.status, kRunFailed);
        EXPECT_EQ(Count(r_.io.progress, "LOAD "), 4);
        EXPECT_EQ(r_.io.progress.find("- SOLVE", r_.io.progress.rfind("LOAD  4")),
                  std::string::npos);
        if (bad.fatal_code != 0) {
            ExpectFatal(bad.fatal_code);
        } else {
            EXPECT_TRUE(r_.io.fatal_codes.empty());
            ASSERT_EQ(r_.io.error_shown.size(), 1u);
            EXPECT_EQ(r_.io.error_shown[0], ErrorStopMessage(kErrTypeMismatch) +
                                                ": FRAME.CDT line 21: \"" + bad.row + "\"");
        }
        // Case 4 is listed up to its good row; nothing of case 5.
        EXPECT_EQ(Count(r_.listing, "BAD CASE"), 1);
        EXPECT_EQ(Count(r_.listing, "TIP LOAD"), 3);
        EXPECT_NE(r_.listing.find("-5."), std::string::npos);
    }
}

TEST_F(SolverRun, ProgressWindowIsClearedBeforeCaseTen) {
    std::string text = WithLine(test::CantileverCdt(), 8, "11,0,0");
    const std::string section = "TIP LOAD                 \n1,0,0,0,0\n2,0,0,-10,0,0,0,0\n";
    for (int c = 2; c <= 11; ++c)
        text += section;
    Run(text);
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_EQ(r_.io.progress_clears, 1);
    EXPECT_NE(r_.io.progress.find("\r[CLS]LOAD  10- SOLVE "), std::string::npos);
    // The same state runs a second time in the same process.
    r_ = RunResult{};
    test::RunSolver(*state_, r_, "FRAME.CDT");
    EXPECT_EQ(r_.status, kRunDone);
}

TEST_F(SolverRun, CombinationTermsBeyondTheLoadCasesStopTheRun) {
    const std::string base = WithLine(test::CantileverCdt(), 8, "1,1,0");
    // More terms than load cases: stops while reading the combination.
    Run(base + "C1\n2\n1,1\n1,1\n");
    EXPECT_EQ(r_.status, kRunFailed);
    ASSERT_EQ(r_.io.error_stops.size(), 1u);
    EXPECT_NE(r_.io.error_stops[0].find("(ERR=9)"), std::string::npos);
    // A term naming case 2 of 1 (or case 0): the fatal error 107 after its line is listed.
    for (const char* term : {"2,1", "0,1", "-1,1"}) {
        r_ = RunResult{};
        Run(base + "C1\n1\n" + term + "\n");
        EXPECT_EQ(r_.status, kRunFailed);
        EXPECT_TRUE(r_.io.error_stops.empty());
        EXPECT_EQ(r_.io.fatal_codes, std::vector<int>{107}) << term;
        ASSERT_FALSE(r_.lines.empty());
        EXPECT_EQ(r_.lines.back(), "** エラ－  107 **");
    }
    bool definition = false;
    for (const auto& l : r_.lines)
        definition |= l.rfind("    組合せ荷重番号", 0) == 0;
    EXPECT_TRUE(definition);
    // Zero terms list zeros and end with two form feeds.
    r_ = RunResult{};
    Run(base + "EMPTY\n0\n");
    EXPECT_EQ(r_.status, kRunDone);
    EXPECT_EQ(r_.lines.back(), "\f");
}

TEST_F(SolverRun, InfluenceLineModeRunsOnePositionPerNode) {
    Run(WithLine(test::CantileverCdt(), 8, "1,0,1"));
    EXPECT_EQ(r_.status, kRunDone);
    EXPECT_TRUE(r_.io.error_stops.empty());
    // The load header shows the flag alone, and the listing ends there.
    EXPECT_EQ(r_.lines.back(), "    1");
    // Two nodes: two blocks of six displacements for each node.
    EXPECT_EQ(fs::file_size("FRAME.IND"), 4u * 6 * 2 * 2);
    EXPECT_FALSE(state_->rst.IsOpen());
}

TEST_F(SolverRun, BundledSampleModelRuns) {
    std::filesystem::copy_file(
        std::filesystem::path(KVX_SOURCE_DIR) / "data" / "samples" / "PORTAL.CDT", "PORTAL.CDT");
    state_ = std::make_unique<SolverState>();
    test::RunSolver(*state_, r_, "PORTAL.CDT");
    EXPECT_EQ(r_.status, kRunDone) << (r_.io.error_stops.empty() ? "" : r_.io.error_stops[0]);
    EXPECT_EQ(r_.lines.back(), "\f");
}

TEST_F(SolverRun, StoreSizeIsBoundedByTheFullTriangleAnd32767) {
    // 2 nodes: full triangle 3 * 2 * 13 = 78 -> 79.
    Run(test::CantileverCdt(), 8 * 55000);
    EXPECT_NE(r_.io.progress.find("= 79:( 79)"), std::string::npos);
    // 60 nodes: F = 3 * 60 * 361 = 64980; 52000 shown, then cut to 32767.
    state_ = std::make_unique<SolverState>();
    state_->nn = 60;
    state_->free_memory = 8 * 55000;
    SizeProfileStore(*state_, r_.io);
    EXPECT_NE(r_.io.progress.find("Free Area : (Dimension Size) = 52000:( 32767)\r"),
              std::string::npos);
    EXPECT_EQ(state_->stiffness.capacity, 32767);
    EXPECT_EQ(state_->stiffness.store.hi(), 32767);
}

// The lowest and highest record numbers and counts outside their ranges stop as those past
// the other end do; a count of combinations below 0 is no count.
TEST_F(SolverRun, RecordsAndCountsJustOutsideTheirRangesStopWithTheirCodes) {
    const std::string base = test::CantileverCdt();
    // With one elastic support record after the member record.
    const std::string spring =
        WithLine(WithLine(base, 2, "2,1,1,1,1,0"), 7, "1,1,2,1,1,0,0\n0,0,1000,0,0,0,0");
    const std::vector<std::pair<std::string, int>> cases = {
        {WithLine(base, 5, "0,2.05E+08,7.9E+07,1.2E-05"), 202},
        {WithLine(base, 6, "2,.01,0,0,2E-05,1E-05,1E-05"), 203},
        {spring, 204},
        {WithLine(base, 8, "1,-1,0"), 107},
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(code);
        r_ = RunResult{};
        Run(text);
        ExpectFatal(code);
    }
}

// A node load naming no node stops before its row is listed: the error line follows the
// node load headings.
TEST_F(SolverRun, NodeLoadNamingNoNodeIsNotListed) {
    for (const char* row : {"0,0,0,-10,0,0,0,0", "3,0,0,-10,0,0,0,0", "2,-3,0,-10,0,0,0,0"}) {
        SCOPED_TRACE(row);
        r_ = RunResult{};
        Run(WithLine(test::CantileverCdt(), 11, row));
        ExpectFatal(kFatalNodeLoad);
        ASSERT_GE(r_.lines.size(), 4u);
        EXPECT_EQ(r_.lines[r_.lines.size() - 3], "");
        EXPECT_EQ(
            r_.lines[r_.lines.size() - 4],
            FormatPicture("&", {std::string("        NODE         PX (kN)      PY (kN)      PZ "
                                            "(kN)     MX (kNm)     MY (kNm)     MZ (kNm)")}));
    }
}

// A store of exactly the full triangle is taken one above it, as a larger one is; one
// short of it stays as it is.
TEST_F(SolverRun, StoreOfTheFullTriangleExactlyIsOneAboveIt) {
    // 2 nodes: full triangle 3 * 2 * 13 = 78.
    for (const auto& [entries, shown] :
         std::vector<std::pair<long, std::string>>{{78, "= 79:( 79)\r"}, {77, "= 77:( 77)\r"}}) {
        r_ = RunResult{};
        state_ = std::make_unique<SolverState>();
        state_->nn = 2;
        state_->free_memory = 8 * (3000 + entries);
        SizeProfileStore(*state_, r_.io);
        EXPECT_NE(r_.io.progress.find(shown), std::string::npos) << r_.io.progress;
    }
}

// The node table lists the master node by its user number, as it lists the node; the
// reaction table lists its nodes by their user numbers.
TEST_F(SolverRun, NodeAndReactionTablesListUserNumbers) {
    // Internal node 1 is user node 2; internal node 2, with master 1, is user node 1.
    WriteCrLf("FRAME.RNM", "2,1\n1,2\n");
    Run(WithLine(test::CantileverCdt(), 4, "2,4,0,0,0,1"));
    ASSERT_EQ(r_.status, kRunDone);
    const auto& rows = r_.pages.at(1);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[6].substr(0, 9), "        2");
    EXPECT_EQ(rows[6].substr(rows[6].size() - 7), "      0");
    EXPECT_EQ(rows[7].substr(0, 9), "        1");
    EXPECT_EQ(rows[7].substr(rows[7].size() - 7), "      2");
    const auto& reactions = r_.pages.back();
    ASSERT_EQ(reactions.size(), 7u);
    EXPECT_EQ(reactions[1], "    REACTIONS");
    EXPECT_EQ(reactions[6].substr(0, 15), "        2     1");
}

// Only a flag above 0 asks for influence lines: a run with a negative flag lists its
// results as one with the flag 0.
TEST_F(SolverRun, NegativeInfluenceFlagListsLikeFlagZero) {
    Run(WithLine(test::CantileverCdt(), 8, "1,0,0"));
    ASSERT_EQ(r_.status, kRunDone);
    const std::string flag_zero = r_.listing;
    r_ = RunResult{};
    Run(WithLine(test::CantileverCdt(), 8, "1,0,-1"));
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_EQ(r_.listing, flag_zero);
    EXPECT_EQ(r_.pages.back()[1], "    REACTIONS");
}

} // namespace
} // namespace kvx::solver
