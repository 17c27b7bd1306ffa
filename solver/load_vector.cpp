#include "solver/load_vector.h"

#include <algorithm>

#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "solver/result_files.h"

namespace kvx::solver {

double PrescribedValue(const SolverState& s, const Table2<float>& prescribed, int n, int d) {
    // A DOF outside the owner table belongs to its own node; otherwise the table names the node
    // whose value counts.
    const int owner = s.dof_owner.InRange(d, n) ? s.dof_owner(d, n) : n;
    return prescribed(owner, d);
}

void PrescribedDisplacementLoads(const SolverState& s, CaseTables& t) {
    // A case without prescribed displacements adds nothing.
    const auto& prescribed = t.prescribed.values();
    if (std::all_of(prescribed.begin(), prescribed.end(), [](float v) { return v == 0; })) return;
    for (int m = 1; m <= s.nmem; ++m) {
        const int ends[2] = {s.start_node(m), s.end_node(m)};
        Vector12 u{}, f;
        bool any = false;
        for (int e = 0; e < 2; ++e)
            for (int d = 1; d <= 6; ++d) {
                if (s.eq(d, ends[e]) > 0) continue;
                const double v = PrescribedValue(s, t.prescribed, ends[e], d);
                u[static_cast<std::size_t>(6 * e + d - 1)] = v;
                if (v != 0) any = true;
            }
        if (!any) continue;
        MatVec12(MatricesOf(s, m).global, u, f);
        for (int e = 0; e < 2; ++e)
            for (int d = 1; d <= 6; ++d)
                if (s.eq(d, ends[e]) > 0)
                    t.dof_force(6 * (ends[e] - 1) + d) -=
                        f[static_cast<std::size_t>(6 * e + d - 1)];
    }
}

void AddNodeLoad(const SolverState& s, CaseTables& t, int n, NodeVector global) {
    AxisMatrix a;
    if (InclinedNodeAxesOf(s, n, a)) global = GlobalToNodeAxes(a, global);
    for (int j = 1; j <= 6; ++j)
        t.dof_force(6 * (n - 1) + j) += global[j - 1];
}

void AssembleLoadVector(const SolverState& s, CaseTables& t) {
    for (int m = 1; m <= s.nmem; ++m) {
        const bool loaded = (t.member_load_flag.InRange(m) && t.member_load_flag(m) != 0) ||
                            (t.prestress_flag.InRange(m) && t.prestress_flag(m) != 0);
        if (!loaded) continue;
        const MemberFrame& frame = FrameOf(s, m);
        const DirectionCosines& r = frame.rotation;
        const double* const f = t.end_force.Row(m, 1, 12);
        Vector12 q;
        for (int b = 1; b <= 4; ++b)
            for (int a = 1; a <= 3; ++a)
                q[3 * b - 4 + a] = -(Rot(r, 1, a) * f[3 * b - 3] + Rot(r, 2, a) * f[3 * b - 2] +
                                     Rot(r, 3, a) * f[3 * b - 1]);
        const int ni = s.start_node(m), nj = s.end_node(m);
        if (frame.inclined) {
            Vector12 turned;
            MatTVec12(*frame.inclined, q, turned);
            q = turned;
        }
        for (int d = 1; d <= 6; ++d) {
            t.dof_force(6 * (ni - 1) + d) += q[d - 1];
            t.dof_force(6 * (nj - 1) + d) += q[d + 5];
        }
    }
    PrescribedDisplacementLoads(s, t);
    const int ndof = 6 * s.nn;
    const int neq_free = ndof - (ndof > 0 ? s.cum_restrained(ndof) : 0);
    for (int k = 1; k <= ndof; ++k) {
        if (s.restraint(k) == 0)
            t.eq_load(k - s.cum_restrained(k)) = t.dof_force(k);
        else
            t.eq_load(neq_free + s.cum_restrained(k)) = t.dof_force(k);
    }
    for (int n = 1; n <= s.nn; ++n)
        for (int d = 1; d <= 6; ++d) {
            const int k = 6 * (n - 1) + d;
            const int e = s.eq(d, n);
            if (s.restraint(k) == 1 && e > 0) t.eq_load(e) += t.dof_force(k);
        }
    for (int e = 1; e <= s.stiffness.equations; ++e)
        RequireFinite(t.eq_load(e), "loads");
}

} // namespace kvx::solver
