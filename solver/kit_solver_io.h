// The solver's screens and keyboard on the program shell of the window kit: the
// full-screen window with the file selector, the progress window, the fatal error window.
#pragma once

#include <memory>
#include <optional>

#include "kit/program_shell.h"
#include "platform/front_end.h"
#include "solver/solver_io.h"

namespace kvx::solver {

class KitSolverIo : public SolverIo {
  public:
    explicit KitSolverIo(ProgramShell& shell) : shell_(shell), kit_(shell.kit()) {}
    [[noreturn]] void Fatal(SolverState& s, int code) override { FatalError(s, *this, code); }
    [[noreturn]] void EndRun(SolverState& s) override {
        CloseRunFiles(s);
        throw UserStop{};
    }
    void Progress(std::string_view text) override { shell_.Print(text); }
    int PollKey() override;
    std::string TimeOfDay() override { return shell_.TimeOfDay(); }
    void OpenMainWindow(std::string_view title) override;
    std::string SelectFile(std::string_view dir, std::string_view pattern) override;
    void ShowRunFile(std::string_view title, std::string_view dir, std::string_view file) override;
    void OpenProgressWindow() override { shell_.OpenProgressAt(15, 8, 65, 25); }
    void ClearProgress() override { kit_.WinCls(); }
    // The progress window closes at the end of the run; its lines stay readable on the
    // terminal.
    void CloseProgressWindow() override { shell_.CloseLastWindow(); }
    void FatalWindow(int code) override;
    void ErrorStopWindow(const kvx::ErrorStop& stop) override { stop_ = stop; }
    // The general error stop that ended the run, if one did.
    const std::optional<kvx::ErrorStop>& error_stop() const { return stop_; }
    // The fatal error code of the window shown, 0 when none.
    int fatal_code() const { return fatal_code_; }

  private:
    ProgramShell& shell_;
    Kit& kit_;
    std::optional<kvx::ErrorStop> stop_;
    int fatal_code_ = 0;
};

// The run of KORVEX on a machine: the shell set up, the solver flow, and the end told
// (Machine::SetEnd): the files written, why the run stopped early, or the fatal error.
// Returns the exit status of the flow; a general error stop is thrown on.
int KorvexMain(Machine& m);

// The program KORVEX on a machine shown by front_end; the exit status of RunProgram
// (platform/program.h): 0 after a normal end, 1 after a fatal error or a general error
// stop, 2 when stopped with the key C or B or when the file selector was left with ESC.
int KorvexProgram(std::unique_ptr<FrontEnd> front_end);

} // namespace kvx::solver
