#include "solver/member_axes.h"

#include <array>
#include <cmath>

namespace kvx::solver {
namespace {

using Vec3 = std::array<double, 3>;

Vec3 NodePoint(const SolverState& s, int n) {
    return {static_cast<double>(s.x(n)), static_cast<double>(s.y(n)), static_cast<double>(s.z(n))};
}

Vec3 Minus(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Norm(const Vec3& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// True when p, q and r fix a set of axes: q apart from p and r off the line p-q.
bool AxesDefined(const SolverState& s, int p, int q, int r) {
    const Vec3 pp = NodePoint(s, p);
    const Vec3 d = Minus(NodePoint(s, q), pp);
    const Vec3 w = Minus(NodePoint(s, r), pp);
    const double ld = Norm(d), lw = Norm(w);
    if (!(ld > 0) || !(lw > 0)) return false;
    // Sine of the angle between p->q and p->r.
    return Norm(Cross(d, w)) > 1e-6 * ld * lw;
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

// Builds the inclined transform for member m; returns whether an end is inclined.
bool BuildInclinedTransform(SolverState& s, int m) {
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
    const Vec3 pp = NodePoint(s, p);
    Vec3 x = Minus(NodePoint(s, q), pp);
    const double lx = Norm(x);
    for (double& c : x)
        c /= lx;
    const Vec3 w = Minus(NodePoint(s, r), pp);
    Vec3 z = Cross(x, w);
    const double lz = Norm(z);
    for (double& c : z)
        c /= lz;
    const Vec3 y = Cross(z, x);
    for (int c = 1; c <= 3; ++c) {
        s.axis(c, 1) = static_cast<float>(x[c - 1]);
        s.axis(c, 2) = static_cast<float>(y[c - 1]);
        s.axis(c, 3) = static_cast<float>(z[c - 1]);
    }
}

void MemberRotation(SolverState& s, int m) {
    PrepareWorkTables(s);
    for (int i = 1; i <= 9; ++i)
        s.dircos(i) = 0.0;
    const int ni = s.start_node(m), nj = s.end_node(m);
    const double v = s.angle(m);
    if (v < 0) {
        // A number beyond every node ends in the table's index check.
        const double rr = std::nearbyint(-v);
        const int ref = rr <= 32767 ? static_cast<int>(rr) : 32767;
        ThreeNodeAxes(s, ni, nj, ref);
        for (int a = 1; a <= 3; ++a)
            for (int c = 1; c <= 3; ++c)
                s.dircos(3 * (a - 1) + c) = s.axis(c, a);
        return;
    }
    const double beta = v * 0.01745329252;
    const double dx = static_cast<double>(s.x(nj)) - s.x(ni);
    const double dy = static_cast<double>(s.y(nj)) - s.y(ni);
    const double dz = static_cast<double>(s.z(nj)) - s.z(ni);
    const double f = 1.0 / std::sqrt(dx * dx + dy * dy + dz * dz);
    const double cx = dx * f, cy = dy * f, cz = dz * f;
    const double q = std::sqrt(cx * cx + cz * cz);
    auto r = [&s](int i) -> double& { return s.dircos(i); };
    if (q >= 0.00001) {
        const double p = 1.0 / q;
        r(1) = cx, r(2) = cy, r(3) = cz;
        if (beta == 0) {
            r(4) = -cx * cy * p, r(5) = q, r(6) = -cy * cz * p;
            r(7) = -cz * p, r(8) = 0, r(9) = cx * p;
        } else {
            const double c = std::cos(beta), sn = std::sin(beta);
            r(4) = -(cx * cy * c + cz * sn) * p, r(5) = q * c, r(6) = (cx * sn - cy * cz * c) * p;
            r(7) = (cx * cy * sn - cz * c) * p, r(8) = -q * sn, r(9) = (cy * cz * sn + cx * c) * p;
        }
    } else {
        r(1) = 0, r(2) = cy, r(3) = 0;
        if (beta == 0) {
            r(4) = -cy, r(9) = 1;
        } else {
            const double c = std::cos(beta), sn = std::sin(beta);
            r(4) = -cy * c, r(5) = 0, r(6) = sn, r(7) = cy * sn, r(8) = 0, r(9) = c;
        }
    }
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
    if (!BuildInclinedTransform(s, m)) return;
    MatTMul(12, s.wm3, s.wm1, s.wm4);
    MatMul(12, s.wm4, s.wm3, s.wm1);
}

void InclinedForceTransform(SolverState& s, int m) {
    if (s.ninclined <= 0) return;
    PrepareWorkTables(s);
    s.inclined_found = BuildInclinedTransform(s, m);
    if (!s.inclined_found) return;
    MatMul(12, s.wm2, s.wm3, s.wm4);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            s.wm2(i, j) = s.wm4(i, j);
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

void CheckMemberGeometry(SolverState& s, SolverIo& io) {
    for (int m = 1; m <= s.nmem; ++m) {
        const int ni = s.start_node(m), nj = s.end_node(m);
        if (!NodeInRange(s, ni) || !NodeInRange(s, nj)) io.Fatal(s, 204);
        const Vec3 d = Minus(NodePoint(s, nj), NodePoint(s, ni));
        if (!(Norm(d) > 0)) io.Fatal(s, 204);
        const double v = s.angle(m);
        if (v < 0) {
            const double ref = std::nearbyint(-v);
            if (!NodeInRange(s, static_cast<long>(std::fmin(ref, 1e9)))) io.Fatal(s, 204);
            if (!AxesDefined(s, ni, nj, static_cast<int>(ref))) io.Fatal(s, 204);
        }
    }
    for (int k = 1; k <= s.ninclined; ++k) {
        const int n = s.inclined(k, 1), xn = s.inclined(k, 2), yn = s.inclined(k, 3);
        if (!NodeInRange(s, n) || !NodeInRange(s, xn) || !NodeInRange(s, yn)) io.Fatal(s, 206);
        if (!AxesDefined(s, n, xn, yn)) io.Fatal(s, 206);
    }
}

} // namespace kvx::solver
