#include "solver/member_stiffness.h"

#include "solver/member_axes.h"

namespace kvx::solver {
namespace {

// Row 1 is for no hinge, row 2 for a hinge at end j, row 3 for a hinge at end i. The columns
// follow the upper triangle row by row, as Bending reads them.
constexpr int16_t kTable1[3][10] = {{12, 6, -12, 6, 4, -6, 2, 12, -6, 4},
                                    {3, 3, -3, 0, 3, -3, 0, 3, 0, 0},
                                    {3, 0, -3, 3, 0, 0, 0, 3, -3, 3}};
// The same terms for the other plane: those that couple a displacement with a rotation change
// sign, because the rotation there turns the opposite way.
constexpr int16_t kTable2[3][10] = {{12, -6, -12, -6, 4, 6, 2, 12, 6, 4},
                                    {3, -3, -3, 0, 3, 3, 0, 3, 0, 0},
                                    {3, 0, -3, -3, 0, 0, 0, 3, 3, 3}};
// Factors of the extra shear term in the rotation stiffness, which is present only when neither
// end is hinged.
constexpr int16_t kTable3[3][3] = {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}};

// Bending terms of one plane: DOFs (v_i, th_i, v_j, th_j) in member order.
void Bending(const SolverState& s, const Table2<int16_t>& tab, int di, int dj, double phi, double e,
             double inertia, double r, const int (&dof)[4], Matrix12& km) {
    if (di == 1 && dj == 1) return;
    int row;
    double b;
    if (di == 1) {
        row = 3, b = phi / 4;
    } else if (dj == 1) {
        row = 2, b = phi / 4;
    } else {
        row = 1, b = phi;
    }
    const double eil = e / (1 + b) * inertia * r;
    const double eil2 = eil * r;
    const double eil3 = eil2 * r;
    auto t = [&](int c) { return static_cast<double>(tab(row, c)); };
    auto sh = [&](int c) { return static_cast<double>(s.coef3(row, c)); };
    const auto k = [&km](int i, int j) -> double& { return km[Index12(i, j)]; };
    const int a = dof[0], th = dof[1], c = dof[2], tj = dof[3];
    k(a, a) = t(1) * eil3;
    k(a, th) = t(2) * eil2;
    k(a, c) = t(3) * eil3;
    k(a, tj) = t(4) * eil2;
    k(th, th) = (t(5) + sh(1) * b) * eil;
    k(th, c) = t(6) * eil2;
    k(th, tj) = (t(7) - sh(2) * b) * eil;
    k(c, c) = t(8) * eil3;
    k(c, tj) = t(9) * eil2;
    k(tj, tj) = (t(10) + sh(3) * b) * eil;
}

// The value test tells a filled table from one that was merely created.
bool CoefficientTablesReady(const SolverState& s) {
    return s.coef1.InRange(3, 10) && s.coef2.InRange(3, 10) && s.coef3.InRange(3, 3) &&
           s.coef1(1, 1) == 12;
}

} // namespace

void ReadCoefficientTables(SolverState& s) {
    s.coef1.Create(1, 3, 1, 10);
    s.coef2.Create(1, 3, 1, 10);
    s.coef3.Create(1, 3, 1, 3);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 10; ++c) {
            s.coef1(r, c) = kTable1[r - 1][c - 1];
            s.coef2(r, c) = kTable2[r - 1][c - 1];
        }
        for (int c = 1; c <= 3; ++c)
            s.coef3(r, c) = kTable3[r - 1][c - 1];
    }
}

// Code 1011 splits into hi = 10 and lo = 11, giving the digits 1, 0, 1, 1. Leading zeros may be
// missing: 11 reads as 0011, both hinges at end j.
EndDigits SplitEndCode(int code) {
    const int hi = code / 100, lo = code - 100 * hi;
    const int d1 = hi / 10, d3 = lo / 10;
    return {d1, hi - 10 * d1, d3, lo - 10 * d3};
}

void CheckEndConnectionCodes(SolverState& s, SolverIo& io) {
    for (int m = 1; m <= s.nmem; ++m) {
        const int code = s.end_code(m);
        const EndDigits d = SplitEndCode(code);
        const bool ok = code >= 0 && code <= 1111 && (d.d1 == 0 || d.d1 == 1) &&
                        (d.d2 == 0 || d.d2 == 1) && (d.d3 == 0 || d.d3 == 1) &&
                        (d.d4 == 0 || d.d4 == 1);
        if (!ok) io.Fatal(s, kFatalMemberRecord);
    }
}

