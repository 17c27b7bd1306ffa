#include <gtest/gtest.h>

#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::MechModel;
using test::Near;

// E = 1000, G = 400; A = 2, Asy = 0.5, Asz = 0.25, Ix = 1.5, Iy = 0.75, Iz = 1.25; L = 4
// along X. phi_z = 12 E Iz / (G Asy L^2) = 75/16, phi_y = 12 E Iy / (G Asz L^2) = 45/8.
constexpr double kE = 1000, kG = 400, kA = 2, kIx = 1.5, kIy = 0.75, kIz = 1.25, kL = 4;

// code holds the end hinges as four decimal digits. Zero shear areas switch shear deformation off,
// so phi becomes 0 instead of a division by zero area.
SolverState Beam(int code, bool shear, double angle = 0, double ex = 4, double ey = 0) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(ex, ey, 0);
    mm.Material(kE, kG);
    mm.Section(kA, shear ? 0.5 : 0, shear ? 0.25 : 0, kIx, kIy, kIz);
    mm.Member(1, 2, 1, 1, angle, code);
    return mm.Build();
}

// Samples one full row of coef1 and of coef2 and two entries of coef3, enough to notice rows or
// columns read in the wrong order.
TEST(ReadCoefficientTables, HoldsTheBuiltInRows) {
    SolverState s;
    ReadCoefficientTables(s);
    const int t1r2[10] = {3, 3, -3, 0, 3, -3, 0, 3, 0, 0};
    const int t2r1[10] = {12, -6, -12, -6, 4, 6, 2, 12, 6, 4};
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(s.coef1(2, c), t1r2[c - 1]);
        EXPECT_EQ(s.coef2(1, c), t2r1[c - 1]);
    }
    EXPECT_EQ(s.coef3(1, 2), 1);
    EXPECT_EQ(s.coef3(3, 3), 0);
}

TEST(MemberStiffness, RigidEndsWithAndWithoutShearDeformation) {
    for (bool shear : {false, true}) {
        SolverState s = Beam(0, shear);
        const MemberStiffnessMatrices local = MemberStiffness(s, 1, StiffnessForm::kRecovery);
        const auto k = [&local](int i, int j) { return local.K(i, j); };
        const double pz = shear ? 75.0 / 16 : 0, py = shear ? 45.0 / 8 : 0;
        EXPECT_EQ(s.phi_z(1), pz);
        EXPECT_EQ(s.phi_y(1), py);
        // Timoshenko member: 12 EI/((1+phi) L^3), 6 EI/((1+phi) L^2),
        // (4+phi) EI/((1+phi) L), (2-phi) EI/((1+phi) L).
        EXPECT_TRUE(Near(k(1, 1), kE * kA / kL));
        EXPECT_TRUE(Near(k(1, 7), -kE * kA / kL));
        EXPECT_TRUE(Near(k(4, 10), -kG * kIx / kL));
        EXPECT_TRUE(Near(k(2, 2), 12 * kE * kIz / ((1 + pz) * kL * kL * kL)));
        EXPECT_TRUE(Near(k(2, 6), 6 * kE * kIz / ((1 + pz) * kL * kL)));
        EXPECT_TRUE(Near(k(6, 6), (4 + pz) * kE * kIz / ((1 + pz) * kL)));
        EXPECT_TRUE(Near(k(6, 12), (2 - pz) * kE * kIz / ((1 + pz) * kL)));
        EXPECT_TRUE(Near(k(12, 8), -6 * kE * kIz / ((1 + pz) * kL * kL)));
        EXPECT_TRUE(Near(k(3, 3), 12 * kE * kIy / ((1 + py) * kL * kL * kL)));
        EXPECT_TRUE(Near(k(3, 5), -6 * kE * kIy / ((1 + py) * kL * kL)));
        EXPECT_TRUE(Near(k(5, 11), (2 - py) * kE * kIy / ((1 + py) * kL)));
        EXPECT_TRUE(Near(k(11, 9), 6 * kE * kIy / ((1 + py) * kL * kL)));
        // Along X with angle 0, T is the identity: the global form is K_local itself.
        SolverState g = Beam(0, shear);
        const MemberStiffnessMatrices global = MemberStiffness(g, 1, StiffnessForm::kGlobal);
        for (int i = 1; i <= 12; ++i)
            for (int j = 1; j <= 12; ++j)
                EXPECT_EQ(global.K(i, j), k(i, j));
    }
}

