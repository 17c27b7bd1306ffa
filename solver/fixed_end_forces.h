// Fixed-end forces of member loads, temperature loads and prestress loads, in member axes,
// added to the member's row of a load case's member end force table (lc), on the run's
// model s.
#pragma once

#include "solver/solver_state.h"

namespace kvx::solver {

// Adds the fixed-end forces of one primitive local load (types 1..10; others add nothing)
// on member m: t position a from end i, value p.
void FixedEndForces(const SolverState& s, CaseTables& lc, int m, int t, double a, double p);

// One member load record's load on member m (member number already checked): flags m,
// resolves global-direction and self-weight types into primitives.
void MemberLoadForces(const SolverState& s, CaseTables& lc, int m, int type, double wp, double al);

// Temperature change t on member m: flags m, adds the restrained-bar axial forces.
void TemperatureForces(const SolverState& s, CaseTables& lc, int m, double t);

// Prestress record values on member m: sets its prestress flag and adds the end forces.
void PrestressForces(const SolverState& s, CaseTables& lc, int m, double pi, double pj, double miy,
                     double miz, double mjy, double mjz);

} // namespace kvx::solver
