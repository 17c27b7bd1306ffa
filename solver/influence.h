// The factorised stiffness file, and the influence-line mode (a unit load on every node in
// turn) with its three influence files (read back by influence_uncalled.h).
//
// Influence files beside the analysis data file, raw little-endian 4-byte reals, no header:
//   "IND" k = 6 node displacements (DOF order; own axes at an inclined node) per node
//   "INF" k = 12 member end forces (order of the member force result file) per member
//   "INR" k = 6 reaction components per entry of the reaction node list
// Item r (node, member, reaction entry), position p = 1..P (P = NN, position p is internal
// node p): the block of k values at byte 4 k ((r - 1) P + (p - 1)).
#pragma once

#include <ios>

#include "solver/solver_io.h"
#include "solver/solver_state.h"

namespace kvx::solver {

// "DSS": NEQ (16-bit), then for i = 1..NEQ the diagonal address DIAG(i) (16-bit) and the
// pivot A(DIAG(i)) of equation i (8-byte real): 2 + 10 NEQ bytes. Built in memory and
// written with the result files when the run ends.
void WriteFactorFile(SolverState& s);

// The load of unit-load position p: a force 1 in global x at internal node p (turned into
// the node's own axes at an inclined node), put into the DOF force vector and through the
// load vector assembly into the equation load vector. Fatal error 501 when the position
// names no node.
void UnitLoadVector(SolverState& s, SolverIo& io, int p, CaseTables& t);

// Position p's blocks of every item (files created anew at position 1): from the DOF
// displacement vector, and from a case's member end force table and DOF force vector (at the
// reaction nodes).
void WriteInfluenceDisp(SolverState& s, int p);
void WriteInfluenceForce(SolverState& s, int p, const Table2<double>& end_force);
void WriteInfluenceReaction(SolverState& s, int p, const Table<double>& dof_force);

// The byte position of the block of item r (1..), unit-load position p (1..positions), of k
// values; a position outside the range is the subscript stop.
std::streamoff InfluenceBlockAt(int k, int r, int p, int positions);

} // namespace kvx::solver
