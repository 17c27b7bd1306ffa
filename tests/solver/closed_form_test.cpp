// Whole headless runs of the solver on the analysis data files in fixtures/closed_form,
// compared with closed-form beam theory to a relative 1E-5. Every expected value states its
// formula. Sign conventions of the record files:
//   - displacements and reactions in global axes (the node's own axes at an inclined node);
//     a reaction is the force the support exerts on the structure;
//   - member end forces e (forces the nodes exert on the member, member axes) are stored as
//     (-e1, e2, e3, -e4, e5, -e6, e7, -e8, -e9, e10, -e11, e12): axial force positive in
//     tension, and for a member along +X with local y = +Y a sagging moment (tension on the
//     -y side) positive at both ends; the shear components are the same at both ends of an
//     unloaded member.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "solver/listing.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

constexpr double kE = 2.05e8, kG = 7.9e7, kAlpha = 1.2e-5;
constexpr double kRel = 1e-5;

class ClosedForm : public test::SolverRunTest {
  protected:
    // Copies fixture `name` into the directory and runs the solver on it.
    void CopyFixture(const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(KVX_SOURCE_DIR) / "tests" / "solver" /
                                       "fixtures" / "closed_form" / name,
                                   name);
    }
    void Run(const std::string& name, long free_memory = 0) {
        CopyFixture(name);
        base_ = name.substr(0, name.rfind('.'));
        r_ = test::RunResult{};
        RunOn(name, free_memory);
        ASSERT_TRUE(r_.io.error_stops.empty()) << r_.io.error_stops[0];
        dsp_ = ReadBytes(base_ + ".DSP");
        frc_ = ReadBytes(base_ + ".FRC");
        rac_ = ReadBytes(base_ + ".RAC");
    }
    double D(int node, int k, int c) {
        return test::ResultSlot(dsp_, kDisplacementRecords, node, k, c);
    }
    double F(int member, int k, int c) {
        return test::ResultSlot(frc_, kMemberForceRecords, member, k, c);
    }
    // Reaction component k of node `node` (looked up by the node field of the records).
    double R(int node, int k, int c) {
        for (std::size_t r = 0; (r + 1) * 1202 <= rac_.size(); ++r) {
            int16_t n;
            std::memcpy(&n, rac_.data() + r * 1202, 2);
            if (n == node) return test::ResultSlot(rac_, kReactionRecords, int(r) + 1, k, c);
        }
        ADD_FAILURE() << "node " << node << " has no reaction record";
        return -12345.0;
    }
    // Every page of the listing holds at most 66 lines (form feed lines between pages).
    void ExpectPagesFit() {
        ASSERT_FALSE(r_.lines.empty());
        EXPECT_NE(r_.lines.front(), "\f");
        for (std::size_t p = 0; p < r_.pages.size(); ++p)
            EXPECT_LE(r_.pages[p].size(), 66u) << "page " << p + 1;
    }
    std::string base_, dsp_, frc_, rac_;
};

// |actual - expected| within 1E-5 of |expected|, or of `scale` where the expected value is
// (near) zero.
#define EXPECT_REL(actual, expected, scale)                                                        \
    do {                                                                                           \
        const double e_ = (expected);                                                              \
        EXPECT_NEAR((actual), e_, kRel* std::max(std::fabs(e_), double(scale))) << #expected;      \
    } while (0)

// ---------------------------------------------------------------------------------------
// CANTI.CDT: four cantilevers of length L = 4 along X, fixed at their start nodes 1, 3, 5, 7,
// tips 2, 4, 6, 8. E = 2.05E+08, G = 7.9E+07; Ix = 2E-05, Iy = 1E-05, Iz = 2E-05.
//   member 1: section 1 (Asy = Asz = 0: no shear deformation), angle 0;
//   member 2: section 2 (Asy = 5E-04, Asz = 8E-04), angle 0;
//   member 3: section 2, roll angle 90 degrees;
//   member 4: section 2, angle -9: reference node 9 at (2, 0, 35), 5 above the member, so
//             its local x-y plane is the global X-Z plane.
// Cases: 1 tip PY = -10, 2 tip PZ = 5, 3 tip MX = 3.
// Member axes (rows: local x, y, z in global components): members 1, 2 the identity;
// members 3 and 4 x = X, y = Z, z = -Y (roll 90: r5 = cos 90 = 0, r6 = sin 90 = 1, r8 = -1).
// For a tip force Q (local) and torque T, Timoshenko cantilever theory gives, at the tip,
//   v = Qy L^3 / (3 E Iz) + Qy L / (G Asy),   w = Qz L^3 / (3 E Iy) + Qz L / (G Asz),
//   rx = T L / (G Ix),  ry = -Qz L^2 / (2 E Iy),  rz = Qy L^2 / (2 E Iz)
// (a term with shear area 0 is absent), and the section forces
//   comp 2 = comp 8 = -Qy, comp 3 = comp 9 = -Qz, comp 4 = comp 10 = T,
//   comp 6 = Qy L, comp 5 = Qz L at the fixed end, 0 at the tip; no axial force.
// The base reactions: force -P, moment -(r x P + M) with r = (L, 0, 0) the tip's offset.
TEST_F(ClosedForm, CantileversInYAndZWithAndWithoutShear) {
    Run("CANTI.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double L = 4, Ix = 2e-5, Iy = 1e-5, Iz = 2e-5;
    using M3 = std::array<std::array<double, 3>, 3>;
    const M3 id{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const M3 roll90{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    struct Cant {
        int member, base, tip;
        double asy, asz;
        M3 rot;
    };
    const Cant cants[] = {{1, 1, 2, 0, 0, id},
                          {2, 3, 4, 5e-4, 8e-4, id},
                          {3, 5, 6, 5e-4, 8e-4, roll90},
                          {4, 7, 8, 5e-4, 8e-4, roll90}};
    const std::array<double, 3> loads[3] = {{0, -10, 0}, {0, 0, 5}, {0, 0, 0}};
    const std::array<double, 3> moments[3] = {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}};
    for (const Cant& ct : cants) {
        SCOPED_TRACE("member " + std::to_string(ct.member));
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE("case " + std::to_string(c));
            const auto& P = loads[c - 1];
            const auto& Mg = moments[c - 1];
            std::array<double, 3> Q{}, Tm{};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    Q[a] += ct.rot[a][b] * P[b];
                    Tm[a] += ct.rot[a][b] * Mg[b];
                }
            const double T = Tm[0];
            double v = Q[1] * L * L * L / (3 * kE * Iz);
            if (ct.asy > 0) v += Q[1] * L / (kG * ct.asy);
            double w = Q[2] * L * L * L / (3 * kE * Iy);
            if (ct.asz > 0) w += Q[2] * L / (kG * ct.asz);
            const std::array<double, 3> dl{0, v, w};
            const std::array<double, 3> rl{T * L / (kG * Ix), -Q[2] * L * L / (2 * kE * Iy),
                                           Q[1] * L * L / (2 * kE * Iz)};
            // Global = R-transposed times local.
            for (int g = 0; g < 3; ++g) {
                double dg = 0, rg = 0;
                for (int a = 0; a < 3; ++a) {
                    dg += ct.rot[a][g] * dl[a];
                    rg += ct.rot[a][g] * rl[a];
                }
                EXPECT_REL(D(ct.tip, g + 1, c), dg, 1e-2);
                EXPECT_REL(D(ct.tip, g + 4, c), rg, 1e-2);
                EXPECT_EQ(D(ct.base, g + 1, c), 0.0);
            }
            const double expect_f[12] = {0, -Q[1], -Q[2], T, Q[2] * L, Q[1] * L,
                                         0, -Q[1], -Q[2], T, 0,        0};
            for (int k = 1; k <= 12; ++k)
                EXPECT_REL(F(ct.member, k, c), expect_f[k - 1], 10.0);
            const std::array<double, 3> rxp{0, -L * P[2], L * P[1]}; // r x P
            for (int g = 0; g < 3; ++g) {
                EXPECT_REL(R(ct.base, g + 1, c), -P[g], 10.0);
                EXPECT_REL(R(ct.base, g + 4, c), -(rxp[g] + Mg[g]), 10.0);
            }
        }
    }
    // The reference node carries nothing.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(R(9, k, 1), 0.0);
}

TEST_F(ClosedForm, ProfileStoreOneShortIs301) {
    // Four tips of six equations each, every member touching only its own tip:
    // NPROF = 4 x (1 + 2 + ... + 6) = 84. S = INT(free / 8) - 3000.
    Run("CANTI.CDT", 8 * (3000 + 83));
    EXPECT_EQ(r_.status, kRunFailed);
    EXPECT_EQ(r_.io.fatal_codes, std::vector<int>{301});
    EXPECT_EQ(r_.lines.back(), "** エラ－  301 **");
    std::filesystem::remove_all(dir_.path() / "CANTI.CDT");
    Run("CANTI.CDT", 8 * (3000 + 84));
    EXPECT_EQ(r_.status, kRunDone);
    EXPECT_NE(r_.io.progress.find("- band Width= 84\r"), std::string::npos) << r_.io.progress;
}

