// Stiffness of one straight prismatic space-frame member: axial, torsion, bending in both
// principal planes with shear deformation and end hinges, rotated to global axes.
#pragma once

#include "solver/member_axes.h"
#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

enum class StiffnessForm {
    kGlobal,   // k = T' K T (global axes), p = K T
    kRecovery, // k = K (member axes), p = K T
};

// One member's stiffness and force matrices (12 x 12, row-major) and its direction cosine
// record.
struct MemberStiffnessMatrices {
    Matrix12 k{};
    Matrix12 p{};
    DirectionCosines rotation{};
    double K(int i, int j) const { return k[Index12(i, j)]; }
    double P(int i, int j) const { return p[Index12(i, j)]; }
};

// Fills the three beam coefficient tables from the built-in data.
void ReadCoefficientTables(SolverState& s);

// Member stiffness of m (see StiffnessForm); the coefficient tables filled first when they
// are not.
MemberStiffnessMatrices MemberStiffness(SolverState& s, int m, StiffnessForm form);

// The matrices and axes of every member, built once from MemberStiffness and the
// inclined-end transforms before the stiffness is assembled; MatricesOf and FrameOf give
// member m's (the subscript error stop for a member not built).
void BuildMemberMatrices(SolverState& s);
const MemberMatrices& MatricesOf(const SolverState& s, int m);
const MemberFrame& FrameOf(const SolverState& s, int m);

// End-connection codes must be four digits 0 or 1 (pairs i and j): else fatal error 204.
void CheckEndConnectionCodes(SolverState& s, SolverIo& io);

// Digits of an end-connection code: d1 end i about z, d2 end i about y, d3 end j about z,
// d4 end j about y.
struct EndDigits {
    int d1, d2, d3, d4;
};
EndDigits SplitEndCode(int code);

} // namespace kvx::solver
