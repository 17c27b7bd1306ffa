// Results that survive faults, on the real programs: links at output names, full disks,
// values that are not finite, two runs on one file, FIFOs and devices as inputs, names
// DRIVE cannot hold, temporary files left by a kill, and kills at any moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/text_file.h"
#include "solver/support/run_fixture.h"
#include "solver/support/spawn.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;

const char* const kOutputs[] = {"FRAME.RST", "FRAME.DSP", "FRAME.FRC", "FRAME.RAC", "FRAME.DSS"};

// A tower of `levels` levels of 4 nodes with `cases` load cases and 2 combinations.
std::string Tower(int levels, int cases, double load = 1) {
    const int n = 4 * levels, nmem = 4 * (levels - 1) + 4;
    std::string t = "TOWER\n" + std::to_string(n) + ",1,2," + std::to_string(nmem) + ",0,0\n";
    for (int l = 0; l < levels; ++l)
        for (int j = 0; j < 4; ++j)
            t += std::to_string(4 * l + j + 1) + "," + ((j == 1 || j == 2) ? "6" : "0") + "," +
                 std::to_string(3 * l) + "," + (j >= 2 ? "6" : "0") + "," +
                 (l == 0 ? "111111" : "0") + ",0\n";
    t += "1,2.05E+08,7.9E+07,1.2E-05\n1,.04,.02,.02,.0002,.000133,.000133\n"
         "2,.02,.01,.01,.0001,.0000667,.0002\n";
    int m = 0;
    for (int k = 1; k <= n - 4; ++k)
        t += std::to_string(++m) + "," + std::to_string(k) + "," + std::to_string(k + 4) +
             ",1,1,0,0\n";
    for (int j = 0; j < 4; ++j)
        t += std::to_string(++m) + "," + std::to_string(n - 3 + j) + "," +
             std::to_string(n - 3 + (j + 1) % 4) + ",1,2,0,0\n";
    t += std::to_string(cases) + ",2,0\n";
    for (int c = 1; c <= cases; ++c)
        t += "CASE " + std::to_string(c) + "\n1,0,1,0,0\n" + std::to_string(n) + ",0," +
             std::to_string(load * c) + ",-1,.5,0,0,0\n" + std::to_string(nmem) + ",0,18,-2.5,0\n";
    for (int k = 1; k <= 2; ++k)
        t += "COMB " + std::to_string(k) + "\n2\n1,1.5\n" + std::to_string(cases) + ",-.5\n";
    return t;
}

class Faults : public test::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        CopyForm();
    }
    fs::path here() const { return fs::current_path(); }
    int Korvex(const std::vector<std::string>& env = {}) {
        return RunProgram("solver/korvex", here(), env, "{RET}", "log");
    }
    std::string Log() { return kvx::test::ReadBytes("log"); }
    std::map<std::string, std::string> Outputs() {
        std::map<std::string, std::string> m;
        for (const char* f : kOutputs)
            m[f] = fs::exists(f) ? ReadBytes(f) : std::string("(none)");
        return m;
    }
    bool TempsLeft() {
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().find(".kvxtmp-") != std::string::npos) return true;
        return false;
    }
    static std::string Shim() {
        return std::string("LD_PRELOAD=") + KVX_BIN_DIR + "/tests/enospc_shim.so";
    }
};

// A link at an output name is replaced, not followed; a replaced file keeps its mode.
TEST_F(Faults, LinkAtAnOutputNameIsReplacedAndModesAreKept) {
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    WriteBytes("OTHER.TXT", "keep me");
    fs::create_symlink("OTHER.TXT", "FRAME.RST");
    WriteBytes("FRAME.DSP", "old");
    fs::permissions("FRAME.DSP", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(Korvex(), 0) << Log();
    EXPECT_EQ(ReadBytes("OTHER.TXT"), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("FRAME.RST")));
    EXPECT_EQ(fs::status("FRAME.DSP").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size("FRAME.DSP"), 2u * 1200);
}

