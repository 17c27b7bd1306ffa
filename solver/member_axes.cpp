#include "solver/member_axes.h"

#include "solver/member_stiffness.h"

namespace kvx::solver {
namespace {

Vec3 NodePoint(const SolverState& s, long n) {
    return {static_cast<double>(s.x(n)), static_cast<double>(s.y(n)), static_cast<double>(s.z(n))};
}

bool NodeInRange(const SolverState& s, long n) {
    return n >= 1 && n <= s.nn;
}

// The axis matrix of inclined record k into both blocks of the inclined transform from row
// and column first on (1 at end i, 7 at end j), as the 4-byte reals it is kept in.
void InclinedBlocks(const SolverState& s, int k, int first, Matrix12& t) {
    const AxisMatrix a = ThreeNodeAxes(s, s.inclined(k, 1), s.inclined(k, 2), s.inclined(k, 3));
    for (int b = 0; b < 2; ++b) {
        const int o = first - 1 + 3 * b;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                t[static_cast<std::size_t>(12 * (o + r) + o + c)] = a[r][c];
    }
}

} // namespace

AxisMatrix ThreeNodeAxes(const SolverState& s, int p, int q, int r) {
    AxisMatrix a;
    ThreePointAxes(NodePoint(s, p), NodePoint(s, q), NodePoint(s, r), a);
    return a;
}

bool InclinedNodeAxesOf(const SolverState& s, int n, AxisMatrix& a) {
    for (int k = 1; k <= s.ninclined; ++k) {
        if (s.inclined(k, 1) != n) continue;
        InclinedNodeAxes(NodePoint(s, s.inclined(k, 1)), NodePoint(s, s.inclined(k, 2)),
                         NodePoint(s, s.inclined(k, 3)), a);
        return true;
    }
    return false;
}

DirectionCosines MemberRotation(const SolverState& s, int m) {
    const int ni = s.start_node(m), nj = s.end_node(m);
    const double v = s.angle(m);
    // A reference node beyond every node ends in the table's index check.
    const long ref = MemberReferenceNode(v);
    const Vec3 reference = v < 0 ? NodePoint(s, ref) : Vec3{};
    DirectionCosines r;
    MemberAxes(NodePoint(s, ni), NodePoint(s, nj), v, reference, r);
    return r;
}

bool InclinedTransform(const SolverState& s, int m, Matrix12& t) {
    const int ni = s.start_node(m), nj = s.end_node(m);
    t.fill(0.0);
    for (std::size_t i = 0; i < 12; ++i)
        t[13 * i] = 1.0;
    bool found = false;
    for (int k = 1; k <= s.ninclined; ++k) {
        if (s.inclined(k, 1) == ni) {
            found = true;
            InclinedBlocks(s, k, 1, t);
        }
        if (s.inclined(k, 1) == nj) {
            InclinedBlocks(s, k, 7, t);
            found = true;
        }
    }
    return found;
}

void InclinedEndTransform(const SolverState& s, int m, Matrix12& k) {
    if (s.ninclined <= 0) return;
    Matrix12 t, tk;
    if (!InclinedTransform(s, m, t)) return;
    MatTMul12(t, k, tk);
    MatMul12(tk, t, k);
}

bool InclinedForceTransform(const SolverState& s, int m, Matrix12& p, Matrix12& t) {
    if (s.ninclined <= 0) return false;
    if (!InclinedTransform(s, m, t)) return false;
    const Matrix12 k_t = p;
    MatMul12(k_t, t, p);
    return true;
}

namespace {

// c = op(a) b, op(a) being a or its transpose. The sums add two products per step, as
// (a1 b1 + sum) + a2 b2.
template <bool kTransposed> void Product12(const Matrix12& a, const Matrix12& b, Matrix12& c) {
    auto at = [&](std::size_t i, std::size_t k) {
        return kTransposed ? a[12 * k + i] : a[12 * i + k];
    };
    for (std::size_t i = 0; i < 12; ++i)
        for (std::size_t j = 0; j < 12; ++j) {
            double sum = 0;
            for (std::size_t k = 0; k < 12; k += 2) {
                sum = at(i, k) * b[12 * k + j] + sum;
                sum = sum + at(i, k + 1) * b[12 * (k + 1) + j];
            }
            c[12 * i + j] = sum;
        }
}

} // namespace

void MatMul12(const Matrix12& a, const Matrix12& b, Matrix12& c) {
    Product12<false>(a, b, c);
}

void MatTMul12(const Matrix12& a, const Matrix12& b, Matrix12& c) {
    Product12<true>(a, b, c);
}

// Row i starts at a[12 * i]. As 12 is even, the products pair up completely and the odd-end test
// of MatVec is not needed.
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

// Swapping the two indices of the row-major matrix gives the transposed product; the load vector
// uses it to turn global loads into the axes of inclined nodes.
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
        // The reference node counts only for a negative angle, so a roll angle is not
        // range-checked as a node number.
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
