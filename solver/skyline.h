// Profile (skyline) store of the global stiffness: equation numbering, profile set-up,
// in-place L D L' factorisation and the solve of one load vector.
#pragma once

#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// Input checks that the equation numbering relies on: restraint digits 0 or 1 and no
// cycle of master nodes (fatal error 201); then the member geometry and end-connection
// codes (204, 206).
void CheckStructure(SolverState& s, SolverIo& io);

// Equation numbers EQ, the member equation table, DIAG, NEQ and NPROF; fatal error 301
// when the profile does not fit into the store size. Runs CheckStructure first.
void SkylineSetup(SolverState& s, SolverIo& io);

// Factorises the profile store in place; fatal error 401 on a pivot that is not positive.
void SkylineDecompose(SolverState& s, SolverIo& io);

// Solves with the factorised store: the equation load vector 1..NEQ becomes the solution.
// A waiting key "B" during the back substitution ends the run.
void SkylineSolve(SolverState& s, SolverIo& io);

} // namespace kvx::solver
