// The solver's screens and keyboard on the window kit: the full-screen window with the file
// selector, the progress window, the fatal error window.
#pragma once

#include <memory>

#include "kit/kit.h"
#include "platform/front_end.h"
#include "solver/solver_io.h"

namespace kvx::solver {

class KitSolverIo : public SolverIo {
  public:
    explicit KitSolverIo(Kit& kit) : kit_(kit) {}
    [[noreturn]] void Fatal(SolverState& s, int code) override { FatalError(s, *this, code); }
    void Progress(std::string_view text) override { kit_.WinPrint(text); }
    int PollKey() override;
    std::string TimeOfDay() override { return kit_.machine().TimeOfDay(); }
    void OpenMainWindow(std::string_view title) override;
    std::string SelectFile(std::string_view dir, std::string_view pattern) override;
    void ShowRunFile(std::string_view title, std::string_view dir, std::string_view file) override;
    void OpenProgressWindow() override { kit_.WinOpen(15, 8, 65, 25, 3, 37); }
    void ClearProgress() override { kit_.WinCls(); }
    void CloseProgressWindow() override { kit_.WinClose(); }
    void FatalWindow(int code) override;

  private:
    Kit& kit_;
};

// The run of KORVEX on a machine: the kit set up, the solver flow, the function-key line
// switched back on. Returns 0 after a normal end; a run that ends early throws its
// ProgramStop on (exit status 1 after a fatal error or a general error stop, 2 when stopped
// with the key C or B or when the file selector was left without a choice).
int KorvexMain(Machine& m);
// The program KORVEX on a machine shown by front_end: the exit status of KorvexMain's end,
// a stop's message on the standard error.
int KorvexProgram(std::unique_ptr<FrontEnd> front_end);

} // namespace kvx::solver
