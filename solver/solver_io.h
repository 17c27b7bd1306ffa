// What the solver's phases need from the program around them: the fatal error window,
// the progress window, the keyboard poll and the clock. The flow implements it with the
// real screen and listing; tests implement it with a fake.
#pragma once

#include <string>
#include <string_view>

namespace kvx::solver {

struct SolverState;

class SolverIo {
  public:
    virtual ~SolverIo() = default;
    // FatalError(code): error window, error line in the listing, files closed, run ended.
    [[noreturn]] virtual void Fatal(SolverState& s, int code) = 0;
    // Text into the progress window (no implied newline; "\r" ends a line).
    virtual void Progress(std::string_view text) = 0;
    // The waiting character, taken from the buffer, or 0; never blocks.
    virtual int PollKey() = 0;
    // Time of day as "HH:MM:SS".
    virtual std::string TimeOfDay() = 0;
    // Ends the run at once without an error line (abort keys B and C).
    [[noreturn]] virtual void EndRun(SolverState& s) = 0;
};

} // namespace kvx::solver
