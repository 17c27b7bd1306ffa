// The plotter's view of the frame: the eye point window, the projection of nodes and
// points onto the picture plane, and the member axes the diagrams draw along.
#pragma once

#include <array>

#include "plotter/plotter_state.h"

namespace kvx::plotter {

// Lets the user edit eye point, view point and projection kind; on RETURN normalises the
// kind and recomputes the projected extent. result: 1 RETURN, 2 ESC.
void EyeViewWindow(Kit& kit, ViewState& view, const PlotModel& model, int16_t& result);

// Fills the projected node table for nodes 1 to the node count at magnification m.
void ProjectNodes(ViewState& view, const PlotModel& model, float m);

// (x, y, z) in: a global point; out: its picture x and y at magnification 1 and in z its
// horizontal distance s1 along the line of sight from the view point.
void ProjectPoint(ViewState& view, float& x, float& y, float& z);

// Adds node's coordinates to (dx, dy, dz) and projects the sum as ProjectPoint.
void ProjectOffsetNode(ViewState& view, const PlotModel& model, int node, float& dx, float& dy,
                       float& dz);

// Elements 1-3 local x, 4-6 local y, 7-9 local z of member m in global components (index
// 0 unused). False (axes cleared) when the member has no direction: zero length, or a
// reference node on the member's line.
using MemberAxesTable = std::array<double, 10>;
bool MemberAxes(const PlotModel& model, int m, MemberAxesTable& axes);

void MemberLength(const PlotModel& model, int i, int j, float& length);

// The node lies in front of the eye: its depth, without the magnification, beyond the eye's
// own distance e (the third result of ProjectPoint on the eye point).
bool InFrontOfEye(const ViewState& view, int node, float e);

// True for the perspective kind.
inline bool Perspective(const ViewState& v) {
    return v.kind == "B";
}

// The far-point factor a point at or behind the eye is thrown off the picture with.
inline constexpr float kFarPointFactor = 99999.0f;
// Depth of a node at or behind the eye.
inline constexpr float kBehindEyeDepth = 10000.0f;

} // namespace kvx::plotter