TEST_F(ClosedForm, FreeNodeWithoutRotationalStiffnessIs401) {
    // The tip's only member is hinged about z at the tip (code 10): rz has no stiffness.
    Run("MECHANISM.CDT");
    EXPECT_EQ(r_.status, kRunFailed);
    EXPECT_EQ(r_.io.fatal_codes, std::vector<int>{401});
    EXPECT_EQ(r_.lines.back(), "** エラ－  401 **");
    EXPECT_NE(r_.io.progress.find("DECOM "), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// BEAMS.CDT, one case: PY = -12 at nodes 2, 5 and 8 (P = -12 below).
TEST_F(ClosedForm, FixedFixedBeamAndEndHinges) {
    Run("BEAMS.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double P = -12;
    {
        SCOPED_TRACE("fixed-fixed beam 1-2-3, load at a = 2 from node 1, b = 4, L = 6");
        const double a = 2, b = 4, L = 6, EI = kE * 2e-5;
        // Deflection under the load P a^3 b^3 / (3 E I L^3); slope there from the second
        // stiffness equation of node 2: (6/b^2 - 6/a^2) v + (4/a + 4/b) rz = 0.
        const double v = P * a * a * a * b * b * b / (3 * EI * L * L * L);
        const double rz = -(6 / (b * b) - 6 / (a * a)) * v / (4 / a + 4 / b);
        EXPECT_REL(D(2, 2, 1), v, 0);
        EXPECT_REL(D(2, 6, 1), rz, 0);
        // Support forces R1 = -P b^2 (3a + b) / L^3, R3 = -P a^2 (a + 3b) / L^3, end moments
        // M1 = -P a b^2 / L^2 and M3 = P a^2 b / L^2; sagging moment under the load
        // -2 P a^2 b^2 / L^3.
        const double R1 = -P * b * b * (3 * a + b) / (L * L * L);
        const double R3 = -P * a * a * (a + 3 * b) / (L * L * L);
        const double M1 = -P * a * b * b / (L * L), M3 = P * a * a * b / (L * L);
        const double Mload = -2 * P * a * a * b * b / (L * L * L);
        EXPECT_REL(R(1, 2, 1), R1, 0);
        EXPECT_REL(R(1, 6, 1), M1, 0);
        EXPECT_REL(R(3, 2, 1), R3, 0);
        EXPECT_REL(R(3, 6, 1), M3, 0);
        EXPECT_REL(R(1, 1, 1), 0.0, 10);
        EXPECT_REL(F(1, 2, 1), R1, 0);
        EXPECT_REL(F(1, 8, 1), R1, 0);
        EXPECT_REL(F(1, 6, 1), -M1, 0);
        EXPECT_REL(F(1, 12, 1), Mload, 0);
        EXPECT_REL(F(2, 2, 1), -R3, 0);
        EXPECT_REL(F(2, 8, 1), -R3, 0);
        EXPECT_REL(F(2, 6, 1), Mload, 0);
        EXPECT_REL(F(2, 12, 1), M3, 0);
    }
    {
        SCOPED_TRACE("member 3 hinged about z at node 5 (code 10), member 4 rigid");
        // Node 5 between fixed nodes 4 and 6; L1 = 3 (hinged member), L2 = 2, Iz = 1E-05.
        // Member 3 is a propped cantilever at node 5: k1 = 3 E I / L1^3; member 4, with
        // node 5 free to rotate, a cantilever: k2 = 3 E I / L2^3. v = P / (k1 + k2); node
        // 5 turns as member 4's tip: rz = (k2 v) L2^2 / (2 E I) = -1.5 v / L2 taken with
        // the sign of a cantilever pointing to -X.
        const double L1 = 3, L2 = 2, EI = kE * 1e-5;
        const double k1 = 3 * EI / (L1 * L1 * L1), k2 = 3 * EI / (L2 * L2 * L2);
        const double v = P / (k1 + k2);
        EXPECT_REL(D(5, 2, 1), v, 0);
        EXPECT_REL(D(5, 6, 1), -1.5 * v / L2, 0);
        // Member 3: shear -k1 v, moment k1 v L1 at node 4, 0 at the hinge.
        EXPECT_REL(F(3, 2, 1), -k1 * v, 0);
        EXPECT_REL(F(3, 8, 1), -k1 * v, 0);
        EXPECT_REL(F(3, 6, 1), k1 * v * L1, 0);
        EXPECT_REL(F(3, 12, 1), 0.0, 10);
        // Member 4: shear k2 v, moment 0 at node 5, k2 v L2 at node 6.
        EXPECT_REL(F(4, 2, 1), k2 * v, 0);
        EXPECT_REL(F(4, 8, 1), k2 * v, 0);
        EXPECT_REL(F(4, 6, 1), 0.0, 10);
        EXPECT_REL(F(4, 12, 1), k2 * v * L2, 0);
        EXPECT_REL(R(4, 2, 1), -k1 * v, 0);
        EXPECT_REL(R(4, 6, 1), -k1 * v * L1, 0);
        EXPECT_REL(R(6, 2, 1), -k2 * v, 0);
        EXPECT_REL(R(6, 6, 1), k2 * v * L2, 0);
    }
    {
        SCOPED_TRACE("strut 8-9 hinged about z at both ends (code 1010)");
        // Cantilever 7-8 (L5 = 4, Iz = 2E-05) propped at its tip by a vertical strut 8-9
        // (L6 = 3, A = 5E-06) that has no bending stiffness in the X-Y plane: node 8 is
        // free to rotate, so v = P / (3 E I / L5^3 + E A / L6), the strut's tension is
        // N = -E A v / L6, and the cantilever carries Q = k5 v at its tip.
        const double L5 = 4, L6 = 3, EI = kE * 2e-5, EA = kE * 5e-6;
        const double k5 = 3 * EI / (L5 * L5 * L5), ks = EA / L6;
        const double v = P / (k5 + ks);
        const double N = -ks * v, Q = k5 * v;
        EXPECT_REL(D(8, 2, 1), v, 0);
        EXPECT_REL(D(8, 6, 1), Q * L5 * L5 / (2 * EI), 0);
        EXPECT_REL(D(8, 1, 1), 0.0, 1e-2);
        EXPECT_REL(F(6, 1, 1), N, 0);
        EXPECT_REL(F(6, 7, 1), N, 0);
        for (int k : {2, 6, 8, 12})
            EXPECT_REL(F(6, k, 1), 0.0, 10);
        EXPECT_REL(F(5, 2, 1), -Q, 0);
        EXPECT_REL(F(5, 6, 1), Q * L5, 0);
        EXPECT_REL(F(5, 12, 1), 0.0, 10);
        EXPECT_REL(R(9, 2, 1), N, 0);
        EXPECT_REL(R(7, 2, 1), -Q, 0);
        EXPECT_REL(R(7, 6, 1), -Q * L5, 0);
    }
}

// ---------------------------------------------------------------------------------------
// A plane frame solved by hand with the stiffness method: 3 DOFs (u, v, rz) per node, the
// Timoshenko member stiffness in member axes
//   axial EA/L; with b = 1 + phi, phi = 12 E I / (G As L^2):
//   [12/L^3, 6/L^2; 6/L^2, (4 + phi)/L] E I / b at each end, (2 - phi) E I / (L b) across,
// rotated by (c, s) of the member's direction, assembled and solved by elimination.
struct PlaneFrame {
    struct Member {
        int i, j;
        double A, As, I;
    };
    std::vector<std::array<double, 2>> xy; // node 1.. at index 0..
    std::vector<Member> members;
    std::vector<bool> fixed;     // per DOF 3 (n - 1) + d
    std::vector<double> load, u; // per DOF
    // Local stiffness and rotation of a member.
    void Local(const Member& m, double k[6][6], double t[6][6], double& len) const {
        const double dx = xy[m.j - 1][0] - xy[m.i - 1][0], dy = xy[m.j - 1][1] - xy[m.i - 1][1];
        len = std::sqrt(dx * dx + dy * dy);
        const double c = dx / len, s = dy / len, L = len;
        const double phi = m.As > 0 ? 12 * kE * m.I / (kG * m.As * L * L) : 0;
        const double ei = kE * m.I / (1 + phi), ea = kE * m.A / L;
        const double a = 12 * ei / (L * L * L), b = 6 * ei / (L * L), d = (4 + phi) * ei / L,
                     e = (2 - phi) * ei / L;
        const double kk[6][6] = {{ea, 0, 0, -ea, 0, 0}, {0, a, b, 0, -a, b},   {0, b, d, 0, -b, e},
                                 {-ea, 0, 0, ea, 0, 0}, {0, -a, -b, 0, a, -b}, {0, b, e, 0, -b, d}};
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) {
                k[p][q] = kk[p][q];
                t[p][q] = 0;
            }
        for (int n = 0; n < 2; ++n) {
            t[3 * n][3 * n] = c;
            t[3 * n][3 * n + 1] = s;
            t[3 * n + 1][3 * n] = -s;
            t[3 * n + 1][3 * n + 1] = c;
            t[3 * n + 2][3 * n + 2] = 1;
        }
    }
    int Dof(const Member& m, int p) const { return 3 * ((p < 3 ? m.i : m.j) - 1) + p % 3; }
    void Solve() {
        const int n = int(load.size());
        std::vector<std::vector<double>> K(n, std::vector<double>(n, 0.0));
        for (const Member& m : members) {
            double k[6][6], t[6][6], L;
            Local(m, k, t, L);
            double kt[6][6] = {}, g[6][6] = {};
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q)
                    for (int r = 0; r < 6; ++r)
                        kt[p][q] += k[p][r] * t[r][q];
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q)
                    for (int r = 0; r < 6; ++r)
                        g[p][q] += t[r][p] * kt[r][q];
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q)
                    K[Dof(m, p)][Dof(m, q)] += g[p][q];
        }
        std::vector<int> free;
        for (int d = 0; d < n; ++d)
            if (!fixed[d]) free.push_back(d);
        const int f = int(free.size());
        std::vector<std::vector<double>> A(f, std::vector<double>(f + 1));
        for (int p = 0; p < f; ++p) {
            for (int q = 0; q < f; ++q)
                A[p][q] = K[free[p]][free[q]];
            A[p][f] = load[free[p]];
        }
        for (int p = 0; p < f; ++p)
            for (int r = p + 1; r < f; ++r) {
                const double m = A[r][p] / A[p][p];
                for (int q = p; q <= f; ++q)
                    A[r][q] -= m * A[p][q];
            }
        u.assign(n, 0.0);
        for (int p = f - 1; p >= 0; --p) {
            double s = A[p][f];
            for (int q = p + 1; q < f; ++q)
                s -= A[p][q] * u[free[q]];
            u[free[p]] = s / A[p][p];
        }
    }
    // End forces e (member axes, on the member) and their global form g.
    void EndForces(const Member& m, double e[6], double g[6]) const {
        double k[6][6], t[6][6], L;
        Local(m, k, t, L);
        double ul[6] = {};
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q)
                ul[p] += t[p][q] * u[Dof(m, q)];
        for (int p = 0; p < 6; ++p) {
            e[p] = 0;
            for (int q = 0; q < 6; ++q)
                e[p] += k[p][q] * ul[q];
        }
        for (int p = 0; p < 6; ++p) {
            g[p] = 0;
            for (int q = 0; q < 6; ++q)
                g[p] += t[q][p] * e[q];
        }
    }
};

