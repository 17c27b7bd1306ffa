#include "solver/member_axes.h"

#include "solver/member_stiffness.h"

namespace kvx::solver {
namespace {

Vec3 NodePoint(const SolverState& s, long n) {
    return {static_cast<double>(s.x(n)), static_cast<double>(s.y(n)), static_cast<double>(s.z(n))};
}

void PutAxis(SolverState& s, const AxisMatrix& a) {
    for (int c = 1; c <= 3; ++c)
        for (int k = 1; k <= 3; ++k)
            s.axis(c, k) = a[c - 1][k - 1];
}

bool NodeInRange(const SolverState& s, long n) {
    return n >= 1 && n <= s.nn;
}

void EnsureMatrix(Table2<double>& t) {
    if (!t.InRange(1, 1) || !t.InRange(13, 13)) t.Create(0, 13, 0, 13);
}

void EnsureVector(Table<double>& t) {
    if (!t.InRange(1) || !t.InRange(13)) t.Create(0, 13);
}

void InclinedBlocks(SolverState& s, int k, int first) {
    ThreeNodeAxes(s, s.inclined(k, 1), s.inclined(k, 2), s.inclined(k, 3));
    for (int b = 0; b < 2; ++b) {
        const int o = first + 3 * b;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                s.wm3(o + r - 1, o + c - 1) = s.axis(r, c);
    }
}

} // namespace

void PrepareWorkTables(SolverState& s) {
    if (!s.dircos.InRange(1) || !s.dircos.InRange(9)) s.dircos.Create(1, 9);
    if (!s.axis.InRange(1, 1) || !s.axis.InRange(3, 3)) s.axis.Create(1, 3, 1, 3);
    EnsureMatrix(s.wm1);
    EnsureMatrix(s.wm2);
    EnsureMatrix(s.wm3);
    EnsureMatrix(s.wm4);
    EnsureVector(s.wv1);
    EnsureVector(s.wv2);
    EnsureVector(s.wv3);
}

void ThreeNodeAxes(SolverState& s, int p, int q, int r) {
    PrepareWorkTables(s);
    AxisMatrix a;
    ThreePointAxes(NodePoint(s, p), NodePoint(s, q), NodePoint(s, r), a);
    PutAxis(s, a);
}

bool InclinedNodeAxesOf(SolverState& s, int n, AxisMatrix& a) {
    for (int k = 1; k <= s.ninclined; ++k) {
        if (s.inclined(k, 1) != n) continue;
        InclinedNodeAxes(NodePoint(s, s.inclined(k, 1)), NodePoint(s, s.inclined(k, 2)),
                         NodePoint(s, s.inclined(k, 3)), a);
        return true;
    }
    return false;
}

namespace {

// The direction cosine record from the rows of R.
void PutRotation(SolverState& s, const DirectionCosines& r) {
    PrepareWorkTables(s);
    for (int i = 1; i <= 9; ++i)
        s.dircos(i) = r[static_cast<std::size_t>(i - 1)];
}

} // namespace

void MemberRotation(SolverState& s, int m) {
    const int ni = s.start_node(m), nj = s.end_node(m);
    const double v = s.angle(m);
    // A reference node beyond every node ends in the table's index check.
    const long ref = MemberReferenceNode(v);
    const Vec3 reference = v < 0 ? NodePoint(s, ref) : Vec3{};
    DirectionCosines r;
    MemberAxes(NodePoint(s, ni), NodePoint(s, nj), v, reference, r);
    PutRotation(s, r);
}

bool InclinedTransform(SolverState& s, int m) {
    const int ni = s.start_node(m), nj = s.end_node(m);
    Table2<double>& t = s.wm3;
    Table2<double>& w = s.wm4;
    t.Clear();
    w.Clear();
    for (int i = 1; i <= 12; ++i)
        t(i, i) = 1.0;
    bool found = false;
    for (int k = 1; k <= s.ninclined; ++k) {
        if (s.inclined(k, 1) == ni) {
            found = true;
            InclinedBlockI(s, k);
        }
        if (s.inclined(k, 1) == nj) {
            InclinedBlockJ(s, k);
            found = true;
        }
    }
    return found;
}

void InclinedBlockI(SolverState& s, int k) {
    InclinedBlocks(s, k, 1);
}
void InclinedBlockJ(SolverState& s, int k) {
    InclinedBlocks(s, k, 7);
}

void InclinedEndTransform(SolverState& s, int m) {
    if (s.ninclined <= 0) return;
    PrepareWorkTables(s);
    if (!InclinedTransform(s, m)) return;
    MatTMul(12, s.wm3, s.wm1, s.wm4);
    MatMul(12, s.wm4, s.wm3, s.wm1);
}

bool InclinedForceTransform(SolverState& s, int m) {
    if (s.ninclined <= 0) return false;
    PrepareWorkTables(s);
    if (!InclinedTransform(s, m)) return false;
    MatMul(12, s.wm2, s.wm3, s.wm4);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            s.wm2(i, j) = s.wm4(i, j);
    return true;
}

// The sums add two products per step, as (a1 b1 + sum) + a2 b2; an odd n ends with a
// single product (the spare entry of the old layout only ever added 0).
void MatMul(int n, const Table2<double>& a, const Table2<double>& b, Table2<double>& c) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int k = 1; k <= n; k += 2) {
                sum = a(i, k) * b(k, j) + sum;
                if (k + 1 <= n) sum = sum + a(i, k + 1) * b(k + 1, j);
            }
            c(i, j) = sum;
        }
}

