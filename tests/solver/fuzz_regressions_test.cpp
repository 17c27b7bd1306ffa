// The inputs kept from fuzzing (fuzz/regressions/<target>/): each reader ends on them in its
// own typed error, the general error stop with its number or the solver's fatal error.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/stop_number.h"
#include "model/drive_settings.h"
#include "model/model_file.h"
#include "solver/listing.h"
#include "solver/result_files.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

using namespace kvx::test;

std::string Fixture(const std::string& name) {
    std::ifstream f(std::string(KVX_SOURCE_DIR) + "/fuzz/regressions/" + name, std::ios::binary);
    EXPECT_TRUE(f) << name;
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The first n lines of the sample portal frame (n = 0: all of it).
std::string PortalLines(int n) {
    std::ifstream f(std::string(KVX_SOURCE_DIR) + "/data/samples/PORTAL.CDT", std::ios::binary);
    std::string all{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (n == 0) return all;
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i)
        pos = all.find('\n', pos) + 1;
    return all.substr(0, pos);
}

struct StopCase {
    const char* fixture;
    int number; // general error stop
};

class FuzzRegressions : public TempDirTest {};

TEST_F(FuzzRegressions, ModelFileReaderStops) {
    const StopCase cases[] = {
        {"model_file/truncated.kmd", kErrInputPastEnd},
        {"model_file/count_beyond_capacity.kmd", kErrSubscriptOutOfRange},
        {"model_file/integer_beyond_16_bits.kmd", kErrOverflow},
        {"model_file/text_for_number.kmd", kErrTypeMismatch},
    };
    for (const auto& c : cases) {
        ValueStream in(Fixture(c.fixture), c.fixture);
        WholeModel m;
        EXPECT_EQ(kvx::test::StopNumber([&] { ReadWholeModel(in, m); }), c.number) << c.fixture;
    }
}

// The target's first byte picks the section: 1 a load-case section, 0 a combination.
TEST_F(FuzzRegressions, LoadCaseAndCombinationSectionStops) {
    const StopCase cases[] = {
        {"load_case/count_beyond_capacity", kErrSubscriptOutOfRange},
        {"load_case/truncated", kErrInputPastEnd},
        {"load_case/combination_terms_beyond_capacity", kErrSubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        const std::string bytes = Fixture(c.fixture);
        ValueStream in(bytes.substr(1), c.fixture);
        EXPECT_EQ(kvx::test::StopNumber([&] {
                      if (bytes[0] & 1) {
                          std::string name;
                          LoadCase lc;
                          ReadLoadCaseSection(in, name, lc);
                      } else {
                          ModelData m;
                          ReadCombinationSection(in, m, 1);
                      }
                  }),
                  c.number)
            << c.fixture;
    }
}

TEST_F(FuzzRegressions, ValueStreamStops) {
    ValueStream empty(Fixture("value_stream/empty").substr(1));
    EXPECT_EQ(kvx::test::StopNumber([&] { empty.ReadInt(); }), kErrInputPastEnd);
    ValueStream big(Fixture("value_stream/integer_beyond_16_bits").substr(1));
    EXPECT_EQ(kvx::test::StopNumber([&] { big.ReadInt(); }), kErrOverflow);
}

TEST_F(FuzzRegressions, DriveSettingsAndFormFileStops) {
    WriteBytes("DRIVE", Fixture("drive_settings/truncated"));
    EXPECT_EQ(kvx::test::StopNumber([] { ReadDriveSettings("DRIVE"); }), kErrInputPastEnd);
    // A third item is not read: the first two are the settings.
    WriteBytes("DRIVE", Fixture("drive_settings/three_items"));
    const DriveSettings d = ReadDriveSettings("DRIVE");
    EXPECT_EQ(d.data_directory, "a");
    EXPECT_EQ(d.reserved_setting, "b");

    WriteBytes("FORM.dat", Fixture("form_file/truncated"));
    SolverState s;
    EXPECT_EQ(kvx::test::StopNumber([&] { ReadFormFile(s, "FORM.dat"); }), kErrInputPastEnd);
}

TEST_F(FuzzRegressions, TruncatedResultFileStops) {
    // The target's header bytes: 2 nodes, 1 load case, 1 reaction node; the rest holds
    // 1500 bytes, split into the two files: both shorter than their records.
    const std::string bytes = Fixture("result_files/truncated");
    SolverState s;
    s.file_name = "F.CDT";
    s.nn = 1 + bytes[0] % 4;
    s.nlc = 1 + bytes[1] % kResultCaseSlots;
    s.nreac = bytes[2] % (s.nn + 1);
    s.reaction_nodes.Create(1, s.nn);
    s.reaction_nodes(1) = static_cast<int16_t>(s.nn);
    s.disp_table.Create(1, 6 * s.nn, 1, s.nlc);
    s.react_table.Create(1, 6 * s.nn, 1, s.nlc);
    const std::string rest = bytes.substr(3);
    WriteBytes("F.DSP", rest.substr(0, rest.size() / 2));
    WriteBytes("F.RAC", rest.substr(rest.size() / 2));
    EXPECT_EQ(kvx::test::StopNumber([&] { ReadDisplacements(s); }), kErrInputPastEnd);
    EXPECT_EQ(kvx::test::StopNumber([&] { ReadReactions(s); }), kErrInputPastEnd);
}

// A whole run ends in the fatal error window (code) or the general error stop (number).
struct RunCase {
    const char* fixture;
    int fatal_code;  // 0: none expected
    int stop_number; // 0: none expected
};

void ExpectRunStops(const RunResult& r, const RunCase& c) {
    EXPECT_EQ(r.status, kRunFailed) << c.fixture;
    if (c.fatal_code != 0) {
        ASSERT_EQ(r.io.fatal_codes.size(), 1u) << c.fixture;
        EXPECT_EQ(r.io.fatal_codes[0], c.fatal_code) << c.fixture;
    }
    if (c.stop_number != 0) {
        ASSERT_EQ(r.io.error_stops.size(), 1u) << c.fixture;
        const std::string tail = "(ERR=" + std::to_string(c.stop_number) + ")";
        EXPECT_TRUE(r.io.error_stops[0].ends_with(tail)) << c.fixture;
    }
}

TEST_F(FuzzRegressions, SolverRunStopsOnAnalysisDataFile) {
    const RunCase cases[] = {
        {"solver_cdt/truncated.cdt", 0, kErrInputPastEnd},
        {"solver_cdt/count_beyond_capacity.cdt", 101, 0},
        {"solver_cdt/integer_beyond_16_bits.cdt", 0, kErrOverflow},
        {"solver_cdt/text_for_number.cdt", 0, kErrTypeMismatch},
        {"solver_cdt/missing_node.cdt", 204, 0},
        {"solver_cdt/load_on_missing_node.cdt", 501, 0},
        // Found by fuzzing: a restraint code of 1.1111E+16 was converted to int unchecked.
        {"solver_cdt/restraint_code_beyond_16_bits.cdt", 0, kErrOverflow},
        {"solver_cdt/crash_restraint_code_beyond_16_bits", 0, kErrOverflow},
    };
    CopyForm();
    for (const auto& c : cases) {
        WriteBytes("F.CDT", Fixture(c.fixture));
        SolverState s;
        RunResult r;
        RunSolver(s, r, "F.CDT");
        ExpectRunStops(r, c);
    }
}

// Found by fuzzing, in the fuzz target's own check: a combination named "DEAnan WIND" is
// copied into the listing as it stands, and the run ends normally.
TEST_F(FuzzRegressions, NamesHoldingNanAreCopiedAsTheyStand) {
    CopyForm();
    WriteBytes("F.CDT", Fixture("solver_cdt/name_holding_nan.cdt"));
    SolverState s;
    RunResult r;
    RunSolver(s, r, "F.CDT");
    ASSERT_EQ(r.status, kRunDone);
    std::ifstream in("F.RST", std::ios::binary);
    const std::string listing((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(listing.find("DEAnan WIND"), std::string::npos);
}

TEST_F(FuzzRegressions, SolverRunStopsOnLoadsAndCombinations) {
    const RunCase cases[] = {
        {"solver_loads/case_count_beyond_capacity", 106, 0},
        {"solver_loads/load_on_missing_member", 502, 0},
        {"solver_loads/combination_of_missing_case", 0, kErrSubscriptOutOfRange},
    };
    CopyForm();
    for (const auto& c : cases) {
        WriteBytes("F.CDT", PortalLines(12) + Fixture(c.fixture));
        SolverState s;
        RunResult r;
        RunSolver(s, r, "F.CDT");
        ExpectRunStops(r, c);
    }
}

TEST_F(FuzzRegressions, SolverRunStopsOnNodeNumberMap) {
    const RunCase cases[] = {
        {"solver_rnm/internal_number_beyond_table", 0, kErrSubscriptOutOfRange},
        {"solver_rnm/truncated", 0, kErrInputPastEnd},
        {"solver_rnm/integer_beyond_16_bits", 0, kErrOverflow},
        // No line: no node has a number, so the load at node 2 names a missing node.
        {"solver_rnm/empty", 501, 0},
    };
    CopyForm();
    WriteBytes("F.CDT", PortalLines(0));
    for (const auto& c : cases) {
        WriteBytes("F.RNM", Fixture(c.fixture));
        SolverState s;
        RunResult r;
        RunSolver(s, r, "F.CDT");
        ExpectRunStops(r, c);
    }
}

} // namespace
} // namespace kvx::solver