MemberStiffnessMatrices MemberStiffness(SolverState& s, int m, StiffnessForm form) {
    if (!CoefficientTablesReady(s)) ReadCoefficientTables(s);
    const int mat = s.material(m), sec = s.section(m);
    const double e = s.e(mat), g = s.g(mat);
    const double area = s.area(sec), ix = s.ix(sec), iy = s.iy(sec), iz = s.iz(sec);
    const double r = 1.0 / s.length(m);
    MemberStiffnessMatrices out;
    Matrix12& km = out.k;
    const auto k = [&km](int i, int j) -> double& { return km[Index12(i, j)]; };
    k(1, 1) = k(7, 7) = e * area * r;
    k(1, 7) = -e * area * r;
    k(4, 4) = k(10, 10) = g * ix * r;
    k(4, 10) = -g * ix * r;
    const int code = s.end_code(m);
    if (code != 1111) {
        const EndDigits d = SplitEndCode(code);
        Bending(s, s.coef1, d.d1, d.d3, s.phi_z(m), e, iz, r, {2, 6, 8, 12}, km);
        Bending(s, s.coef2, d.d2, d.d4, s.phi_y(m), e, iy, r, {3, 5, 9, 11}, km);
    }
    for (int i = 1; i <= 12; ++i)
        for (int j = i + 1; j <= 12; ++j)
            k(j, i) = k(i, j);
    out.rotation = MemberRotation(s, m);
    // The turns run over every term of both matrices, their rows indexed plainly below
    // (kr[j][c] is k(j, c + 1)).
    double* kr[13];
    double* pr[13];
    for (int j = 1; j <= 12; ++j) {
        kr[j] = km.data() + Index12(j, 1);
        pr[j] = out.p.data() + Index12(j, 1);
    }
    double rot[4][4];
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
            rot[a][b] = Rot(out.rotation, a, b);
    for (int b = 1; b <= 4; ++b)
        for (int j = 1; j <= 12; ++j)
            for (int a = 1; a <= 3; ++a)
                pr[j][3 * b - 4 + a] = kr[j][3 * b - 3] * rot[1][a] + kr[j][3 * b - 2] * rot[2][a] +
                                       kr[j][3 * b - 1] * rot[3][a];
    if (form == StiffnessForm::kRecovery) return out;
    for (int b = 1; b <= 4; ++b)
        for (int j = 1; j <= 12; ++j)
            for (int a = 1; a <= 3; ++a)
                kr[3 * b - 3 + a][j - 1] = rot[1][a] * pr[3 * b - 2][j - 1] +
                                           rot[2][a] * pr[3 * b - 1][j - 1] +
                                           rot[3][a] * pr[3 * b][j - 1];
    return out;
}

void BuildMemberMatrices(SolverState& s) {
    const std::size_t count = static_cast<std::size_t>(s.nmem > 0 ? s.nmem : 0);
    s.member_matrices.clear();
    s.member_matrices.resize(count);
    s.member_frames.clear();
    s.member_frames.resize(count);
    for (int m = 1; m <= s.nmem; ++m) {
        MemberMatrices& mm = s.member_matrices[static_cast<std::size_t>(m - 1)];
        MemberFrame& frame = s.member_frames[static_cast<std::size_t>(m - 1)];
        MemberStiffnessMatrices km = MemberStiffness(s, m, StiffnessForm::kGlobal);
        InclinedEndTransform(s, m, km.k);
        Matrix12 t;
        if (InclinedForceTransform(s, m, km.p, t)) frame.inclined = std::make_unique<Matrix12>(t);
        mm.global = km.k;
        // By column: the recovery sums P(j, c) u(c) over c for all j at once.
        for (std::size_t i = 0; i < 12; ++i)
            for (std::size_t j = 0; j < 12; ++j)
                mm.force_cols[12 * j + i] = km.p[12 * i + j];
        frame.rotation = km.rotation;
    }
}

namespace {

// Index of member m in the built tables.
std::size_t BuiltMember(const SolverState& s, int m) {
    if (m < 1 || static_cast<std::size_t>(m) > s.member_matrices.size())
        RaiseErrorStop(kErrSubscriptOutOfRange, "member " + std::to_string(m));
    return static_cast<std::size_t>(m - 1);
}

} // namespace

const MemberMatrices& MatricesOf(const SolverState& s, int m) {
    return s.member_matrices[BuiltMember(s, m)];
}

const MemberFrame& FrameOf(const SolverState& s, int m) {
    return s.member_frames[BuiltMember(s, m)];
}

} // namespace kvx::solver