// A full disk at any write: a failure status, the message names the disk, the old files
// stay whole and no temporary file is left. The large listing is written ahead in pieces,
// so its writes fail while the run goes on.
TEST_F(Faults, FullDiskAtEachWriteLeavesTheOldFiles) {
    struct Model {
        int levels, cases, min_writes;
    };
    // DRIVE, then the listing, the four result files and the journal of their commit;
    // pieces of the large listing first.
    for (const Model& model : {Model{3, 4, 7}, Model{10, 40, 9}}) {
        SCOPED_TRACE(std::to_string(model.cases) + " cases");
        WriteCrLf("FRAME.CDT", Tower(model.levels, model.cases));
        ASSERT_EQ(Korvex(), 0) << Log();
        const auto old = Outputs();
        const std::string old_drive = ReadBytes("DRIVE");
        WriteCrLf("FRAME.CDT", Tower(model.levels, model.cases, 2)); // other results
        int failures = 0;
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            const int status = Korvex({Shim(), "KVX_FAIL_WRITE=" + std::to_string(n),
                                       "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
            EXPECT_FALSE(TempsLeft());
            if (status == 0) break; // beyond the run's last write
            ++failures;
            EXPECT_EQ(status, 1);
            EXPECT_NE(Log().find("(ERR=61)"), std::string::npos) << Log();
            EXPECT_TRUE(Outputs() == old);
            EXPECT_EQ(ReadBytes("DRIVE"), old_drive);
        }
        if (model.min_writes == 7)
            EXPECT_EQ(failures, 7);
        else
            EXPECT_GE(failures, model.min_writes);
        EXPECT_FALSE(Outputs() == old);
    }
}

// Values that are not finite stop the run with the overflow stop before a file is replaced.
TEST_F(Faults, ResultsThatAreNotFiniteAreTheOverflowStop) {
    struct Case {
        const char* name;
        std::string cdt;
    };
    std::string far_node = Tower(2, 1);
    far_node.replace(far_node.find("\n8,0,3,6,0,0\n"), 13, "\n8,0,1E+16,6,0,0\n");
    std::string big_load = Tower(2, 1);
    big_load.replace(big_load.find(",0,18,-2.5,0"), 12, ",0,18,-3E+38,0");
    std::string big_factor = Tower(2, 2);
    big_factor.replace(big_factor.find("\n1,1.5\n"), 7, "\n1,3E+38\n");
    const Case cases[] = {{"node coordinate 1E+16", far_node},
                          {"member load -3E+38", big_load},
                          {"combination factor 3E+38", big_factor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : kOutputs)
            fs::remove(f);
        WriteCrLf("FRAME.CDT", c.cdt);
        EXPECT_EQ(Korvex(), 1) << Log();
        EXPECT_NE(Log().find("(ERR=6): "), std::string::npos) << Log(); // and what was formed
        for (const char* f : {"FRAME.DSP", "FRAME.FRC", "FRAME.RAC", "FRAME.DSS"})
            EXPECT_FALSE(fs::exists(f)) << f;
        const std::string listing = fs::exists("FRAME.RST") ? ReadBytes("FRAME.RST") : "";
        for (const char* bad : {"inf", "nan", "INF", "NAN"})
            EXPECT_EQ(listing.find(bad), std::string::npos) << bad;
    }
}

// A second run on a file another run holds says so and touches no file.
TEST_F(Faults, SecondRunOnTheSameFileEndsWithoutTouchingAFile) {
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    WriteCrLf("FRAME.KMD", test::CantileverCdt());
    {
        const RunLock first("FRAME.CDT");
        const RunLock first_model("FRAME.KMD");
        EXPECT_EQ(Korvex(), 1);
        EXPECT_NE(Log().find("(ERR=55)"), std::string::npos) << Log();
        EXPECT_NE(Log().find("in use by another run"), std::string::npos) << Log();
        EXPECT_EQ(RunProgram("reorder/krvxrnm", here(), {}, "{RET}", "log"), 1);
        EXPECT_NE(Log().find("(ERR=55)"), std::string::npos) << Log();
        for (const char* f : {"DRIVE", "FRAME.RST", "FRAME.DSP", "FRAME.RNM"})
            EXPECT_FALSE(fs::exists(f)) << f;
    }
    EXPECT_EQ(Korvex(), 0) << Log(); // the lock goes with its run
}

// The reordering program writes the data file and the map completely before renaming
// either: a full disk at the map leaves both old.
TEST_F(Faults, ReorderingWritesBothFilesOrNeither) {
    WriteCrLf("FRAME.KMD", Tower(3, 1));
    WriteBytes("FRAME.CDT", "old data");
    WriteBytes("FRAME.RNM", "old map");
    // Writes: DRIVE, the data file, the map.
    EXPECT_EQ(RunProgram("reorder/krvxrnm", here(),
                         {Shim(), "KVX_FAIL_WRITE=3",
                          "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"},
                         "{RET}", "log"),
              1)
        << Log();
    EXPECT_EQ(ReadBytes("FRAME.CDT"), "old data");
    EXPECT_EQ(ReadBytes("FRAME.RNM"), "old map");
    EXPECT_FALSE(TempsLeft());
}

// The data file and the map as one pair: the reordering program killed before each rename
// (0: the journal's) leaves the solver, which reads both, the whole new pair once the
// journal is placed, else the whole old one; a rename failing at any position ends the run
// with the write-protect stop and leaves the whole old pair, nothing beside it.
TEST_F(Faults, ReorderingKilledOrFailingAtEachRenameLeavesAWholePair) {
    auto krvxrnm = [&](const std::string& fault) {
        return RunProgram("reorder/krvxrnm", here(),
                          fault.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{"KVX_COMMIT_FAULT=" + fault},
                          "{RET}", "log");
    };
    auto pair = [&] { return ReadBytes("FRAME.CDT") + "|" + ReadBytes("FRAME.RNM"); };
    // Two models whose node numbering differs: a new data file with an old map is another
    // model (or none).
    WriteCrLf("FRAME.KMD", Tower(3, 2));
    ASSERT_EQ(krvxrnm(""), 0) << Log();
    const std::string old_pair = pair();
    ASSERT_EQ(Korvex(), 0) << Log();
    const std::string old_listing = ReadBytes("FRAME.RST");
    WriteCrLf("FRAME.KMD", Tower(4, 2));
    ASSERT_EQ(krvxrnm(""), 0) << Log();
    const std::string new_pair = pair();
    ASSERT_EQ(Korvex(), 0) << Log();
    const std::string new_listing = ReadBytes("FRAME.RST");
    ASSERT_NE(ReadBytes("FRAME.RNM"), old_pair.substr(old_pair.find('|') + 1));
    auto put_old = [&] {
        WriteCrLf("FRAME.KMD", Tower(3, 2));
        ASSERT_EQ(krvxrnm(""), 0) << Log();
        WriteCrLf("FRAME.KMD", Tower(4, 2));
    };
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("killed before rename " + std::to_string(k));
        put_old();
        EXPECT_EQ(krvxrnm("kill:" + std::to_string(k)), -1);
        ASSERT_EQ(Korvex(), 0) << Log();
        EXPECT_TRUE(pair() == (k == 0 ? old_pair : new_pair));
        EXPECT_TRUE(ReadBytes("FRAME.RST") == (k == 0 ? old_listing : new_listing));
        EXPECT_FALSE(fs::exists("FRAME.kvxcommit"));
    }
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("failing rename " + std::to_string(k));
        put_old();
        EXPECT_EQ(krvxrnm("fail:" + std::to_string(k)), 1);
        EXPECT_NE(Log().find("(ERR=70)"), std::string::npos) << Log();
        EXPECT_TRUE(pair() == old_pair);
        EXPECT_FALSE(TempsLeft());
        EXPECT_FALSE(fs::exists("FRAME.kvxcommit"));
        ASSERT_EQ(krvxrnm(""), 0) << Log();
        EXPECT_TRUE(pair() == new_pair);
    }
}

