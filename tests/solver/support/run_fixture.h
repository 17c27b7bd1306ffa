// Test support for whole solver runs: a temporary working directory holding FORM.dat and
// the analysis data files, a headless run, and readers for the listing and record files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "model/result_records.h"
#include "solver/headless_io.h"
#include "solver/solver_flow.h"

namespace kvx::test {

using solver::HeadlessSolverIo;
using solver::SolverState;

// Runs each test in a fresh temporary directory (the current directory while it runs).
class TempDirTest : public kvx::test::InTempDir {
  protected:
    // Writes text with LF turned into CR LF (the files of the package are CR LF).
    void WriteCrLf(const std::string& name, const std::string& text);
    void WriteBytes(const std::string& name, const std::string& bytes) {
        kvx::test::WriteBytes(name, bytes);
    }
    void CopyForm(); // data/FORM.dat into the directory
    std::string ReadBytes(const std::string& name) { return kvx::test::ReadBytes(name); }
};

// A whole run on one analysis data file in the current directory.
struct RunResult {
    int status = -1;
    HeadlessSolverIo io;
    std::string listing;                         // the ".RST" bytes
    std::vector<std::string> lines;              // listing lines without CR LF
    std::vector<std::vector<std::string>> pages; // split at form feed lines
};
void RunSolver(SolverState& s, RunResult& r, const std::string& cdt_path, long free_memory = 0);

// A whole run in a fresh directory that holds FORM.dat: RunOn solves the analysis data
// file at path on a fresh state; r_ keeps what the caller set in its io (keys, choice).
class SolverRunTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        CopyForm();
    }
    void RunOn(const std::string& path, long free_memory = 0) {
        state_ = std::make_unique<SolverState>();
        RunSolver(*state_, r_, path, free_memory);
    }
    std::unique_ptr<SolverState> state_;
    RunResult r_;
};

// While it lives, the programs run everything on their own thread (KVX_THREADS=1); the
// setting before it comes back after.
class OneThread {
  public:
    OneThread();
    ~OneThread();
    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

  private:
    bool had_ = false;
    std::string before_;
};

// Splits CR LF text into lines (no trailing empty line after the last CR LF).
std::vector<std::string> CrLfLines(const std::string& text);

// Slot (component k, case c) of record r of a result file's bytes.
float ResultSlot(const std::string& bytes, const ResultLayout& layout, int r, int k, int c);

// A small cantilever: node 1 fixed at the origin, node 2 free at (4, 0, 0), one member,
// one load case with PY = -10 at node 2.
std::string CantileverCdt();

} // namespace kvx::test
