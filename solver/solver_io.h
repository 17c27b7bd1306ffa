// The solver's view of the program around it: screen, keyboard and clock. The phases never
// touch a screen themselves, so the whole run can be driven headless in tests.
#pragma once

#include <string>
#include <string_view>

#include "solver/solver_state.h"

namespace kvx::solver {
// What the phases need from the program around them (screen, keyboard, listing).
class SolverIo { public:
  virtual ~SolverIo() = default;
  [[noreturn]] virtual void Fatal(SolverState& s, int code) = 0;   // FatalError(code)
  virtual void Progress(std::string_view text) = 0;                // text into the progress window (no implied newline; "\r" ends a line)
  virtual int PollKey() = 0;                                       // waiting character or 0, never blocks
  virtual std::string TimeOfDay() = 0;                             // "HH:MM:SS"
};
}
