#include "solver/assembly.h"

#include <array>

#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "solver/result_files.h"

namespace kvx::solver {

void AssembleStiffness(SolverState& s, SolverIo& io) {
    io.Progress("STIFF " + io.TimeOfDay());
    s.stiffness.store.Create(1, static_cast<int>(s.stiffness.capacity));
    s.stiffness.factorised = false;
    // Packed upper triangle of one member matrix, row by row: K(i,j), i <= j, at o(i) + j.
    std::array<double, 79> packed{};
    std::array<int, 13> o{};
    o[1] = 0;
    for (int i = 1; i < 12; ++i)
        o[i + 1] = o[i] - i + 12;
    BuildMemberMatrices(s);
    for (int m = 1; m <= s.nmem; ++m) {
        const Matrix12& k = MatricesOf(s, m).global;
        for (int i = 1; i <= 12; ++i)
            for (int j = i; j <= 12; ++j)
                packed[o[i] + j] = k[Index12(i, j)];
        for (int i = 1; i <= 12; ++i) {
            const int e1 = s.meq(i, m);
            if (e1 <= 0) continue;
            for (int j = 1; j <= 12; ++j) {
                const int e2 = s.meq(j, m);
                if (e2 <= 0 || e2 > e1) continue;
                const double kij = i <= j ? packed[o[i] + j] : packed[o[j] + i];
                const long pos = s.stiffness.diagonal(e1) + (e1 - e2);
                s.stiffness.store(pos) += kij;
            }
        }
    }
    for (int k = 1; k <= s.nspring; ++k) {
        const int n = s.spring_node(k);
        for (int d = 1; d <= 6; ++d) {
            const int e = s.eq(d, n);
            if (e > 0) s.stiffness.store(s.stiffness.diagonal(e)) += s.spring_k(k, d);
        }
    }
    for (long i = 1; i <= s.stiffness.length; ++i)
        RequireFinite(s.stiffness.store(i), "stiffness");
    io.Progress("-" + io.TimeOfDay() + "\r");
}

} // namespace kvx::solver
