// Routines of the package's design that nothing in the run calls and no menu reaches: the
// readers that take the influence files (influence.h) back into tables, and the live-load
// envelope over a grid of panels. They are kept so the package stays complete, and tested,
// apart from the run's own routines.
#pragma once

#include "solver/solver_state.h"

namespace kvx::solver {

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