// PORTAL.CDT: pinned bases 1 (0, 0) and 4 (6, 0) (restraint 111110: rz free), top nodes
// 2 (0, 4) and 3 (6, 4); columns 1-2 and 4-3 (A = .005, Asy = .002, Iz = 4E-05), beam 2-3
// (A = .008, Asy = .003, Iz = 8E-05); H = 20 along X at node 2. Axial, bending and shear
// deformation all count, so the plane stiffness solution above is the reference.
TEST_F(ClosedForm, PinnedPortalMatchesPlaneStiffnessSolution) {
    Run("PORTAL.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    PlaneFrame pf;
    pf.xy = {{0, 0}, {0, 4}, {6, 4}, {6, 0}};
    pf.members = {{1, 2, .005, .002, 4e-5}, {2, 3, .008, .003, 8e-5}, {4, 3, .005, .002, 4e-5}};
    pf.fixed.assign(12, false);
    pf.fixed[0] = pf.fixed[1] = pf.fixed[9] = pf.fixed[10] = true;
    pf.load.assign(12, 0.0);
    pf.load[3] = 20;
    pf.Solve();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("node " + std::to_string(n));
        EXPECT_REL(D(n, 1, 1), pf.u[3 * (n - 1)], 1e-3);
        EXPECT_REL(D(n, 2, 1), pf.u[3 * (n - 1) + 1], 1e-3);
        EXPECT_REL(D(n, 6, 1), pf.u[3 * (n - 1) + 2], 1e-3);
        for (int k = 3; k <= 5; ++k)
            EXPECT_REL(D(n, k, 1), 0.0, 1e-3);
    }
    // Sway is larger than bending alone would give: the axial and shear terms count.
    double rx[2] = {}, ry[2] = {};
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE("member " + std::to_string(m));
        double e[6], g[6];
        pf.EndForces(pf.members[m - 1], e, g);
        EXPECT_REL(F(m, 1, 1), -e[0], 1.0);
        EXPECT_REL(F(m, 2, 1), e[1], 1.0);
        EXPECT_REL(F(m, 6, 1), -e[2], 1.0);
        EXPECT_REL(F(m, 7, 1), e[3], 1.0);
        EXPECT_REL(F(m, 8, 1), -e[4], 1.0);
        EXPECT_REL(F(m, 12, 1), e[5], 1.0);
        // The pinned ends carry no moment.
        if (m != 2) EXPECT_REL(F(m, 6, 1), 0.0, 1.0);
        if (m == 1) rx[0] = g[0], ry[0] = g[1];
        if (m == 3) rx[1] = g[0], ry[1] = g[1];
    }
    EXPECT_REL(R(1, 1, 1), rx[0], 1.0);
    EXPECT_REL(R(1, 2, 1), ry[0], 1.0);
    EXPECT_REL(R(4, 1, 1), rx[1], 1.0);
    EXPECT_REL(R(4, 2, 1), ry[1], 1.0);
    EXPECT_REL(R(1, 1, 1) + R(4, 1, 1), -20.0, 0);
    EXPECT_REL(R(1, 6, 1), 0.0, 1.0);
    // The axial shortening of the beam makes the two horizontal reactions differ.
    EXPECT_GT(std::fabs(rx[0] - rx[1]), 1e-3);
}

