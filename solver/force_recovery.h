// Force recovery of one load case: displacements of every DOF, member end forces in
// section-force signs, reactions at the DOFs with restraint digit 1.
#pragma once

#include "solver/solver_state.h"

namespace kvx::solver {

// DOF displacement vector from a case's solution (its equation load vector 1..NEQ); a DOF
// without an equation takes its prescribed value (a tied DOF its final master's).
void ExpandDisplacements(SolverState& s, const Table<double>& eq_load,
                         const Table2<float>& prescribed);

// A case's member end force table -> section forces; its DOF force vector -> reactions (0
// at DOFs without restraint digit).
void MemberEndForces(SolverState& s, Table<double>& dof_force, Table2<double>& end_force);

// Elastic support forces into the reaction table (all NLC columns of the output phase):
// -K d is added at the support's DOFs that have an equation; the reactions of restrained
// components are kept.
void ElasticSupportReactions(SolverState& s);

} // namespace kvx::solver