// Model names up to the name limit are reordered and solved: the temporary names of their
// files stay within the limit.
TEST_F(Faults, ModelNamesUpToTheLimitAreReorderedAndSolved) {
    for (std::size_t length : {239u, 247u, 255u}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        const std::string stem(length - 4, 'm');
        WriteCrLf(stem + ".KMD", Tower(3, 2));
        ASSERT_EQ(RunProgram("reorder/krvxrnm", here(), {}, "{RET}", "log"), 0) << Log();
        ASSERT_EQ(Korvex(), 0) << Log();
        for (const char* ext : {".CDT", ".RNM", ".RST", ".DSP", ".FRC", ".RAC", ".DSS"})
            EXPECT_TRUE(fs::exists(stem + ext)) << ext;
        EXPECT_FALSE(TempsLeft());
        for (const char* ext : {".KMD", ".CDT", ".RNM", ".RST", ".DSP", ".FRC", ".RAC", ".DSS"})
            fs::remove(stem + ext);
    }
}

// A FIFO or a device at an input name ends the run at once with a message.
TEST_F(Faults, FifoOrDeviceAsAnInputIsRefusedAtOnce) {
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    const std::string form = ReadBytes("FORM.dat");
    struct Case {
        const char* name;
        bool device; // a link to /dev/zero, else a FIFO
    };
    for (const Case& c : {Case{"FRAME.RNM", false}, Case{"FORM.dat", false}, Case{"DRIVE", false},
                          Case{"FORM.dat", true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.device ? " -> /dev/zero" : " FIFO"));
        fs::remove(c.name);
        if (c.device)
            fs::create_symlink("/dev/zero", c.name);
        else
            ASSERT_EQ(mkfifo(c.name, 0644), 0);
        const int status =
            WaitProgram(test::StartProgram("solver/korvex", here(), {}, "{RET}", "log"), 1000);
        EXPECT_EQ(status, 1) << Log();
        EXPECT_NE(Log().find(c.name), std::string::npos) << Log();
        fs::remove(c.name);
        if (std::string(c.name) == "FORM.dat") WriteBytes("FORM.dat", form);
    }
}

