// Clipping of a segment to the 640 x 400 graphic screen.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kit/kit.h"

namespace kvx {
namespace {

struct ClipCase {
    float x1, y1, x2, y2;
    std::vector<std::array<int, 2>> points;
};

TEST(ClipTest, SegmentsAgainstTheScreenEdges) {
    const ClipCase cases[] = {
        {100, 100, 200, 300, {{100, 100}, {200, 300}}}, // both inside
        {100, 100, 100, 500, {{100, 100}}},             // vertical: no x range, no crossing
        {100, 100, 700, 100, {{100, 100}}},             // horizontal likewise
        {-100, 200, 800, 200, {}},                      // no point at all
        // right edge at y = 400 + 400 (639 - 700) / 800 = 369.5 -> 370 (halves to even),
        // left edge at y = 50; top and bottom crossings (x = -100, 698) are off screen
        {-100, 0, 700, 400, {{639, 370}, {0, 50}}},
        {320, 200, 320, 200, {{320, 200}, {320, 200}}},
        {0, 200, 100, 200, {{100, 200}}}, // an end point on an edge is not inside
        {639, 100, 700, 100, {}},
        // right edge at 380 + 10 (639 - 700) / 100 = 383.9 -> 384
        {600, 380, 700, 390, {{600, 380}, {639, 384}}},
        // through the corner (639, 399): the crossing is on the edges, dropped
        {539, 299, 739, 499, {{539, 299}}},
        // far outside on both ends, crossing top and bottom: x = 295.0 and 334.97
        {290, -50, 350, 549, {{295, 0}, {335, 399}}},
        {100.5f, 100.5f, 102.5f, 101.5f, {{100, 100}, {102, 102}}}, // rounding halves to even
    };
    for (const auto& c : cases) {
        std::array<int16_t, 6> X{}, Y{};
        int16_t n = -1;
        ClipToScreen(c.x1, c.y1, c.x2, c.y2, X, Y, n);
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        ASSERT_EQ(n, static_cast<int>(c.points.size()));
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(X[static_cast<std::size_t>(k)], c.points[static_cast<std::size_t>(k)][0]);
            EXPECT_EQ(Y[static_cast<std::size_t>(k)], c.points[static_cast<std::size_t>(k)][1]);
        }
    }
}

TEST(ClipTest, ShortArraysAreNeverOverrun) {
    std::array<int16_t, 1> X{}, Y{};
    int16_t n = 0;
    ClipToScreen(100, 100, 200, 200, X, Y, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(X[0], 100);
}

TEST(ClipTest, RoundHalfEven) {
    EXPECT_EQ(RoundHalfEven(369.5), 370);
    EXPECT_EQ(RoundHalfEven(368.5), 368);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(1e9), 32767);
}

} // namespace
} // namespace kvx
