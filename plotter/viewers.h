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
// Shows the frame alone; its pen-plotter sheets carry model_name in their titles.
void FrameMenu(PlotterState& s, const std::string& model_name);

// The frame's members on the drawing page at magnification m (the one just given to
// ProjectNodes): members with an end at or behind the eye, or more than 50 pixels off the
// screen, are left out.
void DrawFrame(PlotterState& s, float m);

} // namespace kvx::plotter
