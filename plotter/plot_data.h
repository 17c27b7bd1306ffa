// Reading a solved model for the plotter: the analysis data file and the node number map
// into the plot model, and one load case at a time from the displacement and member force
// result files, all turned to user node numbers and global axes.
#pragma once

#include <string>

#include "model/member_axes.h"
#include "plotter/plotter_state.h"

namespace kvx::plotter {

// Replaces the plot model, the frame name, the eye point and the view point from the
// analysis data file model_name in the data directory. A file whose numbers do not fit the
// tables, or an inclined node without axes, is refused with a message naming it: the model
// read before stays. False when refused.
bool ReadAnalysisData(PlotterState& s, const std::string& model_name);

// Displacements of load case c for every node (user numbers 1..node count, degrees of
// freedom 1-6, global axes). A result file that is missing, too short, or holds a value
// that is not finite or beyond 1E+30 gives a message naming it and false; the table is then
// unchanged.
using DisplacementTable = Table2<double>;
DisplacementTable MakeDisplacementTable(const PlotModel& model);
bool ReadDisplacementCase(PlotterState& s, const std::string& result_name, int c,
                          DisplacementTable& table);

// Member end forces of load case c into s.forces for members 1..member count; false (with a
// message) as above.
bool ReadForceCase(PlotterState& s, const std::string& result_name, int c);

// Axis matrix of the inclined node p with X-node q and Y-node r (user numbers): a[c][k] is
// global component c of local axis k. False when the three nodes span no plane.
bool InclinedNodeAxes(const PlotModel& model, int p, int q, int r, AxisMatrix& a);

// A node's coordinates widened to 8-byte reals.
Vec3 NodePoint(const PlotModel& model, int n);

} // namespace kvx::plotter
