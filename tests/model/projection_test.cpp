#include "model/projection.h"

#include <cmath>

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(Projection, ViewPointProjectsToTheOriginInBothKinds) {
    const EyeView v = MakeEyeView({1000, 1000, 1000}, {100, 0, 0});
    for (bool perspective : {false, true}) {
        const PicturePoint p = ProjectEyePoint(v, 100, 0, 0, perspective);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        EXPECT_EQ(p.d, 0);
        EXPECT_FALSE(p.behind_eye);
        // A point on the line of sight between eye and view point: picture (0, 0) too.
        const PicturePoint m = ProjectEyePoint(v, 550, 500, 500, perspective);
        EXPECT_NEAR(m.x, 0, 1e-3);
        EXPECT_NEAR(m.y, 0, 1e-3);
        EXPECT_NEAR(m.d, -v.R / 2, 1e-2);
    }
}

// Eye (0, 0, 0) looking along +x at (10, 0, 0): R = 10, s2 = z, t = y, d = x - 10, so a point
// (x, y, z) has the parallel picture (z, y) and the perspective factor k = 10 / x.
TEST(Projection, PerspectiveFactorFollowsTheDepth) {
    const EyeView v = MakeEyeView({0, 0, 0}, {10, 0, 0});
    EXPECT_FLOAT_EQ(v.R, 10);
    struct Case {
        float x;
        float px, py; // picture of (x, 3, 4) in the perspective
        bool behind;
    } cases[] = {
        {20, 2, 1.5f, false},     // d = R: half size
        {10, 4, 3, false},        // the view plane: scale 1
        {5, 8, 6, false},         // half the eye distance: twice the size
        {0, 10000, 10000, true},  // the plane through the eye
        {-5, 10000, 10000, true}, // behind the eye
    };
    for (const auto& k : cases) {
        const PicturePoint p = ProjectEyePoint(v, k.x, 3, 4, true);
        EXPECT_FLOAT_EQ(p.x, k.px) << k.x;
        EXPECT_FLOAT_EQ(p.y, k.py) << k.x;
        EXPECT_EQ(p.behind_eye, k.behind) << k.x;
        const PicturePoint q = ProjectEyePoint(v, k.x, 3, 4, false);
        EXPECT_FLOAT_EQ(q.x, 4);
        EXPECT_FLOAT_EQ(q.y, 3);
        EXPECT_FALSE(q.behind_eye);
    }
}

TEST(Projection, EyeOnOrStraightAboveTheViewPointDividesByNothing) {
    // Eye equal to the view point: R = 0, the parallel picture is (w, v).
    const EyeView same = MakeEyeView({5, 6, 7}, {5, 6, 7});
    EXPECT_EQ(same.R, 0);
    EXPECT_EQ(same.cos_a, 1);
    EXPECT_EQ(same.sin_a, 0);
    EXPECT_EQ(same.cos_b, 1);
    EXPECT_EQ(same.sin_b, 0);
    const PicturePoint p = ProjectEyePoint(same, 6, 8, 10, false);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 2);
    for (float x : {4.0f, 5.0f, 6.0f}) {
        const PicturePoint q = ProjectEyePoint(same, x, 8, 10, true);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << x;
    }
    // Eye straight above: h = 0, cos a = 1, sin a = 0; looking down, t runs along +x.
    const EyeView above = MakeEyeView({0, 10, 0}, {0, 0, 0});
    EXPECT_EQ(above.h, 0);
    EXPECT_EQ(above.cos_a, 1);
    EXPECT_EQ(above.sin_a, 0);
    const PicturePoint a = ProjectEyePoint(above, 1, 2, 3, false);
    EXPECT_FLOAT_EQ(a.x, 3);
    EXPECT_FLOAT_EQ(a.y, 1);
    EXPECT_FLOAT_EQ(a.d, -2);
    const PicturePoint b = ProjectEyePoint(above, 1, 5, 3, true); // d = -5 = -R / 2
    EXPECT_FLOAT_EQ(b.x, 6);
    EXPECT_FLOAT_EQ(b.y, 2);
}

} // namespace
} // namespace kvx
