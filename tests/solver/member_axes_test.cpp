#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "solver/member_axes.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::MechModel;
using test::Near;

// Axes of a member from node 1 at the origin to node 2 at (x, y, z).
SolverState OneMember(double x, double y, double z, double angle) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(x, y, z);
    mm.Node(0, 0, 5); // reference node 3
    mm.Material(1000, 400);
    mm.Section(1, 0, 0, 1, 1, 1);
    mm.Member(1, 2, 1, 1, angle);
    SolverState s = mm.Build();
    MemberRotation(s, 1);
    return s;
}

void ExpectAxes(const SolverState& s, std::array<double, 9> r) {
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(Near(s.dircos(i), r[i - 1], 1e-9)) << "r" << i;
}

TEST(MemberRotation, AxesOfTheSpecialDirections) {
    ExpectAxes(OneMember(0, 3, 0, 0), {0, 1, 0, -1, 0, 0, 0, 0, 1});  // along +Y
    ExpectAxes(OneMember(0, -3, 0, 0), {0, -1, 0, 1, 0, 0, 0, 0, 1}); // along -Y
    ExpectAxes(OneMember(4, 0, 0, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1});   // along +X
    ExpectAxes(OneMember(4, 0, 0, 90), {1, 0, 0, 0, 0, 1, 0, -1, 0}); // roll 90
    // Reference node 3 at (0, 0, 5): local y towards it, the same axes as roll 90.
    ExpectAxes(OneMember(4, 0, 0, -3), {1, 0, 0, 0, 0, 1, 0, -1, 0});
    // A horizontal projection below 1E-5 of the length counts as vertical.
    ExpectAxes(OneMember(1e-6f, 3, 0, 0), {0, 1, 0, -1, 0, 0, 0, 0, 1});
}

TEST(MemberRotation, GeneralMemberIsOrthonormalAndRollAngleWraps) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> v(-5, 5);
    for (int t = 0; t < 20; ++t) {
        const double x = v(rng), y = v(rng), z = v(rng), ang = 36 * std::fabs(v(rng));
        SolverState s = OneMember(x, y, z, ang);
        const double lx = static_cast<float>(x), ly = static_cast<float>(y),
                     lz = static_cast<float>(z);
        const double l = std::sqrt(lx * lx + ly * ly + lz * lz);
        EXPECT_TRUE(Near(Rot(s, 1, 1), lx / l));
        EXPECT_TRUE(Near(Rot(s, 1, 2), ly / l));
        for (int a = 1; a <= 3; ++a)
            for (int b = 1; b <= 3; ++b) {
                double dot = 0;
                for (int c = 1; c <= 3; ++c)
                    dot += Rot(s, a, c) * Rot(s, b, c);
                EXPECT_TRUE(Near(dot, a == b ? 1 : 0, 1e-12));
            }
        SolverState w = OneMember(x, y, z, ang + 360);
        for (int i = 1; i <= 9; ++i)
            EXPECT_TRUE(Near(w.dircos(i), s.dircos(i), 1e-9, 1));
    }
}

TEST(ThreeNodeAxes, InclinedNodeAxesOnItsPlane) {
    MechModel mm;
    mm.Node(1, 1, 0);
    mm.Node(1, 3, 0); // x towards +Y
    mm.Node(0, 1, 0); // y on the -X side
    SolverState s = mm.Build();
    ThreeNodeAxes(s, 1, 2, 3);
    const float expect[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}; // (component, axis)
    for (int c = 1; c <= 3; ++c)
        for (int a = 1; a <= 3; ++a)
            EXPECT_EQ(s.axis(c, a), expect[c - 1][a - 1]);
}

TEST(MatrixProducts, MatchNaiveProductsForEvenAndOddSizes) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> v(-2, 2);
    for (int n : {12, 6, 5, 1}) {
        Table2<double> a(0, 13, 0, 13), b(0, 13, 0, 13), c(0, 13, 0, 13);
        Table<double> x(0, 13), y(0, 13);
        for (int i = 1; i <= n; ++i) {
            x(i) = v(rng);
            for (int j = 1; j <= n; ++j)
                a(i, j) = v(rng), b(i, j) = v(rng);
        }
        // Spare entries hold garbage: the products must not read them.
        for (int i = 0; i <= 13; ++i)
            b(n + 1, i) = a(i, n + 1) = a(n + 1, i) = 1e300;
        x(n + 1) = 1e300;
        auto ref = [&](bool ta, int i, int j) {
            double sum = 0;
            for (int k = 1; k <= n; ++k)
                sum += (ta ? a(k, i) : a(i, k)) * b(k, j);
            return sum;
        };
        MatMul(n, a, b, c);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_TRUE(Near(c(i, j), ref(false, i, j), 1e-12));
        MatTMul(n, a, b, c);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_TRUE(Near(c(i, j), ref(true, i, j), 1e-12));
        MatVec(n, a, x, y);
        for (int i = 1; i <= n; ++i) {
            double sum = 0;
            for (int k = 1; k <= n; ++k)
                sum += a(i, k) * x(k);
            EXPECT_TRUE(Near(y(i), sum, 1e-12));
        }
        MatTVec(n, a, x, y);
        for (int i = 1; i <= n; ++i) {
            double sum = 0;
            for (int k = 1; k <= n; ++k)
                sum += a(k, i) * x(k);
            EXPECT_TRUE(Near(y(i), sum, 1e-12));
        }
    }
}

TEST(InclinedEndTransform, MemberWithoutInclinedEndKeepsItsMatrixBitForBit) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(4, 0, 0);
    mm.Node(4, 2, 0);
    mm.Node(5, 3, 0);
    mm.Node(3, 3, 0);
    mm.Inclined(3, 4, 5);
    SolverState s = mm.Build();
    s.start_node.Create(1, 2), s.end_node.Create(1, 2);
    s.start_node(1) = 1, s.end_node(1) = 2; // no inclined end
    s.start_node(2) = 2, s.end_node(2) = 3; // end j inclined
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            s.wm1(i, j) = i * 13 + j;
    InclinedEndTransform(s, 1);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            EXPECT_EQ(s.wm1(i, j), i * 13 + j);
    InclinedEndTransform(s, 2);
    // End j rows/columns turn with the node's axes (x at 45 degrees in the X-Y plane);
    // end i entries stay.
    EXPECT_EQ(s.wm1(1, 1), 14);
    EXPECT_EQ(s.wm1(6, 5), 6 * 13 + 5);
    const double c = std::sqrt(0.5);
    // (Tinc' K Tinc)(1, 7) = K(1,7) c + K(1,8) c.
    EXPECT_TRUE(Near(s.wm1(1, 7), (20 + 21) * static_cast<double>(static_cast<float>(c)), 1e-12));
}

} // namespace
} // namespace kvx::solver
