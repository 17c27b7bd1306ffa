#include "solver/force_recovery.h"

#include "solver/load_vector.h"
#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "solver/result_files.h"

namespace kvx::solver {

void ExpandDisplacements(SolverState& s, const Table<double>& eq_load,
                         const Table2<float>& prescribed) {
    for (int n = 1; n <= s.nn; ++n)
        for (int d = 1; d <= 6; ++d) {
            const int k = 6 * (n - 1) + d;
            const int e = s.eq(d, n);
            // Equation numbers of zero or below mean that the DOF was not solved for.
            s.dof_disp(k) = e > 0 ? eq_load(e) : PrescribedValue(s, prescribed, n, d);
            RequireFinite(s.dof_disp(k), "displacements");
        }
}

void MemberEndForces(SolverState& s, Table<double>& dof_force, Table2<double>& end_force) {
    const int ndof = 6 * s.nn;
    for (int k = 1; k <= ndof; ++k)
        dof_force(k) = s.restraint(k) == 0 ? 0.0 : -dof_force(k);
    static constexpr int kSign[13] = {0, -1, 1, 1, -1, 1, -1, 1, -1, -1, 1, -1, 1};
    for (int m = 1; m <= s.nmem; ++m) {
        const int ni = s.start_node(m), nj = s.end_node(m);
        const MemberMatrices& mm = MatricesOf(s, m);
        const MemberFrame& frame = FrameOf(s, m);
        const DirectionCosines& r = frame.rotation;
        Vector12 u, v, g;
        for (int d = 1; d <= 6; ++d) {
            u[d - 1] = s.dof_disp(6 * (ni - 1) + d);
            u[d + 5] = s.dof_disp(6 * (nj - 1) + d);
        }
        // v = P u, every row summed over c in order (12 sums side by side).
        v.fill(0.0);
#pragma GCC unroll 12
        for (std::size_t c = 0; c < 12; ++c)
#pragma GCC unroll 12
            for (std::size_t j = 0; j < 12; ++j)
                v[j] += mm.force_cols[12 * c + j] * u[c];
        for (int j = 1; j <= 12; ++j)
            end_force(m, j) = kSign[j] * (v[j - 1] + end_force(m, j));
        bool restrained = false;
        for (int d = 1; d <= 6; ++d)
            if (s.restraint(6 * (ni - 1) + d) != 0 || s.restraint(6 * (nj - 1) + d) != 0)
                restrained = true;
        if (!restrained) continue;
        for (int b = 1; b <= 4; ++b)
            for (int a = 1; a <= 3; ++a)
                g[3 * b - 4 + a] = Rot(r, 1, a) * v[3 * b - 3] + Rot(r, 2, a) * v[3 * b - 2] +
                                   Rot(r, 3, a) * v[3 * b - 1];
        if (frame.inclined) {
            MatTVec12(*frame.inclined, g, u);
            g = u;
        }
        for (int d = 1; d <= 6; ++d) {
            const int ki = 6 * (ni - 1) + d, kj = 6 * (nj - 1) + d;
            if (s.restraint(ki) == 1) dof_force(ki) += g[d - 1];
            if (s.restraint(kj) == 1) dof_force(kj) += g[d + 5];
        }
    }
}

void ElasticSupportReactions(SolverState& s) {
    for (int c = 1; c <= s.nlc; ++c)
        for (int k = 1; k <= s.nspring; ++k) {
            const int n = s.spring_node(k);
            for (int j = 1; j <= 6; ++j) {
                if (s.eq(j, n) <= 0) continue;
                const int r = 6 * n - 6 + j;
                // Adds to the table, so it must run once per set of results. Several supports on
                // one node sum up: k = 500 and d = 0.002 contribute -1.
                s.react_table(r, c) += -s.disp_table(r, c) * s.spring_k(k, j);
            }
        }
}

} // namespace kvx::solver
