// Member and inclined-node axes from coordinates: statuses of degenerate input, the
// reference-node reading of the member angle, and the node-axes transform.
#include <gtest/gtest.h>

#include <cmath>

#include "model/member_axes.h"

namespace kvx {
namespace {

TEST(MemberAxes, StatusOfDegenerateGeometry) {
    const Vec3 o{0, 0, 0}, ex{4, 0, 0}, far{8, 0, 0}, up{0, 0, 5};
    struct Case {
        const char* what;
        Vec3 start, end;
        double angle;
        Vec3 reference;
        AxesStatus status;
    };
    const Case cases[] = {
        {"roll angle", o, ex, 30, {}, AxesStatus::kOk},
        {"vertical member", o, {0, 3, 0}, 0, {}, AxesStatus::kOk},
        {"reference node off the line", o, ex, -3, up, AxesStatus::kOk},
        {"zero length, roll angle", ex, ex, 0, {}, AxesStatus::kZeroLength},
        {"zero length, reference node", ex, ex, -3, up, AxesStatus::kZeroLength},
        {"reference node on the line", o, ex, -3, far, AxesStatus::kNoPlane},
        {"reference node at end i", o, ex, -3, o, AxesStatus::kNoPlane},
        // sin of the angle to the line 1E-7, below the 1E-6 the axes need
        {"reference node nearly on the line", o, ex, -3, {8, 8e-7, 0}, AxesStatus::kNoPlane},
    };
    for (const Case& c : cases) {
        DirectionCosines r;
        EXPECT_EQ(MemberAxes(c.start, c.end, c.angle, c.reference, r), c.status) << c.what;
    }
    AxisMatrix a;
    EXPECT_EQ(InclinedNodeAxes(o, ex, up, a), AxesStatus::kOk);
    EXPECT_EQ(InclinedNodeAxes(o, o, up, a), AxesStatus::kZeroLength);
    EXPECT_EQ(InclinedNodeAxes(o, ex, far, a), AxesStatus::kNoPlane);
}

// A member is vertical while its horizontal projection stays below 1E-5 of its length: its z
// axis lies along global Z. Leaning 2E-5 towards Z it takes the general axes, whose z axis
// (-cz, 0, cx) / q is then along -X.
TEST(MemberAxes, NearlyVerticalWithinOneInAHundredThousand) {
    const std::pair<double, Vec3> cases[] = {{5e-6, {0, 0, 1}}, {2e-5, {-1, 0, 0}}};
    for (const auto& [lean, z] : cases) {
        DirectionCosines r;
        ASSERT_EQ(MemberAxes({0, 0, 0}, {0, 1000, 1000 * lean}, 0, {}, r), AxesStatus::kOk);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r[6 + i], z[i], 1e-6) << "lean " << lean << " r" << 7 + i;
    }
}

TEST(MemberAxes, ReferenceNodeAngleNamesTheNodeItRoundsTo) {
    const std::pair<double, long> cases[] = {{0, 0},    {45, 0},     {-3, 3},
                                             {-2.6, 3}, {-200, 200}, {-1e20, 1000000000}};
    for (const auto& [angle, node] : cases)
        EXPECT_EQ(MemberReferenceNode(angle), node) << angle;
}

// A member along X with its reference node at angle t from global Y about the member has
// the axes of the roll angle t.
TEST(MemberAxes, ReferenceNodeGivesTheAxesOfTheSameRollAngle) {
    for (double t : {0.0, 30.0, 90.0, 135.0, 250.0}) {
        const double rad = t * M_PI / 180;
        DirectionCosines roll, ref;
        ASSERT_EQ(MemberAxes({1, 2, 3}, {6, 2, 3}, t, {}, roll), AxesStatus::kOk);
        ASSERT_EQ(MemberAxes({1, 2, 3}, {6, 2, 3}, -9,
                             {2, 2 + 4 * std::cos(rad), 3 + 4 * std::sin(rad)}, ref),
                  AxesStatus::kOk);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(ref[i], roll[i], 1e-6) << "angle " << t << " r" << i + 1;
    }
}

TEST(MemberAxes, NodeAxesTransformBothWays) {
    // x towards +Y, y towards -X: a global X force is -1 along the node's y axis.
    AxisMatrix a;
    ASSERT_EQ(InclinedNodeAxes({1, 1, 0}, {1, 3, 0}, {0, 1, 0}, a), AxesStatus::kOk);
    const NodeVector local = GlobalToNodeAxes(a, {1, 0, 0, 0, 0, 2});
    const NodeVector expect = {0, -1, 0, 0, 0, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(local[i], expect[i]) << i;
    // A general set of axes: node axes and back give the global components again.
    ASSERT_EQ(InclinedNodeAxes({0, 0, 0}, {1, 2, 2}, {-3, 1, 4}, a), AxesStatus::kOk);
    const NodeVector g = {1.5, -2, 3, 0.25, 7, -4};
    const NodeVector back = NodeToGlobalAxes(a, GlobalToNodeAxes(a, g));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(back[i], g[i], 1e-6) << i;
    // The x axis is the unit vector towards the X-node, (1, 2, 2) / 3.
    EXPECT_NEAR(GlobalToNodeAxes(a, {1, 2, 2, 0, 0, 0})[0], 3.0, 1e-6);
}

} // namespace
} // namespace kvx
