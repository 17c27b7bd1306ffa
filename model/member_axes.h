// Member axes and the own axes of inclined nodes, from coordinates and the member angle, as
// the solver builds them for its stiffness and loads and the plotter for its diagrams.
// Coordinates are the model's 4-byte reals widened to 8 bytes.
#pragma once

#include <array>

namespace kvx {

using Vec3 = std::array<double, 3>;

// Rows of R (global -> member axes): R(a, b) is entry 3 (a - 1) + b - 1.
using DirectionCosines = std::array<double, 9>;

// Axis matrix, a[component][axis]: the columns are the unit x, y and z axes in global
// components, held as 4-byte reals.
using AxisMatrix = std::array<std::array<float, 3>, 3>;

// Force x, y, z then moment x, y, z at a node.
using NodeVector = std::array<double, 6>;

enum class AxesStatus {
    kOk,
    kZeroLength, // the second point coincides with the first
    kNoPlane,    // the third point is on the line of the first two (or at the first)
};

// The reference node n of a member angle -n (0 for a roll angle of 0 or more; a huge value
// is cut to 1E9 so that it stays a number beyond every node).
long MemberReferenceNode(double angle);

// Axes through three points: x from p towards q, the x-y plane through r, y on r's side.
// The axes are not usable unless the status is kOk.
AxesStatus ThreePointAxes(const Vec3& p, const Vec3& q, const Vec3& r, AxisMatrix& a);

// An inclined node's own axes: x towards its X-node, y on the side of its Y-node.
inline AxesStatus InclinedNodeAxes(const Vec3& node, const Vec3& x_node, const Vec3& y_node,
                                   AxisMatrix& a) {
    return ThreePointAxes(node, x_node, y_node, a);
}

// Member axes from end i to end j: an angle of 0 or more is a roll angle in degrees about
// the member's x axis; a negative angle takes the x-y plane through `reference` (the
// coordinates of MemberReferenceNode(angle), unused otherwise). A member within 1E-5 of the
// global Y direction has its z axis along global Z before the roll.
AxesStatus MemberAxes(const Vec3& start, const Vec3& end, double angle, const Vec3& reference,
                      DirectionCosines& r);

// Global components -> along the node's axes (A' times the force and the moment part), and
// back (A times each part).
NodeVector GlobalToNodeAxes(const AxisMatrix& a, const NodeVector& global);
NodeVector NodeToGlobalAxes(const AxisMatrix& a, const NodeVector& local);

} // namespace kvx
