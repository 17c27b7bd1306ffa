// A plotter state on a headless machine in a fresh current directory, with helpers to
// write the model's files and result records.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/result_records.h"
#include "platform/headless_front_end.h"
#include "plotter/plotter_state.h"

namespace kvx::test {

using plotter::PlotterState;

class PlotterTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A text file with LF turned into CR LF.
    void WriteCrLf(const std::string& name, const std::string& text);
    std::string ReadBytes(const std::string& name);
    // A fixture file of tests/plotter/fixtures copied into the current directory.
    void CopyFixture(const std::string& name, const std::string& as = "");
    // A result file of `records` zero records.
    void WriteRecords(const std::string& name, const ResultLayout& layout, int records);
    // Sets slot (record r, component k, case c) of a result file.
    void PutResult(const std::string& name, const ResultLayout& layout, int r, int k, int c,
                   float v);
    // Runs the solver executable on the analysis data file (FORM.dat copied in); true when
    // it ended normally.
    bool Solve(const std::string& cdt);
    // The portal frame fixture (PORTAL.CDT and its .RNM) copied in and solved.
    bool SolvePortal();

    // Keys for the next waits (key script notation).
    void Keys(const std::string& script) { front_->AddKeys(script); }
    // At each wait that finds no key, the screen goes to screens_, at_wait (when given) is
    // called with the wait's number, then steps[k] is typed; once the steps are used up,
    // RETURN when answer_rest, else nothing (the run then ends with InputEnded).
    void TypeAtWaits(std::vector<std::string> steps, bool answer_rest = false,
                     std::function<void(Machine&, int)> at_wait = {});
    std::vector<std::string> screens_;

    std::filesystem::path dir_, old_cwd_;
    HeadlessFrontEnd* front_ = nullptr;
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<PlotterState> s_;
};

// The text screen as UTF-8 lines.
std::string Screen(const PlotterState& s);

// A text literal of the sources (compiled to CP932) as the screen dumps show it (UTF-8).
std::string U(std::string_view cp932);

} // namespace kvx::test
