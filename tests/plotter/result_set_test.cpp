// The solver's result files as one set, seen by the plotter: the real solver killed before
// each rename of its set, or failing at each rename, and then the real plotter drawing the
// member forces; it draws from the whole old set or the whole new one, never a mix.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "common/temp_dir.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;
using kvx::test::ReadBytes;
using kvx::test::WriteBytes;

const char* const kSet[] = {"PORTAL.RST", "PORTAL.DSP", "PORTAL.FRC", "PORTAL.RAC", "PORTAL.DSS"};
constexpr int kRenames = 5;

// Its wait status as a number: the exit status, or 128 + the signal that ended it.
int Status(int rc) {
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : WIFSIGNALED(rc) ? 128 + WTERMSIG(rc) : -1;
}

class ResultSets : public kvx::test::InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        const fs::path fixtures = fs::path(KVX_TEST_DIR) / "plotter" / "fixtures";
        old_cdt_ = ReadBytes((fixtures / "PORTAL.CDT").string());
        new_cdt_ = old_cdt_;
        // Case 1's loads twice as large: every result of the case changes.
        for (std::size_t at = 0; (at = new_cdt_.find("0,-10,", at)) != std::string::npos;)
            new_cdt_.replace(at, 6, "0,-20,");
        ASSERT_NE(new_cdt_, old_cdt_);
        fs::copy_file(fixtures / "PORTAL.RNM", "PORTAL.RNM");
        fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data" / "FORM.dat", "FORM.dat");
    }
    static int Korvex(const std::string& fault = "") {
        const std::string cmd = "KVX_FRONTEND=headless KVX_KEYS='{RET}' " +
                                (fault.empty() ? "" : "KVX_COMMIT_FAULT=" + fault + " ") +
                                (fs::path(KVX_BIN_DIR) / "solver" / "korvex").string() +
                                " >korvex.log 2>&1";
        return Status(std::system(cmd.c_str()));
    }
    // The plotter's plot of case 1's Mz (what it read of the model and its forces).
    static std::string Plot() {
        const std::string cmd =
            "KVX_FRONTEND=headless KVX_KEYS='R{RET}H{RET}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}"
            "{RET}50{TAB}10{TAB}100{TAB}1{TAB}Y{TAB}Y{RET}{RET}{ESC}{ESC}Q{RET}' " +
            (fs::path(KVX_BIN_DIR) / "plotter" / "kvxplot").string() + " >plot.log 2>&1";
        if (Status(std::system(cmd.c_str())) != 0) return "(plotter failed)";
        const std::string plot = ReadBytes("PLOT0001.plt");
        fs::remove("PLOT0001.plt");
        return plot;
    }
    static std::map<std::string, std::string> Set() {
        std::map<std::string, std::string> m;
        for (const char* f : kSet)
            m[f] = fs::exists(f) ? ReadBytes(f) : "(none)";
        return m;
    }
    static void PutSet(const std::map<std::string, std::string>& set) {
        for (const auto& [name, bytes] : set)
            WriteBytes(name, bytes);
    }
    // Journals and temporary files.
    static std::string Leftovers() {
        std::string out;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().find(".kvx") != std::string::npos)
                out += e.path().filename().string() + " ";
        return out;
    }
    // The old set and plot, then the new ones, each from a whole run.
    void SolveBoth() {
        WriteBytes("PORTAL.CDT", old_cdt_);
        ASSERT_EQ(Korvex(), 0) << ReadBytes("korvex.log");
        old_set_ = Set();
        old_plot_ = Plot();
        WriteBytes("PORTAL.CDT", new_cdt_);
        ASSERT_EQ(Korvex(), 0) << ReadBytes("korvex.log");
        new_set_ = Set();
        new_plot_ = Plot();
        ASSERT_NE(old_plot_, new_plot_);
        ASSERT_EQ(old_plot_.find("(plotter failed)"), std::string::npos);
        // Every file but the stiffness one, which the loads do not change, tells the sets apart.
        for (const char* f : kSet)
            if (std::string(f) != "PORTAL.DSS") {
                ASSERT_NE(old_set_[f], new_set_[f]) << f;
            }
    }
    std::string old_cdt_, new_cdt_, old_plot_, new_plot_;
    std::map<std::string, std::string> old_set_, new_set_;
};

// Killed before each rename (0: the journal's), the solver leaves the plotter the whole new
// set once its journal is placed, else the whole old one, byte for byte; the plotter's
// picture is the one of that set.
TEST_F(ResultSets, SolverKilledBeforeEachRenameLeavesThePlotterAWholeSet) {
    SolveBoth();
    for (int k = 0; k <= kRenames; ++k) {
        SCOPED_TRACE("killed before rename " + std::to_string(k));
        PutSet(old_set_);
        WriteBytes("PORTAL.CDT", new_cdt_);
        ASSERT_EQ(Korvex("kill:" + std::to_string(k)), 128 + SIGKILL);
        EXPECT_EQ(fs::exists("PORTAL.kvxcommit"), k > 0);
        const std::string plot = Plot();
        EXPECT_TRUE(plot == (k == 0 ? old_plot_ : new_plot_)) << ReadBytes("plot.log");
        EXPECT_TRUE(Set() == (k == 0 ? old_set_ : new_set_));
        EXPECT_FALSE(fs::exists("PORTAL.kvxcommit"));
    }
    // The next run takes the temporary files a killed one left.
    ASSERT_EQ(Korvex(), 0) << ReadBytes("korvex.log");
    EXPECT_EQ(Leftovers(), "");
}

