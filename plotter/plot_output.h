// The plotter's printer output: the pen-plotter sheets of a force diagram, a displaced
// shape and the frame, placed from the current view, and the end of a printer job.
#pragma once

#include <string>
#include <string_view>

#include "plotter/diagrams.h"
#include "plotter/plot_data.h"
#include "plotter/plotter_state.h"

namespace kvx::plotter {

// The force diagram of component q at frame scale 1 : p and value scale v; the caller ends
// the sheet with "AF".
void PlotForceDiagram(PlotterState& s, std::string_view title, ForceValues& f, float p, float v,
                      int q);
// The displaced shape, displacements divided by v; the caller ends the sheet.
void PlotDisplacement(PlotterState& s, std::string_view title, const DisplacementTable& d, float p,
                      float v);
// The frame's two sheets, node numbers and member numbers, each ended with "AF".
void PlotFrameSheets(PlotterState& s, const std::string& model_name, float p);

// Sends "AF", the end of a pen-plotter sheet.
void EndSheet(Printer& printer);

// Writes the printer job to its file in the data directory and names the file, or why
// there is none, on the screen's last row.
void EndPrinterJob(PlotterState& s, PrinterJobKind kind);

} // namespace kvx::plotter
