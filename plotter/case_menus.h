// Menu items H and V: a load case or combination is chosen, its values assembled (a
// combination as the sum of factor x load case, in 8-byte reals) and handed to a viewer.
#pragma once

#include <string>

#include "plotter/plotter_state.h"

namespace kvx::plotter {

// Case list, then component window, then the force viewer; ESC in the case list leaves.
void ForceMenu(PlotterState& s, const std::string& model_name);
// One case window per shown case; ESC or the end of the cases leaves.
void DisplacementMenu(PlotterState& s, const std::string& model_name);

// Cases in the force menu's list per page (four columns of 15).
inline constexpr int kCasesPerPage = 60;

} // namespace kvx::plotter
