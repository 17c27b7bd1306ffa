// The stiffness phase: member and elastic support stiffnesses summed into the profile store.
#pragma once

#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// Creates the profile store (1..store size, zero) and adds every member's global stiffness
// (own axes at inclined ends) and the elastic support constants of DOFs with an equation.
void AssembleStiffness(SolverState& s, SolverIo& io);

} // namespace kvx::solver