// A file that cannot be read for its permissions says so, with the name.
TEST_F(Faults, PermissionProblemReadsAsOne) {
    for (int err : {EACCES, EPERM, EROFS}) {
        try {
            RaiseFileError(err, "X/FRAME.RST");
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), kErrDiskWriteProtected);
            EXPECT_NE(e.message().find("(ERR=70): X/FRAME.RST: "), std::string::npos);
        }
    }
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    fs::permissions("FRAME.CDT", fs::perms::none);
    EXPECT_EQ(Korvex(), 1);
    EXPECT_NE(Log().find("(ERR=70)"), std::string::npos) << Log();
    EXPECT_NE(Log().find("FRAME.CDT: Permission denied"), std::string::npos) << Log();
}

// A data directory whose name holds '"' cannot be kept in DRIVE: refused, DRIVE unchanged.
TEST_F(Faults, DirectoryWithAQuoteIsNotWrittenToDrive) {
    fs::create_directory("a\"b");
    WriteCrLf("a\"b/FRAME.CDT", test::CantileverCdt());
    WriteBytes("DRIVE", "\"\",\"R\"\r\n");
    SolverState s;
    test::RunResult r;
    test::RunSolver(s, r, "a\"b/FRAME.CDT");
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.io.error_shown.size(), 1u);
    EXPECT_NE(r.io.error_shown[0].find("(ERR=64)"), std::string::npos);
    EXPECT_EQ(ReadBytes("DRIVE"), "\"\",\"R\"\r\n");
    EXPECT_FALSE(fs::exists("a\"b/FRAME.RST"));
}

// Temporary files a killed run left beside an output are removed by the next run; those of
// a run still going stay.
TEST_F(Faults, StaleTemporaryFilesAreRemoved) {
    WriteCrLf("FRAME.CDT", test::CantileverCdt());
    // A process id no process has: the highest the system hands out, plus one.
    const std::string dead = "FRAME.RST.kvxtmp-4194305-0";
    const std::string live = "FRAME.DSP.kvxtmp-" + std::to_string(getpid()) + "-0";
    WriteBytes(dead, "half");
    WriteBytes(live, "busy");
    ASSERT_EQ(Korvex(), 0) << Log();
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
}

// A kill at any moment of a 50-case run leaves, to the next program that looks at the model,
// the whole old set of output files or the whole new one.
TEST_F(Faults, KillAtAnyMomentLeavesOldOrNewFiles) {
    WriteCrLf("FRAME.CDT", Tower(12, 50, 2));
    ASSERT_EQ(Korvex(), 0) << Log();
    const auto fresh = Outputs();
    WriteCrLf("FRAME.CDT", Tower(12, 50, 1));
    const timespec t0 = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t;
    }();
    ASSERT_EQ(Korvex(), 0) << Log();
    timespec t1;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    const auto newer = Outputs();
    const long run_us = (t1.tv_sec - t0.tv_sec) * 1000000L + (t1.tv_nsec - t0.tv_nsec) / 1000;
    std::mt19937 rng(5);
    auto old = newer;
    for (int k = 0; k < 20; ++k) {
        // Alternate the loads so that each run replaces what the one before left.
        WriteCrLf("FRAME.CDT", Tower(12, 50, k % 2 ? 1 : 2));
        const auto& want = k % 2 ? newer : fresh;
        const test::Spawned p = test::StartProgram("solver/korvex", here(), {}, "{RET}", "log");
        const long delay_us = std::uniform_int_distribution<long>(0, run_us * 12 / 10)(rng);
        const timespec d{delay_us / 1000000, (delay_us % 1000000) * 1000};
        nanosleep(&d, nullptr);
        kill(p.pid, SIGKILL);
        test::WaitProgram(p);
        FinishUnfinishedCommit("FRAME.CDT"); // as every reader of the model does first
        const auto now = Outputs();
        EXPECT_TRUE(now == old || now == want) << "after a kill at " << delay_us << " us";
        old = now;
    }
}

} // namespace
} // namespace kvx::solver
