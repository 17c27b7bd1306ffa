// The result tables of the listing (displacements, member end forces, reactions) for the
// load cases (listing mode 1) and the combinations (mode 2), and the combination input.
#pragma once

#include "solver/solver_io.h"

namespace kvx::solver {

void ListDisplacements(SolverState& s);
// Mode 1 also puts the elastic support forces into the reaction table.
void ListMemberForces(SolverState& s);
void ListReactions(SolverState& s);

// Reads and lists combination k from the analysis data file. A term naming a load case
// outside 1..NLC is fatal error 107 (after its line is listed).
void ReadCombination(SolverState& s, SolverIo& io, int k);

} // namespace kvx::solver
