// The plotter of a fuzz process.
#pragma once

#include "plotter/plotter_state.h"

namespace kvx::fuzz {

// One machine and plotter state for the process, made on the first call, as in a program
// run; every message is answered with RETURN.
kvx::plotter::PlotterState& ProcessPlotter();

} // namespace kvx::fuzz