// ---------------------------------------------------------------------------------------
// SUPPORTS.CDT, E I = E x 2E-05 (Iz), E Iy = E x 1E-05, E A = E x .01 for every member.
TEST_F(ClosedForm, InclinedRollerTieSpringAndSettlement) {
    Run("SUPPORTS.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double EI = kE * 2e-5, EIy = kE * 1e-5, EA = kE * .01;
    {
        SCOPED_TRACE("roller at node 2 on a 30 degree slope");
        // Cantilever 1-2 along X (L = 4); node 2's own x axis points to node 3, i.e. up the
        // slope s = (cos 30, sin 30), and it is held along its own y, n = (-sin 30, cos 30).
        // Node 2 moves t along s: t = F.s / (kx sx^2 + ky sy^2) with kx = E A / L and
        // ky = 3 E I / L^3 (rz free); F = (20, -10). Reaction R = K d - F, along n only.
        const double L = 4, sx = double(5.732051f) - 4, sy = 1, len = std::hypot(sx, sy);
        const double cx = sx / len, cy = sy / len;
        const double kx = EA / L, ky = 3 * EI / (L * L * L), Fx = 20, Fy = -10;
        const double t = (Fx * cx + Fy * cy) / (kx * cx * cx + ky * cy * cy);
        const double Nx = kx * t * cx, Qy = ky * t * cy; // tip forces on the member
        EXPECT_REL(D(2, 1, 1), t, 0);
        EXPECT_EQ(D(2, 2, 1), 0.0);
        EXPECT_REL(D(2, 6, 1), Qy * L * L / (2 * EI), 0);
        EXPECT_REL(R(2, 1, 1), 0.0, 10);
        EXPECT_REL(R(2, 2, 1), (Nx - Fx) * -cy + (Qy - Fy) * cx, 0);
        EXPECT_REL(F(1, 1, 1), Nx, 0);
        EXPECT_REL(F(1, 7, 1), Nx, 0);
        EXPECT_REL(F(1, 2, 1), -Qy, 0);
        EXPECT_REL(F(1, 6, 1), Qy * L, 0);
        EXPECT_REL(R(1, 1, 1), -Nx, 0);
        EXPECT_REL(R(1, 2, 1), -Qy, 0);
        EXPECT_REL(R(1, 6, 1), -Qy * L, 0);
    }
    {
        SCOPED_TRACE("node 8 tied to node 6 in y");
        // Cantilevers 5-6 (L = 4) and 7-8 (L = 3); node 8 follows node 6 in y only. PY = -10
        // at node 6 bends both: v = -10 / (3 E I / 4^3 + 3 E I / 3^3). PZ = 4 at node 8
        // bends only 7-8: w = 4 x 3^3 / (3 E Iy). Each tip turns as a cantilever under its
        // share k v. The tie's reaction entry at node 8 is the force it carries, kB v.
        const double kA = 3 * EI / 64, kB = 3 * EI / 27, v = -10 / (kA + kB);
        EXPECT_REL(D(6, 2, 1), v, 0);
        EXPECT_REL(D(8, 2, 1), v, 0);
        EXPECT_REL(D(8, 3, 1), 4 * 27 / (3 * EIy), 0);
        EXPECT_REL(D(6, 3, 1), 0.0, 1e-3);
        EXPECT_REL(D(6, 6, 1), kA * v * 16 / (2 * EI), 0);
        EXPECT_REL(D(8, 6, 1), kB * v * 9 / (2 * EI), 0);
        EXPECT_REL(F(2, 2, 1), -kA * v, 0);
        EXPECT_REL(F(3, 2, 1), -kB * v, 0);
        EXPECT_REL(F(3, 3, 1), -4.0, 0);
        EXPECT_REL(R(5, 2, 1), -kA * v, 0);
        EXPECT_REL(R(7, 2, 1), -kB * v, 0);
        EXPECT_REL(R(8, 2, 1), kB * v, 0);
        EXPECT_EQ(R(8, 3, 1), 0.0);
    }
    {
        SCOPED_TRACE("elastic support at node 10: Ky = 500, Rz = 2000");
        // Tip of cantilever 9-10 (L = 4) under PY = -10:
        //   [12 E I / L^3 + Ky, -6 E I / L^2; -6 E I / L^2, 4 E I / L + Rz] (v, rz) = (-10, 0).
        const double L = 4, Ky = 500, Kr = 2000;
        const double a = 12 * EI / (L * L * L) + Ky, b = -6 * EI / (L * L), d = 4 * EI / L + Kr;
        const double v = -10 * d / (a * d - b * b), rz = -b * v / d;
        EXPECT_REL(D(10, 2, 1), v, 0);
        EXPECT_REL(D(10, 6, 1), rz, 0);
        // The base takes what the springs leave: Ry = 10 + Ky v, Mz = Rz rz + L (10 + Ky v).
        EXPECT_REL(R(9, 2, 1), 10 + Ky * v, 0);
        EXPECT_REL(R(9, 6, 1), Kr * rz + L * (10 + Ky * v), 0);
        // The spring node's record holds no reaction; the listing shows -K d.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(R(10, k, 1), 0.0);
        const std::string row = FormatPicture(FormString(*state_, 13, 3),
                                              {10.0, 1.0, 0.0, -Ky * v, 0.0, 0.0, 0.0, -Kr * rz});
        EXPECT_NE(std::find(r_.lines.begin(), r_.lines.end(), row), r_.lines.end()) << row;
    }
    {
        SCOPED_TRACE("settlement dy = -.01 of node 13, case 2");
        // Beam 11-12-13 fixed at both ends (L = 6), node 13 moved by D = -.01: the deflected
        // line D (3 x^2 - 2 x^3) with x = X / L, so node 12 moves D / 2 and turns 1.5 D / L;
        // support forces -+12 E I D / L^3, both end moments -6 E I D / L^2 on the supports.
        const double L = 6, Dl = -.01;
        EXPECT_REL(D(13, 2, 2), Dl, 0);
        EXPECT_REL(D(12, 2, 2), Dl / 2, 0);
        EXPECT_REL(D(12, 6, 2), 1.5 * Dl / L, 0);
        const double V = 12 * EI * Dl / (L * L * L), M = 6 * EI * Dl / (L * L);
        EXPECT_REL(R(13, 2, 2), V, 0);
        EXPECT_REL(R(11, 2, 2), -V, 0);
        EXPECT_REL(R(11, 6, 2), -M, 0);
        EXPECT_REL(R(13, 6, 2), -M, 0);
        EXPECT_REL(F(5, 2, 2), -V, 0);
        EXPECT_REL(F(5, 6, 2), M, 0);
        EXPECT_REL(F(6, 12, 2), -M, 0);
        // Nothing else moves in case 2, and the settlement is gone again in case 1.
        EXPECT_EQ(D(6, 2, 2), 0.0);
        EXPECT_EQ(D(13, 2, 1), 0.0);
        EXPECT_EQ(D(12, 2, 1), 0.0);
    }
}

// TWOSPRINGS.CDT: cantilever 1-2 (L = 4, E I = E x 2E-05, no shear area) with two elastic
// support records on its tip node 2, Ky = 500 and Ky = 1500, under PY = -10. Both springs
// stiffen the tip, v = -10 / (3 E I / L^3 + 2000), and the listing shows the force of both,
// -(500 + 1500) v, not the last record's alone.
TEST_F(ClosedForm, TwoSpringRecordsOnOneNodeAreListedTogether) {
    Run("TWOSPRINGS.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    const double EI = kE * 2e-5, L = 4, K = 500 + 1500;
    const double v = -10 / (3 * EI / (L * L * L) + K);
    EXPECT_REL(D(2, 2, 1), v, 0);
    EXPECT_REL(R(1, 2, 1), 10 + K * v, 0);
    // The reaction row of node 2, case 1: the node, the case and six values.
    std::vector<double> row;
    for (const std::string& line : r_.lines) {
        std::vector<double> numbers;
        for (const char* p = line.c_str(); *p;) {
            char* end;
            const double x = std::strtod(p, &end);
            if (end == p) break;
            numbers.push_back(x);
            p = end;
        }
        if (numbers.size() == 8 && numbers[0] == 2 && numbers[1] == 1) row = numbers;
    }
    ASSERT_EQ(row.size(), 8u) << "no reaction row of node 2";
    EXPECT_NEAR(row[3], -K * v, 5e-4); // listed to three decimals
    for (int k : {2, 4, 5, 6, 7})
        EXPECT_EQ(row[std::size_t(k)], 0.0) << k;
}

// ---------------------------------------------------------------------------------------
// MLOADS.CDT: member loads, temperature and prestress. E I = E x 2E-05 (Iz of section 1).
TEST_F(ClosedForm, MemberLoadsTemperatureAndPrestress) {
    Run("MLOADS.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double EI = kE * 2e-5;
    {
        SCOPED_TRACE("case 1: beam 1-2-3 fixed at both ends, wy = -10 on members 1 and 2");
        // L = 5: end moments w L^2 / 12, end shears w L / 2, midspan deflection
        // w L^4 / (384 E I) and sagging moment -w L^2 / 24 at node 2.
        const double w = -10, L = 5;
        EXPECT_REL(D(2, 2, 1), w * L * L * L * L / (384 * EI), 0);
        EXPECT_REL(D(2, 6, 1), 0.0, 1e-3);
        EXPECT_REL(R(1, 2, 1), -w * L / 2, 0);
        EXPECT_REL(R(1, 6, 1), -w * L * L / 12, 0);
        EXPECT_REL(R(3, 2, 1), -w * L / 2, 0);
        EXPECT_REL(R(3, 6, 1), w * L * L / 12, 0);
        EXPECT_REL(F(1, 2, 1), -w * L / 2, 0);
        EXPECT_REL(F(1, 6, 1), w * L * L / 12, 0);
        EXPECT_REL(F(1, 8, 1), 0.0, 10);
        EXPECT_REL(F(1, 12, 1), -w * L * L / 24, 0);
        EXPECT_REL(F(2, 2, 1), 0.0, 10);
        EXPECT_REL(F(2, 6, 1), -w * L * L / 24, 0);
        EXPECT_REL(F(2, 8, 1), w * L / 2, 0);
        EXPECT_REL(F(2, 12, 1), w * L * L / 12, 0);
    }
    {
        SCOPED_TRACE("case 1: propped cantilevers under wy = -10, L = 4");
        // Fixed end: moment w L^2 / 8, support force -5 w L / 8; prop: -3 w L / 8. Member 3
        // is hinged at its end j (code 11) between fixed nodes; member 4 is rigid and
        // ends on a pin (node 7 held in translation only), which turns -w L^3 / (48 E I)
        // (the span sags, so the line rises into the pin).
        const double w = -10, L = 4;
        for (int m : {3, 4}) {
            SCOPED_TRACE("member " + std::to_string(m));
            const int ni = m == 3 ? 4 : 6, nj = ni + 1;
            EXPECT_REL(F(m, 2, 1), -5 * w * L / 8, 0);
            EXPECT_REL(F(m, 6, 1), w * L * L / 8, 0);
            EXPECT_REL(F(m, 8, 1), 3 * w * L / 8, 0);
            EXPECT_REL(F(m, 12, 1), 0.0, 10);
            EXPECT_REL(R(ni, 2, 1), -5 * w * L / 8, 0);
            EXPECT_REL(R(ni, 6, 1), -w * L * L / 8, 0);
            EXPECT_REL(R(nj, 2, 1), -3 * w * L / 8, 0);
            EXPECT_REL(R(nj, 6, 1), 0.0, 10);
        }
        EXPECT_REL(D(7, 6, 1), -w * L * L * L / (48 * EI), 0);
    }
    // Rafter 8-9 from (0, 0) to (4, 3): L = 5, cos = .8, sin = .6; a load w per length
    // along global Y splits into wx = .6 w along the member and wy = .8 w across it. Both
    // ends fixed: N = -+wx L / 2 (compression at the low end), shear -+wy L / 2, end moments
    // wy L^2 / 12; the supports take -w L / 2 vertically, nothing horizontally.
    for (int c : {2, 3}) {
        SCOPED_TRACE(c == 2 ? "case 2: rafter under TYPE 18, w = -6"
                            : "case 3: rafter under self weight, w = A x WP = .01 x -77");
        const double w = c == 2 ? -6.0 : 0.01 * -77.0, L = 5, wx = .6 * w, wy = .8 * w;
        EXPECT_REL(F(5, 1, c), wx * L / 2, 0);
        EXPECT_REL(F(5, 7, c), -wx * L / 2, 0);
        EXPECT_REL(F(5, 2, c), -wy * L / 2, 0);
        EXPECT_REL(F(5, 8, c), wy * L / 2, 0);
        EXPECT_REL(F(5, 6, c), wy * L * L / 12, 0);
        EXPECT_REL(F(5, 12, c), wy * L * L / 12, 0);
        EXPECT_REL(R(8, 1, c), 0.0, 1);
        EXPECT_REL(R(8, 2, c), -w * L / 2, 0);
        EXPECT_REL(R(8, 6, c), -wy * L * L / 12, 0);
        EXPECT_REL(R(9, 1, c), 0.0, 1);
        EXPECT_REL(R(9, 2, c), -w * L / 2, 0);
        EXPECT_REL(R(9, 6, c), wy * L * L / 12, 0);
    }
    // Member 13 has A = 1000 (above 990): its self weight is none.
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(F(13, k, 3), 0.0);
    {
        SCOPED_TRACE("case 4: temperature +20 on members 6 and 7");
        // Bar 10-11 held at both ends: N = E A alpha dT in compression.
        const double dT = 20, N6 = kE * .01 * kAlpha * dT;
        EXPECT_REL(F(6, 1, 4), -N6, 0);
        EXPECT_REL(F(6, 7, 4), -N6, 0);
        EXPECT_REL(R(10, 1, 4), N6, 0);
        EXPECT_REL(R(11, 1, 4), -N6, 0);
        // Bars 12-13 (L1 = 2, A1 = .01, heated) and 13-14 (L2 = 3, A2 = .02) in series
        // between fixed nodes: N = alpha dT L1 / (L1 / (E A1) + L2 / (E A2)) in both, and
        // node 13 moves N L2 / (E A2) towards node 14.
        const double L1 = 2, L2 = 3, f1 = L1 / (kE * .01), f2 = L2 / (kE * .02);
        const double N = kAlpha * dT * L1 / (f1 + f2);
        EXPECT_REL(D(13, 1, 4), N * f2, 0);
        for (int m : {7, 8}) {
            EXPECT_REL(F(m, 1, 4), -N, 0);
            EXPECT_REL(F(m, 7, 4), -N, 0);
            EXPECT_REL(F(m, 6, 4), 0.0, 1);
        }
        EXPECT_REL(R(12, 1, 4), N, 0);
        EXPECT_REL(R(14, 1, 4), -N, 0);
    }
    {
        SCOPED_TRACE("case 5: prestress");
        // Pi = Pj = 100 on bar 15-16 (L1 = 2, A1 = .01), in series with 16-17 (L2 = 3,
        // A2 = .02) between fixed nodes: the prestressed bar would shorten by P L1 / (E A1),
        // so both carry the tension N = P f1 / (f1 + f2) and node 16 moves -N f2.
        const double P = 100, f1 = 2 / (kE * .01), f2 = 3 / (kE * .02);
        const double N = P * f1 / (f1 + f2);
        EXPECT_REL(D(16, 1, 5), -N * f2, 0);
        for (int m : {9, 10}) {
            EXPECT_REL(F(m, 1, 5), N, 0);
            EXPECT_REL(F(m, 7, 5), N, 0);
        }
        EXPECT_REL(R(15, 1, 5), -N, 0);
        EXPECT_REL(R(17, 1, 5), N, 0);
        // Miz = Mjz = M0 = 3 on member 11 (18-19), rigid ends: fixed-end moments -M0 and M0
        // (a uniform moment M0 in the fixed member). Equivalent load -M0 at node 19 between
        // two members of L = 2: rz = -M0 L / (8 E I), no deflection; member 11 then carries
        // 5 M0 / 4 at node 18 and M0 / 2 at node 19, member 12 M0 / 2 and -M0 / 4; both
        // carry the shear -3 M0 / (4 L).
        const double M0 = 3, L = 2;
        EXPECT_REL(D(19, 6, 5), -M0 * L / (8 * EI), 0);
        EXPECT_REL(D(19, 2, 5), 0.0, 1e-3);
        EXPECT_REL(F(11, 6, 5), 5 * M0 / 4, 0);
        EXPECT_REL(F(11, 12, 5), M0 / 2, 0);
        EXPECT_REL(F(12, 6, 5), M0 / 2, 0);
        EXPECT_REL(F(12, 12, 5), -M0 / 4, 0);
        for (int m : {11, 12}) {
            EXPECT_REL(F(m, 2, 5), -3 * M0 / (4 * L), 0);
            EXPECT_REL(F(m, 8, 5), -3 * M0 / (4 * L), 0);
        }
        EXPECT_REL(R(18, 6, 5), -5 * M0 / 4, 0);
        EXPECT_REL(R(20, 6, 5), -M0 / 4, 0);
        EXPECT_REL(R(20, 2, 5), 3 * M0 / (4 * L), 0);
    }
}

// ---------------------------------------------------------------------------------------
// COMBOS.CDT: a continuous beam of 60 members over six pins, a spring at its end node 61,
// an inclined node 31 and two spare fixed nodes; case 1 node loads, case 2 member loads,
// case 3 a settlement, temperature and prestress. Five combinations: 1.5 x 1 + 1.25 x 2;
// -1 x 2; 1 + 2 + .5 x 3; no terms; 2 x 3 - 1 x 3. Combinations are only listed, so the
// combination tables of the listing are read back and compared with the factored sums of
// the load cases' record values (and of -K d at the spring node, which the listing shows as
// its reaction).
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> t;
    std::size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && line[p] == ' ')
            ++p;
        if (p >= line.size()) break;
        const std::size_t q = line.find(' ', p);
        t.push_back(line.substr(p, q == std::string::npos ? std::string::npos : q - p));
        p = q == std::string::npos ? line.size() : q;
    }
    return t;
}

