// The load vector of one load case (its tables t, on the run's model s): equivalent node
// loads of the loaded members, the terms of prescribed displacements, and the equation load
// vector in equation order.
#pragma once

#include "model/member_axes.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// A node load along the global axes into the DOF force vector of node n: taken along the
// node's own axes where the node is inclined.
void AddNodeLoad(const SolverState& s, CaseTables& t, int n, NodeVector global);

// Adds the equivalent node loads of every flagged member to the DOF force vector, applies
// the prescribed displacements (PrescribedDisplacementLoads) and fills the equation load
// vector: 1..NEQ the equations, then the DOFs with restraint digit 1 in DOF order; loads on
// tied DOFs go to the master's equation.
void AssembleLoadVector(const SolverState& s, CaseTables& t);

// Load terms of the prescribed displacement table: every DOF without an equation takes its
// prescribed value (a tied DOF its final master's); for each member touching such a DOF
// with a non-zero value, minus K u goes to the DOF force vector at the DOFs that have an
// equation. Values on DOFs that have an equation are not applied.
void PrescribedDisplacementLoads(const SolverState& s, CaseTables& t);

// The prescribed value of DOF d of node n (without an equation) in a case's prescribed
// table: its own, or that of the node it is tied to.
double PrescribedValue(const SolverState& s, const Table2<float>& prescribed, int n, int d);

} // namespace kvx::solver
