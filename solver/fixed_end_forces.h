// Fixed-end forces of member loads, temperature loads and prestress loads, in member axes,
// added to the member's row of the member end force table (per load case).
#pragma once

#include "solver/solver_state.h"

namespace kvx::solver {

// Adds the fixed-end forces of one primitive local load (types 1..10; others add nothing)
// on member m: t position a from end i, value p.
void FixedEndForces(SolverState& s, int m, int t, double a, double p);

// One member load record's load on member m (member number already checked): flags m,
// resolves global-direction and self-weight types into primitives.
void MemberLoadForces(SolverState& s, int m, int type, double wp, double al);

// Temperature change t on member m: flags m, adds the restrained-bar axial forces.
void TemperatureForces(SolverState& s, int m, double t);

// Prestress record values on member m: sets its prestress flag and adds the end forces.
void PrestressForces(SolverState& s, int m, double pi, double pj, double miy, double miz,
                     double mjy, double mjz);

} // namespace kvx::solver
