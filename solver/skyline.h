// Profile (skyline) store of the global stiffness: equation numbering, profile set-up,
// in-place L D L' factorisation and the solve of one load vector.
#pragma once

#include <functional>

#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// Input checks that the equation numbering relies on: restraint digits 0 or 1 and no
// cycle of master nodes (fatal error 201); then the member geometry and end-connection
// codes (204, 206).
void CheckStructure(SolverState& s, SolverIo& io);

enum class SkylineStatus {
    kOk,
    kStoreTooSmall,    // the profile does not fit into the store size (fatal error 301)
    kNonPositivePivot, // the factorisation met a pivot that is not positive (fatal error 401)
    kStopped,          // the solve was asked to stop
};

// Equation numbers EQ, the member equation table, DIAG, NEQ and NPROF.
SkylineStatus NumberEquations(SolverState& s);
// The phase around it: CheckStructure, the progress line, fatal error 301 when the profile
// does not fit into the store size.
void SkylineSetup(SolverState& s, SolverIo& io);

// Factorises the profile store in place; stops at the first pivot that is not positive.
SkylineStatus SkylineDecompose(ProfileStiffness& k);

// Asked once per row of the back substitution whether the solve is to stop.
using StopRequest = std::function<bool()>;
// The run's stop request: the key "B" waiting.
StopRequest KeyBStops(SolverIo& io);

// Solves with the factorised store: a case's equation load vector v 1..NEQ becomes the
// solution.
SkylineStatus SkylineSolve(const ProfileStiffness& k, Table<double>& v,
                           const StopRequest& stop_requested);

} // namespace kvx::solver
