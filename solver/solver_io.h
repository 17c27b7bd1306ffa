// The solver's view of the program around it: screen, keyboard and clock. The phases never
// touch a screen themselves, so the whole run can be driven headless in tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/error_stop.h"
#include "solver/fatal_codes.h"
#include "solver/solver_state.h"

namespace kvx::solver {
// What the phases need from the program around them (screen, keyboard, listing).
class SolverIo {
  public:
    virtual ~SolverIo() = default;
    [[noreturn]] virtual void Fatal(SolverState& s, int code) = 0; // FatalError(code)
    virtual void Progress(std::string_view text) = 0; // text into the progress window (no implied
                                                      // newline; "\r" ends a line)
    virtual int PollKey() = 0;                        // waiting character or 0, never blocks
    virtual std::string TimeOfDay() = 0;              // "HH:MM:SS"

    // --- Screens of the main flow (a front end without a screen may leave them empty) ---
    // The full-screen window (saved, cleared, border of blanks) with the screen title.
    virtual void OpenMainWindow(std::string_view /*title*/) {}
    // The file selector on pattern ("*.CDT"), seeded with dir; the full path chosen, or ""
    // when the user left it without a choice.
    virtual std::string SelectFile(std::string_view /*dir*/, std::string_view /*pattern*/) {
        return {};
    }
    // The full-screen window's contents once a file is chosen: title, "PATH = ", "FILE = ".
    virtual void ShowRunFile(std::string_view /*title*/, std::string_view /*dir*/,
                             std::string_view /*file*/) {}
    virtual void OpenProgressWindow() {}  // stays open to the end of the run
    virtual void ClearProgress() {}       // WinCls of the progress window
    virtual void CloseProgressWindow() {} // normal end: the full-screen window stays
    // The fatal error window beside the progress window's cursor: "** エラ－ code **" and
    // "Hit any key to end"; returns after one key.
    virtual void FatalWindow(int /*code*/) {}
    // How a run that SolverMain caught ended (a general error stop, a fatal error or a stop
    // by the user), run files closed.
    virtual void Stopped(const ProgramStop& /*stop*/) {}
};

// A stop key: its letter in either case (C, c; B, b), as the key is typed with or without
// SHIFT or CAPS.
inline bool IsStopKey(int key, char upper) {
    return key == upper || key == upper - 'A' + 'a';
}

// FatalError(code): the error window, then an empty line and the error line at the end of
// the listing, all files closed, and the run ends (a ProgramStop of exit status 1, no
// message: the window said it; its what() names the code's meaning and, for a load, the
// load case and record, for the closing line). Every SolverIo's Fatal calls it, so each front end
// gets the same listing and files.
[[noreturn]] void FatalError(SolverState& s, SolverIo& io, int code);

// Ends the run at once without an error line (the abort keys C and B, the file selector
// left without a choice): the listing and the result files of the cases finished are
// written, then a ProgramStop of exit status 2 saying why.
[[noreturn]] void StopRun(SolverState& s, const std::string& why);

// After a failure: closes the analysis data file and writes the result listing as it
// ends; the result record files and the factorised stiffness file are not replaced.
void CloseRunFiles(SolverState& s);
} // namespace kvx::solver
