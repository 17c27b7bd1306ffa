#include "solver/influence.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "model/result_records.h"
#include "platform/error_stop.h"
#include "solver/load_vector.h"

namespace kvx::solver {

namespace {

// Low byte first, whatever the machine's own order: the value 258 with n = 2 gives the bytes 2, 1.
void PutBytes(std::vector<char>& out, std::uint64_t u, int n) {
    for (int b = 0; b < n; ++b)
        out.push_back(static_cast<char>(u >> (8 * b)));
}

} // namespace

std::streamoff InfluenceBlockAt(int k, int r, int p, int positions) {
    if (p < 1 || p > positions) RaiseErrorStop(kErrSubscriptOutOfRange, "unit-load position");
    return std::streamoff(4) * k * (std::streamoff(r - 1) * positions + (p - 1));
}

void WriteFactorFile(SolverState& s) {
    std::vector<char> bytes;
    PutBytes(bytes, static_cast<std::uint16_t>(s.stiffness.equations), 2);
    for (int i = 1; i <= s.stiffness.equations; ++i) {
        PutBytes(bytes, static_cast<std::uint16_t>(s.stiffness.diagonal(i)), 2);
        PutBytes(bytes, std::bit_cast<std::uint64_t>(s.stiffness.store(s.stiffness.diagonal(i))),
                 8);
    }
    s.dss.assign(bytes.begin(), bytes.end());
}

void UnitLoadVector(SolverState& s, SolverIo& io, int p, CaseTables& t) {
    const int u = (p >= 1 && p <= s.nn) ? s.user_number(p) : 0;
    const int n = (u >= 1 && u <= s.nn) ? s.internal_number(u) : 0;
    if (n < 1 || n > s.nn) io.Fatal(s, kFatalNodeLoad);
    // A force 1 in global x, entered as a node load; nothing else (the tables are new: no
    // member loads, no prescribed displacements).
    AddNodeLoad(s, t, n, {1, 0, 0, 0, 0, 0});
    s.load_counts = {1, 0, 0, 0, 0};
    AssembleLoadVector(s, t);
}

namespace {

// Position 1 starts an influence file's image anew (blocks of k values, items x positions).
void StartImage(SolverState::InfluenceImage& f, int k, int items, int p, int positions) {
    // Later positions keep the image and fill in their own blocks. A run that starts at another
    // position still gets an image, with zeros in the blocks not written.
    if (p != 1 && f.created) return;
    // A negative item count is taken as none, which keeps the size from wrapping round to a huge
    // number.
    f.bytes.assign(std::size_t(4) * k * (items > 0 ? items : 0) * positions, '\0');
    f.extent = 0;
    f.created = true;
}

// Block (item r, position p) of k values as 4-byte reals into an influence file's image.
void PutBlock(SolverState::InfluenceImage& f, int k, int items, int r, int p, int positions,
              const double* v) {
    const auto at = static_cast<std::size_t>(InfluenceBlockAt(k, r, p, positions));
    if (r < 1 || r > items) RaiseErrorStop(kErrSubscriptOutOfRange, "influence item");
    for (int i = 0; i < k; ++i)
        StoreReal4(f.bytes.data() + at + 4 * i, static_cast<float>(v[i]));
    f.extent = std::max(f.extent, at + std::size_t(4) * k);
}

} // namespace

// Must follow ExpandDisplacements for the same position. The blocks of one position lie NN blocks
// apart, because an item's positions are kept together.
void WriteInfluenceDisp(SolverState& s, int p) {
    StartImage(s.ind, 6, s.nn, p, s.nn);
    for (int r = 1; r <= s.nn; ++r) {
        double v[6];
        for (int k = 1; k <= 6; ++k)
            v[k - 1] = s.dof_disp(6 * (r - 1) + k);
        PutBlock(s.ind, 6, s.nn, r, p, s.nn, v);
    }
}

void WriteInfluenceForce(SolverState& s, int p, const Table2<double>& end_force) {
    StartImage(s.inf, 12, s.nmem, p, s.nn);
    for (int r = 1; r <= s.nmem; ++r) {
        double v[12];
        for (int k = 1; k <= 12; ++k)
            v[k - 1] = end_force(r, k);
        PutBlock(s.inf, 12, s.nmem, r, p, s.nn, v);
    }
}

void WriteInfluenceReaction(SolverState& s, int p, const Table<double>& dof_force) {
    StartImage(s.inr, 6, s.nreac, p, s.nn);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        double v[6];
        for (int k = 1; k <= 6; ++k)
            v[k - 1] = dof_force(6 * (n - 1) + k);
        PutBlock(s.inr, 6, s.nreac, r, p, s.nn, v);
    }
}

} // namespace kvx::solver
