// The factorised stiffness file, the influence-line mode (a unit load on every node in
// turn) with its three influence files, and the live-load envelope over a grid of panels.
//
// Influence files beside the analysis data file, raw little-endian 4-byte reals, no header:
//   "IND" k = 6 node displacements (DOF order; own axes at an inclined node) per node
//   "INF" k = 12 member end forces (order of the member force result file) per member
//   "INR" k = 6 reaction components per entry of the reaction node list
// Item r (node, member, reaction entry), position p = 1..P (P = NN, position p is internal
// node p): the block of k values at byte 4 k ((r - 1) P + (p - 1)).
#pragma once

#include <string>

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

// Position p's blocks of every item (files created anew at position 1).
void WriteInfluenceDisp(SolverState& s, int p);     // DOF displacement vector
void WriteInfluenceForce(SolverState& s, int p);    // member end force table
void WriteInfluenceReaction(SolverState& s, int p); // DOF force vector at the reaction nodes

// Position p of every item, back into 8-byte tables (P = s.nn): displacements into
// disp(1..6 NN) in DOF order, forces into force(1..NMEM, 1..12), reactions into
// react(1..NREAC, 1..6). A missing or short file is the general error stop.
void ReadInfluenceDisp(const SolverState& s, int p, Table<double>& disp);
void ReadInfluenceForce(const SolverState& s, int p, Table2<double>& force);
void ReadInfluenceReaction(const SolverState& s, int p, Table2<double>& react);

// The panel load file ("IL"): grid node counts NX, NY and per panel (i, j), i = 1..NX - 1,
// j = 1..NY - 1, the multipliers of the uniform, line and crowd loads and the impact factor.
struct PanelLoads {
    int nx = 0, ny = 0;
    Table2<double> uniform, line, crowd, impact; // 1..NX-1 x 1..NY-1
};
void ReadPanelFile(const SolverState& s, PanelLoads& panels);

// Mean of an influence value over the four corner nodes of every panel: panel (i, j) has
// the user nodes a = (i - 1) NY + j, b = a + NY, c = b + 1, d = a + 1; value holds one
// value per unit-load position (internal node), reached through the internal number table.
void PanelAverages(const SolverState& s, const PanelLoads& panels, const Table<double>& value,
                   Table2<double>& mean);

// Envelope of the live loads for every member force component c (1..6 at end i) and member
// m: the panels where the mean influence of component c is positive (MAX) or negative (MIN)
// are loaded; for each of the six end-i components the uniform, line, impact and crowd
// contributions are summed over those panels (impact: impact factor times the uniform and
// line terms). Each (c, m) block of 48 reals (MAX UNIF, LINE, INPACT, MAN, then MIN, six
// components each) goes to "INM" at byte 4 48 ((c - 1) NMEM + (m - 1)), and the member is
// listed in the result listing.
void LiveLoadEnvelope(SolverState& s, const PanelLoads& panels);

} // namespace kvx::solver
