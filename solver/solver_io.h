// The solver's view of the program around it: screen, keyboard and clock. The phases never
// touch a screen themselves, so the whole run can be driven headless in tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/error_stop.h"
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
    // Ends the run at once without an error line (abort keys C and B): files closed, then
    // UserStop thrown.
    [[noreturn]] virtual void EndRun(SolverState& s) = 0;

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
    // The general error stop that ended the run (its message is CP932, ending in "(ERR=n)").
    virtual void ErrorStopWindow(const kvx::ErrorStop& /*stop*/) {}
};

// A stop key: its letter in either case (C, c; B, b), as the key is typed with or without
// SHIFT or CAPS.
inline bool IsStopKey(int key, char upper) {
    return key == upper || key == upper - 'A' + 'a';
}

// FatalError(code): the error window, then an empty line and the error line at the end of
// the listing, all files closed, and the run ends (by throwing FatalStop). Every SolverIo's
// Fatal calls it, so each front end gets the same listing and files.
[[noreturn]] void FatalError(SolverState& s, SolverIo& io, int code);

// How a run ends early; SolverMain catches them and turns them into the exit status.
struct FatalStop {
    int code; // the fatal error code (101 .. 5011)
};
struct UserStop {};

// Closes the analysis data file and the result listing (the listing ends where it was).
void CloseRunFiles(SolverState& s);
} // namespace kvx::solver