void MatTMul(int n, const Table2<double>& a, const Table2<double>& b, Table2<double>& c) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int k = 1; k <= n; k += 2) {
                sum = a(k, i) * b(k, j) + sum;
                if (k + 1 <= n) sum = sum + a(k + 1, i) * b(k + 1, j);
            }
            c(i, j) = sum;
        }
}

void MatVec(int n, const Table2<double>& a, const Table<double>& b, Table<double>& c) {
    for (int i = 1; i <= n; ++i) {
        double sum = 0;
        for (int k = 1; k <= n; k += 2) {
            sum = a(i, k) * b(k) + sum;
            if (k + 1 <= n) sum = sum + a(i, k + 1) * b(k + 1);
        }
        c(i) = sum;
    }
}

void MatTVec(int n, const Table2<double>& a, const Table<double>& b, Table<double>& c) {
    for (int i = 1; i <= n; ++i) {
        double sum = 0;
        for (int k = 1; k <= n; k += 2) {
            sum = a(k, i) * b(k) + sum;
            if (k + 1 <= n) sum = sum + a(k + 1, i) * b(k + 1);
        }
        c(i) = sum;
    }
}

void MatVec12(const Matrix12& a, const Vector12& b, Vector12& c) {
    for (std::size_t i = 0; i < 12; ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < 12; k += 2) {
            sum = a[12 * i + k] * b[k] + sum;
            sum = sum + a[12 * i + k + 1] * b[k + 1];
        }
        c[i] = sum;
    }
}

void MatTVec12(const Matrix12& a, const Vector12& b, Vector12& c) {
    for (std::size_t i = 0; i < 12; ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < 12; k += 2) {
            sum = a[12 * k + i] * b[k] + sum;
            sum = sum + a[12 * (k + 1) + i] * b[k + 1];
        }
        c[i] = sum;
    }
}

void CheckMemberGeometry(SolverState& s, SolverIo& io) {
    for (int m = 1; m <= s.nmem; ++m) {
        const int ni = s.start_node(m), nj = s.end_node(m);
        if (!NodeInRange(s, ni) || !NodeInRange(s, nj)) io.Fatal(s, kFatalMemberRecord);
        const double v = s.angle(m);
        const long ref = MemberReferenceNode(v);
        if (v < 0 && !NodeInRange(s, ref)) io.Fatal(s, kFatalMemberRecord);
        DirectionCosines r;
        const Vec3 reference = v < 0 ? NodePoint(s, ref) : Vec3{};
        if (MemberAxes(NodePoint(s, ni), NodePoint(s, nj), v, reference, r) != AxesStatus::kOk)
            io.Fatal(s, kFatalMemberRecord);
    }
    for (int k = 1; k <= s.ninclined; ++k) {
        const int n = s.inclined(k, 1), xn = s.inclined(k, 2), yn = s.inclined(k, 3);
        if (!NodeInRange(s, n) || !NodeInRange(s, xn) || !NodeInRange(s, yn))
            io.Fatal(s, kFatalInclinedNodeRecord);
        AxisMatrix a;
        if (InclinedNodeAxes(NodePoint(s, n), NodePoint(s, xn), NodePoint(s, yn), a) !=
            AxesStatus::kOk)
            io.Fatal(s, kFatalInclinedNodeRecord);
    }
}

} // namespace kvx::solver
