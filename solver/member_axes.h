// Member axes, the own axes of inclined nodes, the inclined-end transforms and the dense
// matrix products shared by the stiffness, load and recovery routines.
#pragma once

#include <array>

#include "model/member_axes.h"
#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// Creates the direction cosine record, the axis matrix and the member work matrices and
// vectors (1..12 with a spare 13th entry) unless they exist already.
void PrepareWorkTables(SolverState& s);

// Direction cosine record of member m: rows of R (global -> member axes). A member angle
// of 0 or more is a roll angle in degrees; -n names reference node n.
void MemberRotation(SolverState& s, int m);

// Axis matrix (columns x, y, z): x from p towards q, x-y plane through r, y on r's side.
void ThreeNodeAxes(SolverState& s, int p, int q, int r);

// The own axes of internal node n when it is an inclined node (its first record).
bool InclinedNodeAxesOf(SolverState& s, int n, AxisMatrix& a);

// Axis matrix of inclined record k into both end-i (rows/columns 1-6) or end-j (7-12)
// blocks of the inclined transform (work matrix 3).
void InclinedBlockI(SolverState& s, int k);
void InclinedBlockJ(SolverState& s, int k);

// The inclined transform of member m into work matrix 3: the identity with the axis matrix
// of each inclined end in its blocks (work matrix 4 cleared); whether an end is inclined.
bool InclinedTransform(SolverState& s, int m);

// K (work matrix 1, global axes) -> Tinc' K Tinc when an end of m is an inclined node.
void InclinedEndTransform(SolverState& s, int m);
// P = K T (work matrix 2) -> P Tinc when an end of m is an inclined node, leaving the
// inclined transform in work matrix 3 for force recovery; whether an end is inclined.
bool InclinedForceTransform(SolverState& s, int m);

// Dense products on n x n matrices and n-vectors (indices 1..n), result in C / c.
void MatMul(int n, const Table2<double>& a, const Table2<double>& b, Table2<double>& c);
void MatTMul(int n, const Table2<double>& a, const Table2<double>& b, Table2<double>& c);
void MatVec(int n, const Table2<double>& a, const Table<double>& b, Table<double>& c);
void MatTVec(int n, const Table2<double>& a, const Table<double>& b, Table<double>& c);

// The same products on a 12 x 12 row-major member matrix and 12-vectors (0-based), summed
// in the same order.
using Matrix12 = std::array<double, 144>;
using Vector12 = std::array<double, 12>;
void MatVec12(const Matrix12& a, const Vector12& b, Vector12& c);
void MatTVec12(const Matrix12& a, const Vector12& b, Vector12& c);

// Geometry checks before any member axes are built: a member of zero length, a reference
// node that is not a node or lies on the member's line (204); an inclined node record whose
// three nodes do not span a plane (206).
void CheckMemberGeometry(SolverState& s, SolverIo& io);

// R(a, b) of the direction cosine record.
inline double Rot(const SolverState& s, int a, int b) {
    return s.dircos(3 * (a - 1) + b);
}

} // namespace kvx::solver