// A listed number (locale-independent); NaN when the text is not one.
double Num(const std::string& s) {
    double v = std::nan("");
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : std::nan("");
}

bool AllNumbers(const std::vector<std::string>& t, std::size_t from) {
    for (std::size_t i = from; i < t.size(); ++i)
        if (std::isnan(Num(t[i]))) return false;
    return true;
}

TEST_F(ClosedForm, CombinationsAreFactoredSumsAndPagesFit) {
    Run("COMBOS.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    constexpr int kNodes = 63, kMembers = 60, kCombs = 5;
    const std::vector<std::vector<std::pair<int, double>>> terms = {{{1, 1.5}, {2, 1.25}},
                                                                    {{2, -1.0}},
                                                                    {{1, 1.0}, {2, 1.0}, {3, 0.5}},
                                                                    {},
                                                                    {{3, 2.0}, {3, -1.0}}};
    // The definitions as read.
    ASSERT_EQ(state_->ncomb, kCombs);
    for (int k = 1; k <= kCombs; ++k) {
        ASSERT_EQ(state_->comb_terms(k), int(terms[k - 1].size()));
        for (std::size_t t = 0; t < terms[k - 1].size(); ++t) {
            EXPECT_EQ(state_->comb_case(k, int(t) + 1), terms[k - 1][t].first);
            EXPECT_EQ(state_->comb_factor(k, int(t) + 1), float(terms[k - 1][t].second));
        }
    }
    // Expected value and a tolerance: half a unit of the last printed decimal plus the
    // rounding of a 4-byte sum.
    auto sum = [&](int k, auto value, double& tol, int decimals) {
        double s = 0, mag = 0;
        for (const auto& [c, f] : terms[k - 1]) {
            s += f * value(c);
            mag += std::fabs(f * value(c));
        }
        tol = 0.5 * std::pow(10.0, -decimals) + 1e-6 * mag + 1e-12;
        return s;
    };
    const double ky61 = 2000;
    auto reaction = [&](int node, int j, int c) {
        if (node == 61) return j == 2 ? -ky61 * D(61, 2, c) : 0.0;
        return R(node, j, c);
    };
    const std::string& disp_head = FormString(*state_, 11, 1);
    const std::string& force_head = FormString(*state_, 12, 1);
    const std::string& react_head = FormString(*state_, 13, 1);
    const auto comb_start = std::find(r_.lines.begin(), r_.lines.end(), FormString(*state_, 10, 1));
    ASSERT_NE(comb_start, r_.lines.end());
    enum { kNone, kDisp, kForce, kReact } table = kNone;
    int comb = 0, member = 0, node = 0;
    int disp_rows[kCombs + 1] = {}, force_rows[kCombs + 1] = {}, react_rows[kCombs + 1] = {};
    for (auto it = comb_start; it != r_.lines.end(); ++it) {
        const std::string& l = *it;
        if (l == disp_head) table = kDisp, comb = 0;
        if (l == force_head) table = kForce;
        if (l == react_head) table = kReact;
        const auto t = Tokens(l);
        // A displacement page names its combination: the number alone, or after the label
        // of the combination definitions.
        if (table == kDisp && !t.empty() && AllNumbers(t, t.size() - 1) &&
            (t.size() == 1 || l.rfind("    組合せ荷重番号", 0) == 0)) {
            comb = int(Num(t.back()));
            continue;
        }
        if (comb < 0 || comb > kCombs) {
            ADD_FAILURE() << "no combination " << comb << ": " << l;
            break;
        }
        if (t.empty() || !AllNumbers(t, 0)) {
            if (table == kForce && !t.empty() &&
                (t[0] == "j" || (t.size() > 2 && t[2] == "i") || (t.size() > 1 && t[1] == "i"))) {
                // member force rows: "m k i ...", "k i ...", "j ..."
                int first = 0;
                if (t.size() == 9 && t[2] == "i")
                    member = int(Num(t[0])), comb = int(Num(t[1])), first = 3;
                else if (t.size() == 8 && t[1] == "i")
                    comb = int(Num(t[0])), first = 2;
                else if (t.size() == 7 && t[0] == "j")
                    first = 1;
                else
                    ADD_FAILURE() << l;
                ASSERT_TRUE(first > 0 && comb >= 1 && comb <= kCombs) << l;
                const int off = t[first - 1] == "j" ? 6 : 0;
                if (off == 0) ++force_rows[comb];
                for (int j = 1; j <= 6; ++j) {
                    double tol;
                    const double e = sum(
                        comb, [&](int c) { return F(member, off + j, c); }, tol, 3);
                    EXPECT_NEAR(Num(t[first + j - 1]), e, tol)
                        << "comb " << comb << " member " << member << ": " << l;
                }
            }
            continue;
        }
        if (table == kDisp && t.size() == 7) {
            ASSERT_GE(comb, 1) << l;
            node = int(Num(t[0]));
            ++disp_rows[comb];
            for (int j = 1; j <= 6; ++j) {
                double tol;
                const double e = sum(
                    comb, [&](int c) { return D(node, j, c); }, tol, 8);
                EXPECT_NEAR(Num(t[j]), e, tol) << "comb " << comb << ": " << l;
            }
        }
        if (table == kReact && (t.size() == 8 || t.size() == 7)) {
            if (t.size() == 8) node = int(Num(t[0]));
            comb = int(Num(t[t.size() - 7]));
            ASSERT_TRUE(comb >= 1 && comb <= kCombs) << l;
            ++react_rows[comb];
            for (int j = 1; j <= 6; ++j) {
                double tol;
                const double e = sum(
                    comb, [&](int c) { return reaction(node, j, c); }, tol, 3);
                EXPECT_NEAR(Num(t[t.size() - 7 + j]), e, tol)
                    << "comb " << comb << " node " << node << ": " << l;
            }
        }
    }
    for (int k = 1; k <= kCombs; ++k) {
        EXPECT_EQ(disp_rows[k], kNodes) << k;
        EXPECT_EQ(force_rows[k], kMembers) << k;
        EXPECT_EQ(react_rows[k], state_->nreac) << k;
    }
    EXPECT_EQ(state_->nreac, 9); // six pins, the spring node 61, the spare nodes 62 and 63
    // The spring carries something in every case, so the reaction check above means
    // something there.
    for (int c = 1; c <= 3; ++c)
        EXPECT_NE(D(61, 2, c), 0.0) << c;

    // Every table the listing is made of, in its order.
    const std::vector<std::string> tables = {
        FormString(*state_, 2, 1),  FormString(*state_, 3, 5),  FormString(*state_, 4, 1),
        FormString(*state_, 3, 1),  FormString(*state_, 5, 1),  FormString(*state_, 5, 4),
        FormString(*state_, 6, 1),  FormString(*state_, 7, 1),  FormString(*state_, 8, 1),
        FormString(*state_, 9, 1),  FormString(*state_, 8, 6),  "    温度荷重デ－タ",
        "    プレストレス荷重",     FormString(*state_, 11, 1), FormString(*state_, 12, 1),
        FormString(*state_, 13, 1), FormString(*state_, 10, 1), "    組合せ荷重番号    1",
        FormString(*state_, 11, 1), FormString(*state_, 12, 1), FormString(*state_, 13, 1)};
    auto pos = r_.lines.begin();
    for (const std::string& h : tables) {
        auto found = std::find_if(pos, r_.lines.end(),
                                  [&](const std::string& l) { return l.rfind(h, 0) == 0; });
        EXPECT_NE(found, r_.lines.end()) << "missing or out of order: " << h;
        if (found != r_.lines.end()) pos = found;
    }
    // Combination column headings, and the end of the listing.
    EXPECT_NE(std::find(comb_start, r_.lines.end(), FormString(*state_, 12, 3)), r_.lines.end());
    EXPECT_NE(std::find(comb_start, r_.lines.end(), FormString(*state_, 13, 5)), r_.lines.end());
    EXPECT_EQ(r_.lines.back(), "\f");
    EXPECT_EQ(r_.lines[r_.lines.size() - 2], "\f");
    // The node table of 63 nodes needs two pages; each displacement table too.
    EXPECT_GE(std::count(r_.lines.begin(), r_.lines.end(), FormString(*state_, 2, 1)), 2);
    EXPECT_GE(std::count(r_.lines.begin(), r_.lines.end(), disp_head), 2 * (3 + kCombs));
}

// ---------------------------------------------------------------------------------------
// Member axes from their geometric definition: local x along the member; at angle 0 local y
// is the unit vector normal to x in the vertical plane through the member, on the +Y side
// (for a vertical member, -X when it points up, +X when it points down) and z = x cross y;
// the roll angle turns y and z right-handed about x. Rows: local x, y, z.
using V3 = std::array<double, 3>;
using M3 = std::array<V3, 3>;
V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
M3 MemberAxes(const V3& d, double roll_deg) {
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const V3 x{d[0] / len, d[1] / len, d[2] / len};
    const double q = std::hypot(x[0], x[2]);
    V3 y0;
    if (q >= 1e-5)
        y0 = {-x[0] * x[1] / q, q, -x[1] * x[2] / q}; // Y minus its part along x, normalised
    else
        y0 = {-x[1], 0, 0};
    const V3 z0 = Cross(x, y0);
    const double b = roll_deg * M_PI / 180, c = std::cos(b), s = std::sin(b);
    M3 r;
    r[0] = x;
    for (int k = 0; k < 3; ++k) {
        r[1][k] = c * y0[k] + s * z0[k];
        r[2][k] = -s * y0[k] + c * z0[k];
    }
    return r;
}
V3 Times(const M3& r, const V3& v) { // r v
    return {r[0][0] * v[0] + r[0][1] * v[1] + r[0][2] * v[2],
            r[1][0] * v[0] + r[1][1] * v[1] + r[1][2] * v[2],
            r[2][0] * v[0] + r[2][1] * v[1] + r[2][2] * v[2]};
}
V3 TimesT(const M3& r, const V3& v) { // r-transposed v
    return {r[0][0] * v[0] + r[1][0] * v[1] + r[2][0] * v[2],
            r[0][1] * v[0] + r[1][1] * v[1] + r[2][1] * v[2],
            r[0][2] * v[0] + r[1][2] * v[1] + r[2][2] * v[2]};
}

struct Section {
    double A, Asy, Asz, Ix, Iy, Iz;
};

// SKEW.CDT, section A = .01, Asy = 5E-04, Asz = 8E-04, Ix = 2E-05, Iy = 1E-05, Iz = 2E-05.
// Three cantilevers with the tip force P = (3, -4, 2) and moment M = (1, -2, 1.5):
//   member 1 from (0, 0, 0) to (2, 3, 6) (L = 7), roll angle 30;
//   member 2 vertical, pointing up (L = 4), roll angle 45;
//   member 3 vertical, pointing down (L = 4), angle 0.
// With Q = R P and N = R M in member axes, a Timoshenko cantilever has at its tip
//   u = Qx L / (E A),  rx = Nx L / (G Ix),
//   v = Qy L^3 / (3 E Iz) + Qy L / (G Asy) + Nz L^2 / (2 E Iz),
//   rz = Qy L^2 / (2 E Iz) + Nz L / (E Iz),
//   w = Qz L^3 / (3 E Iy) + Qz L / (G Asz) - Ny L^2 / (2 E Iy),
//   ry = -Qz L^2 / (2 E Iy) + Ny L / (E Iy),
// and the section forces (Qx, -Qy, -Qz, Nx, L Qz - Ny, L Qy + Nz) at the fixed end and
// (Qx, -Qy, -Qz, Nx, -Ny, Nz) at the tip; the base reactions are -P and -(r x P + M).
// Member 4 runs from a roller on a 30 degree slope (node 7, its own x axis up the slope,
// held along its own y) to the fixed node 8: as the roller of SUPPORTS.CDT, with the
// inclined node at the member's start.
TEST_F(ClosedForm, SkewAndVerticalCantileversAndInclinedStart) {
    Run("SKEW.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const Section sec{.01, 5e-4, 8e-4, 2e-5, 1e-5, 2e-5};
    const V3 P{3, -4, 2}, M{1, -2, 1.5};
    struct Cant {
        int member, base, tip;
        V3 d;
        double roll;
    };
    const Cant cants[] = {
        {1, 1, 2, {2, 3, 6}, 30}, {2, 3, 4, {0, 4, 0}, 45}, {3, 5, 6, {0, -4, 0}, 0}};
    for (const Cant& ct : cants) {
        SCOPED_TRACE("member " + std::to_string(ct.member));
        const M3 r = MemberAxes(ct.d, ct.roll);
        const double L = std::sqrt(ct.d[0] * ct.d[0] + ct.d[1] * ct.d[1] + ct.d[2] * ct.d[2]);
        const V3 Q = Times(r, P), N = Times(r, M);
        const double EA = kE * sec.A, EIy = kE * sec.Iy, EIz = kE * sec.Iz;
        const V3 dl{
            Q[0] * L / EA,
            Q[1] * L * L * L / (3 * EIz) + Q[1] * L / (kG * sec.Asy) + N[2] * L * L / (2 * EIz),
            Q[2] * L * L * L / (3 * EIy) + Q[2] * L / (kG * sec.Asz) - N[1] * L * L / (2 * EIy)};
        const V3 rl{N[0] * L / (kG * sec.Ix), -Q[2] * L * L / (2 * EIy) + N[1] * L / EIy,
                    Q[1] * L * L / (2 * EIz) + N[2] * L / EIz};
        const V3 dg = TimesT(r, dl), rg = TimesT(r, rl);
        for (int k = 0; k < 3; ++k) {
            EXPECT_REL(D(ct.tip, k + 1, 1), dg[k], 1e-2);
            EXPECT_REL(D(ct.tip, k + 4, 1), rg[k], 1e-2);
        }
        const double f[12] = {Q[0], -Q[1], -Q[2], N[0], L * Q[2] - N[1], L * Q[1] + N[2],
                              Q[0], -Q[1], -Q[2], N[0], -N[1],           N[2]};
        for (int k = 1; k <= 12; ++k)
            EXPECT_REL(F(ct.member, k, 1), f[k - 1], 10);
        const V3 rxp = Cross(ct.d, P);
        for (int k = 0; k < 3; ++k) {
            EXPECT_REL(R(ct.base, k + 1, 1), -P[k], 10);
            EXPECT_REL(R(ct.base, k + 4, 1), -(rxp[k] + M[k]), 10);
        }
    }
    {
        SCOPED_TRACE("roller at the start of member 4");
        const double EA = kE * sec.A, EI = kE * sec.Iz;
        const double L = 4, sx = double(5.732051f) - 4, sy = 1, len = std::hypot(sx, sy);
        const double cx = sx / len, cy = sy / len;
        // This section deforms in shear: the tip's transverse stiffness (rz free) is
        // 1 / (L^3 / (3 E I) + L / (G Asy)).
        const double kx = EA / L, ky = 1 / (L * L * L / (3 * EI) + L / (kG * sec.Asy));
        const double Fx = 20, Fy = -10;
        const double t = (Fx * cx + Fy * cy) / (kx * cx * cx + ky * cy * cy);
        const double Nx = kx * t * cx, Qy = ky * t * cy;
        EXPECT_REL(D(7, 1, 1), t, 0);
        EXPECT_EQ(D(7, 2, 1), 0.0);
        EXPECT_REL(D(7, 6, 1), Qy * L * L / (2 * EI), 0);
        EXPECT_REL(R(7, 1, 1), 0.0, 10);
        EXPECT_REL(R(7, 2, 1), (Nx - Fx) * -cy + (Qy - Fy) * cx, 0);
        // Member 7-8 points along -X with local y = +Y: tension Nx, shear Qy, moment Qy L at
        // the fixed end 8, none at the roller.
        EXPECT_REL(F(4, 1, 1), Nx, 0);
        EXPECT_REL(F(4, 7, 1), Nx, 0);
        EXPECT_REL(F(4, 2, 1), Qy, 0);
        EXPECT_REL(F(4, 8, 1), Qy, 0);
        EXPECT_REL(F(4, 6, 1), 0.0, 10);
        EXPECT_REL(F(4, 12, 1), Qy * L, 0);
        EXPECT_REL(R(8, 1, 1), -Nx, 0);
        EXPECT_REL(R(8, 2, 1), -Qy, 0);
        EXPECT_REL(R(8, 6, 1), -Qy * L, 0);
    }
}

// MLOADS2.CDT: member loads on members with shear deformation (section of SKEW.CDT),
// L = 4 each, phi_z = 12 E Iz / (G Asy L^2), phi_y = 12 E Iy / (G Asz L^2).
//   member 1: cantilever 1-2 (fixed at 1);
//   member 2: both ends fixed (nodes 3, 4);
//   member 3: fixed at 5, pinned at 6 (translations held).
TEST_F(ClosedForm, MemberLoadsOnShearFlexibleMembers) {
    Run("MLOADS2.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double L = 4, EIz = kE * 2e-5, EIy = kE * 1e-5, GAy = kG * 5e-4, GAz = kG * 8e-4;
    const double phi = 12 * EIz / (GAy * L * L);
    {
        SCOPED_TRACE("case 1: wy = -5");
        // Cantilever: tip v = w L^4 / (8 E I) + w L^2 / (2 G Asy), rz = w L^3 / (6 E I); the
        // fixed end takes -w L and the moment -w L^2 / 2.
        const double w = -5;
        EXPECT_REL(D(2, 2, 1), w * L * L * L * L / (8 * EIz) + w * L * L / (2 * GAy), 0);
        EXPECT_REL(D(2, 6, 1), w * L * L * L / (6 * EIz), 0);
        EXPECT_REL(R(1, 2, 1), -w * L, 0);
        EXPECT_REL(R(1, 6, 1), -w * L * L / 2, 0);
        EXPECT_REL(F(1, 2, 1), -w * L, 0);
        EXPECT_REL(F(1, 6, 1), w * L * L / 2, 0);
        EXPECT_REL(F(1, 8, 1), 0.0, 10);
        EXPECT_REL(F(1, 12, 1), 0.0, 10);
        // Propped cantilever with shear deformation: the fixed-end moment is
        // w L^2 / 12 (1 + (2 - phi) / (4 + phi)) = w L^2 / (2 (4 + phi)); the prop takes
        // -(M + w L^2 / 2) / L with M the support moment.
        const double Ma = -w * L * L / (2 * (4 + phi)), Rb = -(Ma + w * L * L / 2) / L;
        EXPECT_REL(R(5, 6, 1), Ma, 0);
        EXPECT_REL(R(6, 2, 1), Rb, 0);
        EXPECT_REL(R(5, 2, 1), -w * L - Rb, 0);
        EXPECT_REL(F(3, 6, 1), -Ma, 0);
        EXPECT_REL(F(3, 12, 1), 0.0, 10);
    }
    {
        SCOPED_TRACE("case 2: P = -10 at a = 1.5 on the cantilever, at a = 1 on member 2");
        // Cantilever: tip v = P a^2 (3 L - a) / (6 E I) + P a / (G Asy), rz = P a^2 / (2 E I).
        const double P = -10, a = 1.5;
        EXPECT_REL(D(2, 2, 2), P * a * a * (3 * L - a) / (6 * EIz) + P * a / GAy, 0);
        EXPECT_REL(D(2, 6, 2), P * a * a / (2 * EIz), 0);
        EXPECT_REL(R(1, 6, 2), -P * a, 0);
        EXPECT_REL(F(1, 6, 2), P * a, 0);
        // Timoshenko beam fixed at both ends, load at a (b = L - a): support moments
        // Ma = -P a b (b + phi L / 2) / (L^2 (1 + phi)), Mb = P a b (a + phi L / 2) / (...),
        // support forces by statics.
        const double a2 = 1, b2 = L - a2;
        const double Ma = -P * a2 * b2 * (b2 + phi * L / 2) / (L * L * (1 + phi));
        const double Mb = P * a2 * b2 * (a2 + phi * L / 2) / (L * L * (1 + phi));
        const double Rb = -(Ma + Mb + P * a2) / L, Ra = -P - Rb;
        EXPECT_REL(R(3, 2, 2), Ra, 0);
        EXPECT_REL(R(3, 6, 2), Ma, 0);
        EXPECT_REL(R(4, 2, 2), Rb, 0);
        EXPECT_REL(R(4, 6, 2), Mb, 0);
        EXPECT_REL(F(2, 2, 2), Ra, 0);
        EXPECT_REL(F(2, 6, 2), -Ma, 0);
        EXPECT_REL(F(2, 8, 2), -Rb, 0);
        EXPECT_REL(F(2, 12, 2), Mb, 0);
    }
    {
        SCOPED_TRACE("case 3: moment Mz = 4 at a = 2.5 on the cantilever");
        // No shear anywhere: tip v = M a (L - a / 2) / (E I), rz = M a / (E I); the fixed
        // end takes -M.
        const double Mz = 4, a = 2.5;
        EXPECT_REL(D(2, 2, 3), Mz * a * (L - a / 2) / EIz, 0);
        EXPECT_REL(D(2, 6, 3), Mz * a / EIz, 0);
        EXPECT_REL(R(1, 6, 3), -Mz, 0);
        EXPECT_REL(R(1, 2, 3), 0.0, 1);
        EXPECT_REL(F(1, 6, 3), Mz, 0);
        EXPECT_REL(F(1, 12, 3), 0.0, 1);
    }
    {
        SCOPED_TRACE("case 4: wz = 3 and a uniform torque 2 on the cantilever");
        // Tip w = wz L^4 / (8 E Iy) + wz L^2 / (2 G Asz), ry = -wz L^3 / (6 E Iy),
        // twist rx = m L^2 / (2 G Ix); the fixed end takes -wz L, the moment wz L^2 / 2
        // about Y and the torque -m L.
        const double wz = 3, m = 2;
        EXPECT_REL(D(2, 3, 4), wz * L * L * L * L / (8 * EIy) + wz * L * L / (2 * GAz), 0);
        EXPECT_REL(D(2, 5, 4), -wz * L * L * L / (6 * EIy), 0);
        EXPECT_REL(D(2, 4, 4), m * L * L / (2 * kG * 2e-5), 0);
        EXPECT_REL(R(1, 3, 4), -wz * L, 0);
        EXPECT_REL(R(1, 5, 4), wz * L * L / 2, 0);
        EXPECT_REL(R(1, 4, 4), -m * L, 0);
        EXPECT_REL(F(1, 3, 4), -wz * L, 0);
        EXPECT_REL(F(1, 5, 4), wz * L * L / 2, 0);
        EXPECT_REL(F(1, 4, 4), m * L, 0);
        EXPECT_REL(F(1, 10, 4), 0.0, 1);
    }
}

// RENUM.CDT with its node number map RENUM.RNM: the beam of BEAMS.CDT (fixed at x = 0 and
// x = 6, free node at a = 2) with user nodes 1, 2, 3 numbered 3, 1, 2 inside. The node load
// range 1..3 over user numbers (written as internal 3, 2) loads every node with PY = -12;
// the loads on the supports go straight into their reactions.
TEST_F(ClosedForm, NodeNumberMapRenumbersLoadsAndListing) {
    CopyFixture("RENUM.RNM");
    Run("RENUM.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double P = -12, a = 2, b = 4, L = 6, EI = kE * 2e-5;
    EXPECT_REL(D(1, 2, 1), P * a * a * a * b * b * b / (3 * EI * L * L * L), 0);
    EXPECT_REL(R(3, 2, 1), -P * b * b * (3 * a + b) / (L * L * L) - P, 0);
    EXPECT_REL(R(3, 6, 1), -P * a * b * b / (L * L), 0);
    EXPECT_REL(R(2, 2, 1), -P * a * a * (a + 3 * b) / (L * L * L) - P, 0);
    EXPECT_REL(R(2, 6, 1), P * a * a * b / (L * L), 0);
    // The listing speaks in user numbers: the load range, and the displacement rows in
    // internal order (users 2, 3, 1).
    const std::string range =
        FormatPicture(FormString(*state_, 8, 3), {1.0, 3.0, 0.0, P, 0.0, 0.0, 0.0, 0.0});
    EXPECT_NE(std::find(r_.lines.begin(), r_.lines.end(), range), r_.lines.end()) << range;
    const auto head = std::find(r_.lines.begin(), r_.lines.end(), FormString(*state_, 11, 2));
    ASSERT_NE(head, r_.lines.end());
    std::vector<std::string> users;
    for (auto it = head + 2; it != r_.lines.end() && !it->empty() && *it != "\f"; ++it)
        users.push_back(Tokens(*it).at(0));
    EXPECT_EQ(users, (std::vector<std::string>{"2", "3", "1"}));
}

// INCLINED.CDT: two cantilevers along X (L = 4, E A = E x .01, E I = E x 2E-05, no shear
// deformation) whose tips have their own x axis up a 30 degree slope, s = (cos, sin), and
// n = (-sin, cos) as own y. With the tip rotation free, the tip flexibility in global x, y
// is C = diag(L / (E A), L^3 / (3 E I)).
TEST_F(ClosedForm, InclinedNodeUnderMemberLoadAndOnASpring) {
    Run("INCLINED.CDT");
    ASSERT_EQ(r_.status, kRunDone);
    ExpectPagesFit();
    const double L = 4, EA = kE * .01, EI = kE * 2e-5;
    const double sx = double(5.732051f) - 4, len = std::hypot(sx, 1.0);
    const V3 s{sx / len, 1 / len, 0}, n{-1 / len, sx / len, 0};
    const double cx = L / EA, cy = L * L * L / (3 * EI);
    {
        SCOPED_TRACE("roller at node 2 under wy = -10 on member 1");
        // Superposition: the free cantilever's tip moves (0, w L^4 / (8 E I)) and turns
        // w L^3 / (6 E I); the roller adds the force R n so that the tip stays on the slope:
        // R = -(d0 . n) / (n C n). Own-axes tip displacement d . s; reaction R along own y.
        const double w = -10;
        const double d0y = w * L * L * L * L / (8 * EI);
        const double Rn = -(d0y * n[1]) / (cx * n[0] * n[0] + cy * n[1] * n[1]);
        const double dx = cx * Rn * n[0], dy = d0y + cy * Rn * n[1];
        EXPECT_REL(D(2, 1, 1), dx * s[0] + dy * s[1], 0);
        EXPECT_EQ(D(2, 2, 1), 0.0);
        EXPECT_REL(D(2, 6, 1), w * L * L * L / (6 * EI) + Rn * n[1] * L * L / (2 * EI), 0);
        EXPECT_REL(R(2, 2, 1), Rn, 0);
        EXPECT_REL(R(2, 1, 1), 0.0, 10);
        // The fixed end: force -(w L + R n), moment -(w L^2 / 2 + R ny L).
        EXPECT_REL(R(1, 1, 1), -Rn * n[0], 0);
        EXPECT_REL(R(1, 2, 1), -(w * L + Rn * n[1]), 0);
        EXPECT_REL(R(1, 6, 1), -(w * L * L / 2 + Rn * n[1] * L), 0);
        EXPECT_REL(F(1, 6, 1), w * L * L / 2 + Rn * n[1] * L, 0);
        EXPECT_REL(F(1, 12, 1), 0.0, 10);
        // Axial force R nx: the roller pushes the tip back along -X, the bar is compressed.
        EXPECT_REL(F(1, 1, 1), Rn * n[0], 0);
        EXPECT_LT(F(1, 1, 1), 0.0);
    }
    {
        SCOPED_TRACE("spring Kx = 1000 along node 6's own x, PY = -10");
        // (C^-1 + K s s^T) d = (0, -10), solved as a 2 x 2 system; the spring's listed
        // reaction is -K (d . s) in the own x column.
        const double K = 1000;
        const double a11 = 1 / cx + K * s[0] * s[0], a12 = K * s[0] * s[1],
                     a22 = 1 / cy + K * s[1] * s[1];
        const double det = a11 * a22 - a12 * a12;
        const double dx = -a12 * -10 / det, dy = a11 * -10 / det;
        const double ds = dx * s[0] + dy * s[1], dn = dx * n[0] + dy * n[1];
        EXPECT_REL(D(6, 1, 1), ds, 0);
        EXPECT_REL(D(6, 2, 1), dn, 0);
        EXPECT_REL(D(6, 6, 1), dy / cy * L * L / (2 * EI), 0);
        EXPECT_REL(R(5, 1, 1), -dx / cx, 0);
        EXPECT_REL(R(5, 2, 1), -dy / cy, 0);
        const std::string row =
            FormatPicture(FormString(*state_, 13, 3), {6.0, 1.0, -K * ds, 0.0, 0.0, 0.0, 0.0, 0.0});
        EXPECT_NE(std::find(r_.lines.begin(), r_.lines.end(), row), r_.lines.end()) << row;
    }
}

} // namespace
} // namespace kvx::solver
