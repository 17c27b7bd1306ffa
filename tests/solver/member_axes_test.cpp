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
DirectionCosines OneMember(double x, double y, double z, double angle) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(x, y, z);
    mm.Node(0, 0, 5); // reference node 3
    mm.Material(1000, 400);
    mm.Section(1, 0, 0, 1, 1, 1);
    mm.Member(1, 2, 1, 1, angle);
    const SolverState s = mm.Build();
    return MemberRotation(s, 1);
}

void ExpectAxes(const DirectionCosines& s, std::array<double, 9> r) {
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(Near(s[i - 1], r[i - 1], 1e-9)) << "r" << i;
}

// For the member along +Y the first row (0, 1, 0) is the member direction, and local y falls on
// -X. With roll 90 on a member along X, local y turns from +Y to +Z and local z from +Z to -Y.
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
        const DirectionCosines s = OneMember(x, y, z, ang);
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
        const DirectionCosines w = OneMember(x, y, z, ang + 360);
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(Near(w[i], s[i], 1e-9, 1));
    }
}

TEST(ThreeNodeAxes, InclinedNodeAxesOnItsPlane) {
    MechModel mm;
    mm.Node(1, 1, 0);
    mm.Node(1, 3, 0); // x towards +Y
    mm.Node(0, 1, 0); // y on the -X side
    SolverState s = mm.Build();
    const AxisMatrix axes = ThreeNodeAxes(s, 1, 2, 3);
    const float expect[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}; // (component, axis)
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(axes[c][a], expect[c][a]);
}

TEST(MatrixProducts, MatchNaiveProducts) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> v(-2, 2);
    Matrix12 a, b, c;
    Vector12 x, y;
    for (std::size_t i = 0; i < 12; ++i) {
        x[i] = v(rng);
        for (std::size_t j = 0; j < 12; ++j)
            a[12 * i + j] = v(rng), b[12 * i + j] = v(rng);
    }
    auto ref = [&](bool ta, std::size_t i, std::size_t j) {
        double sum = 0;
        for (std::size_t k = 0; k < 12; ++k)
            sum += (ta ? a[12 * k + i] : a[12 * i + k]) * b[12 * k + j];
        return sum;
    };
    MatMul12(a, b, c);
    for (std::size_t i = 0; i < 12; ++i)
        for (std::size_t j = 0; j < 12; ++j)
            EXPECT_TRUE(Near(c[12 * i + j], ref(false, i, j), 1e-12));
    MatTMul12(a, b, c);
    for (std::size_t i = 0; i < 12; ++i)
        for (std::size_t j = 0; j < 12; ++j)
            EXPECT_TRUE(Near(c[12 * i + j], ref(true, i, j), 1e-12));
    MatVec12(a, x, y);
    for (std::size_t i = 0; i < 12; ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < 12; ++k)
            sum += a[12 * i + k] * x[k];
        EXPECT_TRUE(Near(y[i], sum, 1e-12));
    }
    MatTVec12(a, x, y);
    for (std::size_t i = 0; i < 12; ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < 12; ++k)
            sum += a[12 * k + i] * x[k];
        EXPECT_TRUE(Near(y[i], sum, 1e-12));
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
    Matrix12 k;
    const auto at = [&k](int i, int j) -> double& {
        return k[static_cast<std::size_t>(12 * (i - 1) + j - 1)];
    };
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            at(i, j) = i * 13 + j;
    InclinedEndTransform(s, 1, k);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            EXPECT_EQ(at(i, j), i * 13 + j);
    InclinedEndTransform(s, 2, k);
    // End j rows/columns turn with the node's axes (x at 45 degrees in the X-Y plane);
    // end i entries stay.
    EXPECT_EQ(at(1, 1), 14);
    EXPECT_EQ(at(6, 5), 6 * 13 + 5);
    const double c = std::sqrt(0.5);
    // (Tinc' K Tinc)(1, 7) = K(1,7) c + K(1,8) c.
    EXPECT_TRUE(Near(at(1, 7), (20 + 21) * static_cast<double>(static_cast<float>(c)), 1e-12));
}

} // namespace
} // namespace kvx::solver
