// The screen pictures of one load case: the diagram of one member end-force component
// along every member and the displaced shape, with the digit font and the value labels.
#pragma once

#include <string>
#include <string_view>

#include "plotter/plot_data.h"
#include "plotter/plotter_state.h"
#include "plotter/view_projection.h"

namespace kvx::plotter {

// Force values of one component: (end 1-2, member 0..member count); (2, 0) is the
// sentinel the first member's end-i label is compared with.
using ForceValues = Table2<double>;
ForceValues MakeForceValues(const PlotModel& model);

// Where a force diagram draws the value of component q (1-6) at a member end, on the screen
// and on the sheet alike: factor x value along local y (Fx, Fy, Mx, Mz) or local z (Fz, My),
// the offset from the end node in global axes. factor is -1 / the value scale, so a positive
// value lies on the negative side of the axis.
Point3f OrdinateOffset(const MemberAxesTable& axes, int q, double factor, double value);

// The diagram of component q (1-6: Fx, Fy, Fz, Mx, My, Mz) on the drawing page at
// magnification m (the one just given to ProjectNodes) and value scale v (force per model
// length); shift moves the labels by label widths.
void DrawForceDiagram(PlotterState& s, std::string_view title, ForceValues& f, float m, float v,
                      int shift, int q);

// The displaced shape: displacements (global axes) divided by v, magnified by m.
void DrawDisplacement(PlotterState& s, std::string_view title, const DisplacementTable& d, float m,
                      float v);

// A value label beside (x, y) with the picture "#######.#", clear of the two labels placed
// before it; x and y may move.
void DrawValueLabel(PlotterScreen& s, float& x, float& y, double value, float c, float sn,
                    float colour);

// Reads the digit glyph cache, or renders and writes it; sets the graphic mode.
void LoadDigitFont(PlotterScreen& s);

// value rounded to the picture's decimals (written back) as a text of the picture's width.
std::string FormatFixed(float& value, std::string_view picture);

// The shortest number text of a 4-byte real, without a leading blank.
std::string NumberText(float value);

// Picture offset that puts the middle of the projected extent at the screen centre.
void PictureOffset(const ViewState& view, float m, float& cx, float& cy);

} // namespace kvx::plotter
