// The viewers the case menus hand a picture to, and the frame view of the main menu.
#pragma once

#include <string>
#include <string_view>

#include "plotter/diagrams.h"
#include "plotter/plot_data.h"
#include "plotter/plotter_state.h"

namespace kvx::plotter {

// Shows the force diagram of component q (1-6).
void ForceViewer(PlotterState& s, std::string_view title, ForceValues& v, int q);
// Shows the displaced shape.
void DisplacementViewer(PlotterState& s, std::string_view title, const DisplacementTable& d);
// Shows the frame alone.
void FrameMenu(PlotterState& s, const std::string& model_name);

} // namespace kvx::plotter
