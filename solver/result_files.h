// The run's result record files: built in memory column by column (layout and record
// access in model/result_records.h) and written once when the run ends.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "model/result_records.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// The file path of a run's result file of the layout.
std::string ResultPath(const SolverState& s, const ResultLayout& layout);

// Creates the three files' images at their exact size: NN, member count and NREAC zero
// records (a reaction record carrying its node's internal number).
void CreateResultFiles(SolverState& s);
// Column c of each file. A value that is not finite as a 4-byte real is the overflow stop
// (ERR=6), before any file is replaced.
void WriteDisplacements(SolverState& s, int c); // from the DOF displacement vector
// From a load case's member end force table and DOF force vector (CaseTables).
void WriteMemberForces(SolverState& s, int c, const Table2<double>& end_force);
void WriteReactions(SolverState& s, int c, const Table<double>& dof_force);
// All NLC columns into the output phase's tables, from the images.
void TakeDisplacements(SolverState& s);
void TakeReactions(SolverState& s);

// All NLC columns of the files on the disk into the tables (for the readers' checks).
void ReadDisplacements(SolverState& s);
void ReadReactions(SolverState& s);

// The overflow stop (ERR=6) naming what was formed, when v is not finite.
[[noreturn, gnu::cold]] void NotFiniteStop(std::string_view what);
inline void RequireFinite(double v, std::string_view what) {
    if (!std::isfinite(v)) [[unlikely]]
        NotFiniteStop(what);
}

// Writes the listing, the result record files (once created) and the factorised
// stiffness file in one step: a run that ended normally or was stopped by the user.
void FinishRunFiles(SolverState& s);

} // namespace kvx::solver
