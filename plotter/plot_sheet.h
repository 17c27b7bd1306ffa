// What every pen-plotter sheet shares: the pen widths, the set-up that makes one user unit
// a millimetre, the border of the 380.55 x 263.55 mm drawing area and the title block.
#pragma once

#include <string>

#include "model/projection.h"
#include "plotter/plot_stream.h"

namespace kvx::plotter {

// The drawing area of a sheet in millimetres, and where a frame's middle goes.
inline constexpr double kSheetWidth = 380.55;
inline constexpr double kSheetHeight = 263.55;
inline constexpr double kSheetMiddleX = 190;
inline constexpr double kSheetMiddleY = 130;

// Pens.
inline constexpr int kPenTitle = 1;
inline constexpr int kPenLabelI = 2;
inline constexpr int kPenMember = 3;
inline constexpr int kPenBorder = 4;
inline constexpr int kPenDiagram = 5;
inline constexpr int kPenOrdinate = 6;

void PlotPenWidths(PlotStream& out);
void PlotSheetSetup(PlotStream& out);
void PlotBorder(PlotStream& out);

struct TitleBlock {
    std::string title;
    float frame_scale = 0;
    bool has_value_scale = true; // the frame sheets have none
    float value_scale = 0;
    std::string frame_name;
    Point3f eye, view;
    bool bird = false; // perspective
};
void PlotTitleBlock(PlotStream& out, const TitleBlock& block);

} // namespace kvx::plotter
