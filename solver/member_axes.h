// Member axes, the own axes of inclined nodes, the inclined-end transforms and the dense
// matrix products shared by the stiffness, load and recovery routines.
#pragma once

#include <array>
#include <cstddef>

#include "model/member_axes.h"
#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

using Matrix12 = std::array<double, 144>; // a 12 x 12 member matrix, row-major
using Vector12 = std::array<double, 12>;
// Where entry (i, j), 1-based, of a 12 x 12 member matrix lies.
constexpr std::size_t Index12(int i, int j) {
    return static_cast<std::size_t>(12 * (i - 1) + (j - 1));
}

// Direction cosine record of member m: rows of R (global -> member axes). A member angle
// of 0 or more is a roll angle in degrees; -n names reference node n.
DirectionCosines MemberRotation(const SolverState& s, int m);
// R(a, b) of a direction cosine record.
inline double Rot(const DirectionCosines& r, int a, int b) {
    return r[static_cast<std::size_t>(3 * (a - 1) + (b - 1))];
}

// Axis matrix (columns x, y, z): x from p towards q, x-y plane through r, y on r's side.
AxisMatrix ThreeNodeAxes(const SolverState& s, int p, int q, int r);

// The own axes of internal node n when it is an inclined node (its first record).
bool InclinedNodeAxesOf(const SolverState& s, int n, AxisMatrix& a);

// The inclined transform t of member m: the identity with the axis matrix of each inclined
// end in both its blocks (rows/columns 1-6 at end i, 7-12 at end j); whether an end is
// inclined.
bool InclinedTransform(const SolverState& s, int m, Matrix12& t);

// K (global axes) -> Tinc' K Tinc when an end of m is an inclined node.
void InclinedEndTransform(const SolverState& s, int m, Matrix12& k);
// P = K T -> P Tinc when an end of m is an inclined node, with the inclined transform in t
// for force recovery; whether an end is inclined.
bool InclinedForceTransform(const SolverState& s, int m, Matrix12& p, Matrix12& t);

// Dense products on 12 x 12 row-major member matrices and 12-vectors (0-based), the result
// in c, each sum taken two products at a time in the same order.
void MatMul12(const Matrix12& a, const Matrix12& b, Matrix12& c);
void MatTMul12(const Matrix12& a, const Matrix12& b, Matrix12& c);
void MatVec12(const Matrix12& a, const Vector12& b, Vector12& c);
void MatTVec12(const Matrix12& a, const Vector12& b, Vector12& c);

// Geometry checks before any member axes are built: a member of zero length, a reference
// node that is not a node or lies on the member's line (204); an inclined node record whose
// three nodes do not span a plane (206).
void CheckMemberGeometry(SolverState& s, SolverIo& io);

} // namespace kvx::solver
