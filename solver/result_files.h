// The run's result record files (layout and record access in model/result_records.h).
#pragma once

#include <string>

#include "model/result_records.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// The file path of a run's result file of the layout.
std::string ResultPath(const SolverState& s, const ResultLayout& layout);

// Creates the three files at their exact size: NN, member count and NREAC zero records (a
// reaction record carrying its node's internal number).
void CreateResultFiles(SolverState& s);
void WriteDisplacements(SolverState& s, int c); // column c from the DOF displacement vector
void WriteMemberForces(SolverState& s, int c);  // from the member end force table
void WriteReactions(SolverState& s, int c);     // from the DOF force vector
void ReadDisplacements(SolverState& s);         // all NLC columns into the displacement table
void ReadReactions(SolverState& s);             // into the reaction table

} // namespace kvx::solver