TEST(MemberStiffness, EndHinges) {
    // 1111: axial and torsion only.
    SolverState all = Beam(1111, true);
    const MemberStiffnessMatrices allk = MemberStiffness(all, 1, StiffnessForm::kRecovery);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) {
            const bool kept = ((i - 1) % 6 == 0 && (j - 1) % 6 == 0) ||
                              ((i - 4) % 6 == 0 && (j - 4) % 6 == 0 && i >= 4 && j >= 4);
            if (!kept) {
                EXPECT_EQ(allk.K(i, j), 0) << i << "," << j;
            }
        }
    // 1000: end i hinged about z, propped-cantilever terms 3 EI/((1 + phi/4) L^n).
    SolverState hi = Beam(1000, true);
    const MemberStiffnessMatrices hik = MemberStiffness(hi, 1, StiffnessForm::kRecovery);
    const double bz = 75.0 / 64;
    for (int j : {2, 6, 8, 12})
        EXPECT_EQ(hik.K(6, j), 0);
    EXPECT_TRUE(Near(hik.K(2, 2), 3 * kE * kIz / ((1 + bz) * kL * kL * kL)));
    EXPECT_TRUE(Near(hik.K(12, 12), 3 * kE * kIz / ((1 + bz) * kL)));
    EXPECT_TRUE(
        Near(hik.K(3, 3), 12 * kE * kIy / ((1 + 45.0 / 8) * kL * kL * kL))); // y plane rigid
    // 0010: end j hinged about z.
    SolverState hj = Beam(10, true);
    const MemberStiffnessMatrices hjk = MemberStiffness(hj, 1, StiffnessForm::kRecovery);
    EXPECT_EQ(hjk.K(12, 12), 0);
    EXPECT_TRUE(Near(hjk.K(6, 6), 3 * kE * kIz / ((1 + bz) * kL)));
    // 1010: no bending about z, full bending about y; 0101 the reverse.
    SolverState z2 = Beam(1010, false);
    const MemberStiffnessMatrices z2k = MemberStiffness(z2, 1, StiffnessForm::kRecovery);
    EXPECT_EQ(z2k.K(2, 2), 0);
    EXPECT_EQ(z2k.K(6, 6), 0);
    EXPECT_TRUE(Near(z2k.K(5, 5), 4 * kE * kIy / kL));
    SolverState y2 = Beam(101, false);
    const MemberStiffnessMatrices y2k = MemberStiffness(y2, 1, StiffnessForm::kRecovery);
    EXPECT_EQ(y2k.K(3, 3), 0);
    EXPECT_TRUE(Near(y2k.K(6, 12), 2 * kE * kIz / kL));
}

TEST(MemberStiffness, GlobalFormIsTTransposedKTForASkewMember) {
    SolverState s = Beam(0, true, 30, 3, 4);
    const MemberStiffnessMatrices local = MemberStiffness(s, 1, StiffnessForm::kRecovery);
    const auto kl = [&local](int i, int j) { return local.K(i, j); };
    const auto p = [&local](int i, int j) { return local.P(i, j); };
    const MemberStiffnessMatrices global = MemberStiffness(s, 1, StiffnessForm::kGlobal);
    auto t = [&](int i, int j) {
        if ((i - 1) / 3 != (j - 1) / 3) return 0.0;
        return Rot(global.rotation, (i - 1) % 3 + 1, (j - 1) % 3 + 1);
    };
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) {
            double kt = 0, tkt = 0;
            for (int c = 1; c <= 12; ++c)
                kt += kl(i, c) * t(c, j);
            for (int a = 1; a <= 12; ++a)
                for (int c = 1; c <= 12; ++c)
                    tkt += t(a, i) * kl(a, c) * t(c, j);
            EXPECT_TRUE(Near(p(i, j), kt, 1e-12, 1000)) << i << "," << j;
            EXPECT_TRUE(Near(global.K(i, j), tkt, 1e-12, 1000)) << i << "," << j;
            EXPECT_TRUE(Near(global.K(i, j), global.K(j, i), 1e-12, 1000));
        }
}

} // namespace
} // namespace kvx::solver