// A rename failing at each position ends the run with the write-protect stop and leaves the
// whole old set, nothing beside it; the next run writes the whole new set.
TEST_F(ResultSets, SolverFailingAtEachRenameLeavesTheWholeOldSet) {
    SolveBoth();
    for (int k = 0; k <= kRenames; ++k) {
        SCOPED_TRACE("failing rename " + std::to_string(k));
        PutSet(old_set_);
        WriteBytes("PORTAL.CDT", new_cdt_);
        EXPECT_EQ(Korvex("fail:" + std::to_string(k)), 1);
        EXPECT_NE(ReadBytes("korvex.log").find("(ERR=70)"), std::string::npos)
            << ReadBytes("korvex.log");
        EXPECT_TRUE(Set() == old_set_);
        EXPECT_EQ(Leftovers(), "");
        EXPECT_TRUE(Plot() == old_plot_);
        ASSERT_EQ(Korvex(), 0) << ReadBytes("korvex.log");
        EXPECT_TRUE(Set() == new_set_);
    }
}

// SIGTERM or SIGHUP (a closed terminal) during the renames waits for them: the run ends by
// the signal with the whole new set in place and no journal.
TEST_F(ResultSets, EndingSignalDuringTheRenamesLeavesTheWholeNewSet) {
    SolveBoth();
    for (const char* what : {"term", "hup"})
        for (int k = 1; k <= kRenames; ++k) {
            SCOPED_TRACE(std::string(what) + " before rename " + std::to_string(k));
            PutSet(old_set_);
            WriteBytes("PORTAL.CDT", new_cdt_);
            EXPECT_EQ(Korvex(std::string(what) + ":" + std::to_string(k)),
                      128 + (std::string(what) == "term" ? SIGTERM : SIGHUP));
            EXPECT_TRUE(Set() == new_set_);
            EXPECT_EQ(Leftovers(), "");
        }
}

// A hard copy from the real plotter: killed before each rename of its stream and page
// (0: the journal's), the next hard copy finds the job and finishes it (both files whole,
// as a whole run writes them) once its journal is placed, else removes what it left;
// failing at each rename, the plotter says nothing was written and leaves no file.
TEST_F(ResultSets, HardCopyKilledOrFailingAtEachRenameIsWholeOrNone) {
    WriteBytes("PORTAL.CDT", old_cdt_);
    ASSERT_EQ(Korvex(), 0) << ReadBytes("korvex.log");
    auto hard_copy = [](const std::string& fault) {
        const std::string cmd =
            "KVX_FRONTEND=headless KVX_KEYS='R{RET}H{RET}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}"
            "{RET}50{TAB}10{TAB}100{TAB}1{TAB}N{TAB}N{RET}{RET}{ESC}y{ESC}{ESC}Q{RET}' " +
            (fault.empty() ? "" : "KVX_COMMIT_FAULT=" + fault + " ") +
            (fs::path(KVX_BIN_DIR) / "plotter" / "kvxplot").string() + " >plot.log 2>&1";
        return Status(std::system(cmd.c_str()));
    };
    auto copies = [] {
        std::string names;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename().string().rfind("COPY", 0) == 0)
                names += e.path().filename().string() + " ";
        return names;
    };
    auto remove_copies = [] {
        for (const char* f : {"COPY0001.prn", "COPY0001.png", "COPY0002.prn", "COPY0002.png"})
            fs::remove(f);
    };
    ASSERT_EQ(hard_copy(""), 0) << ReadBytes("plot.log");
    const std::string prn = ReadBytes("COPY0001.prn"), png = ReadBytes("COPY0001.png");
    ASSERT_FALSE(prn.empty() || png.empty());
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("killed before rename " + std::to_string(k));
        remove_copies();
        ASSERT_EQ(hard_copy("kill:" + std::to_string(k)), 128 + SIGKILL);
        ASSERT_EQ(hard_copy(""), 0) << ReadBytes("plot.log");
        EXPECT_EQ(Leftovers(), "");
        EXPECT_TRUE(ReadBytes("COPY0001.prn") == prn);
        EXPECT_TRUE(ReadBytes("COPY0001.png") == png);
        EXPECT_EQ(fs::exists("COPY0002.prn") && fs::exists("COPY0002.png"), k > 0) << copies();
    }
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE("failing rename " + std::to_string(k));
        remove_copies();
        ASSERT_EQ(hard_copy("fail:" + std::to_string(k)), 0) << ReadBytes("plot.log");
        EXPECT_EQ(copies(), "");
        EXPECT_EQ(Leftovers(), "");
    }
}

} // namespace
} // namespace kvx::plotter
