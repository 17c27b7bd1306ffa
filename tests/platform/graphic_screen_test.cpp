#include "platform/graphic_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace kvx {
namespace {

// Pixels of colour c (or any non-zero colour for c < 0) on a page, as (col, row) pairs.
std::vector<std::pair<int, int>> Lit(const GraphicScreen& g, int page = 0) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < GraphicScreen::kHeight; ++r)
        for (int c = 0; c < GraphicScreen::kWidth; ++c)
            if (g.Pixel(page, c, r)) out.push_back({c, r});
    return out;
}

class GraphicScreenTest : public ::testing::Test {
  protected:
    GraphicScreen g;
    void SetUp() override { g.SelectMode(); }
};

TEST_F(GraphicScreenTest, PlanesAreBlueRedGreenHighBitLeftmost) {
    g.Point(0, 0, 1);     // blue
    g.Point(9, 0, 2);     // red: byte 1, bit 6
    g.Point(639, 399, 4); // green: last byte, low bit
    g.Point(17, 3, 7);
    EXPECT_EQ(g.plane(0, GraphicScreen::kBlue)[0], 0x80);
    EXPECT_EQ(g.plane(0, GraphicScreen::kRed)[1], 0x40);
    EXPECT_EQ(g.plane(0, GraphicScreen::kGreen)[399 * 80 + 79], 0x01);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(g.plane(0, p)[3 * 80 + 2], 0x40);
    EXPECT_EQ(g.Pixel(0, 17, 3), 7);
    // Drawing over a pixel replaces its colour.
    g.Point(17, 3, 5);
    EXPECT_EQ(g.Pixel(0, 17, 3), 5);
}

TEST_F(GraphicScreenTest, WindowWithYUpwardsMapsToRow399MinusY) {
    g.SetWindow(0, 0, 639, 399);
    g.Point(0, 0, 7);
    g.Point(100, 200, 7);
    EXPECT_EQ(g.Pixel(0, 0, 399), 7);
    EXPECT_EQ(g.Pixel(0, 100, 199), 7);
    double px, py;
    g.PixelSize(px, py);
    EXPECT_DOUBLE_EQ(px, 1);
    EXPECT_DOUBLE_EQ(py, 1);
    // Halves go to the even neighbour, as every real becoming a pixel does.
    g.ClearPage();
    g.Point(2.5, 399, 7);
    g.Point(3.5, 399, 7);
    EXPECT_EQ(Lit(g), (std::vector<std::pair<int, int>>{{2, 0}, {4, 0}}));
}

TEST_F(GraphicScreenTest, LinesIncludeBothEndPoints) {
    struct Case {
        double x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {10, 10, 13, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {5, 8, 5, 6, {{5, 6}, {5, 7}, {5, 8}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {7, 7, 7, 7, {{7, 7}}},
        {3, 0, 0, 3, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
    };
    for (const auto& k : cases) {
        g.ClearPage();
        g.Line(k.x1, k.y1, k.x2, k.y2, 7);
        auto lit = Lit(g);
        std::sort(lit.begin(), lit.end());
        auto want = k.pixels;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(lit, want) << k.x1 << "," << k.y1 << "-" << k.x2 << "," << k.y2;
    }
}

TEST_F(GraphicScreenTest, StyleMaskHighBitFirstAndOffBitsLeavePixels) {
    struct Case {
        uint16_t style;
        const char* pattern; // the first 20 pixels of a line from column 0
    };
    const Case cases[] = {
        {0xAAAA, "X.X.X.X.X.X.X.X.X.X."},
        {0x1111, "...X...X...X...X...X"},
        {0x8888, "X...X...X...X...X..."},
        {0xFFFF, "XXXXXXXXXXXXXXXXXXXX"},
    };
    for (const auto& k : cases) {
        g.ClearPage();
        g.Point(1, 0, 4); // under a 0 bit of &HAAAA: stays green
        g.Line(0, 0, 19, 0, 2, k.style);
        std::string got;
        for (int c = 0; c < 20; ++c)
            got += g.Pixel(0, c, 0) == 2 ? 'X' : '.';
        EXPECT_EQ(got, k.pattern) << std::hex << k.style;
        if (k.style == 0xAAAA) {
            EXPECT_EQ(g.Pixel(0, 1, 0), 4);
        }
    }
}

TEST_F(GraphicScreenTest, BoxOutlinesTheRectangle) {
    g.SetWindow(0, 0, 639, 399);
    g.Box(99, 99, 101, 101, 7); // a node mark
    auto lit = Lit(g);
    EXPECT_EQ(lit.size(), 8u);
    EXPECT_EQ(g.Pixel(0, 100, 299), 0); // centre stays empty
    EXPECT_EQ(g.Pixel(0, 99, 298), 7);
    EXPECT_EQ(g.Pixel(0, 101, 300), 7);
}

TEST_F(GraphicScreenTest, OffScreenLinesAreClippedAndNeverWriteOutside) {
    g.Line(-100, 200, 800, 200, 7);
    EXPECT_EQ(Lit(g).size(), 640u);
    g.ClearPage();
    g.Line(-5000, -10, 5000, -10, 7);
    g.Line(700, 0, 900, 399, 7);
    g.Point(-1, 0, 7);
    g.Point(640, 0, 7);
    g.Point(0, 400, 7);
    EXPECT_TRUE(Lit(g).empty());
    // A line from far away reaches the screen on its true course: y = x / 2 through (0, 0).
    g.Line(-1e12, -5e11, 1e12, 5e11, 7);
    for (auto [c, r] : Lit(g))
        EXPECT_EQ(r, (c + 1) / 2) << c;
    EXPECT_EQ(g.Pixel(0, 0, 0), 7);
    EXPECT_EQ(g.Pixel(0, 639, 320), 7);
    // Values that are not numbers draw nothing and break nothing.
    g.ClearPage();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    g.Line(nan, 0, 10, 10, 7);
    g.Line(0, 0, inf, 10, 7);
    g.Line(-inf, -inf, inf, inf, 7);
    g.Point(nan, nan, 7);
    g.Line(-1.7e308, 3, 1.7e308, 3, 7); // the largest doubles: still a course
    EXPECT_EQ(Lit(g).size(), 640u);
    g.ClearPage();
    g.Box(-1e300, -1e300, 1e300, 1e300, 7);
    for (auto [c, r] : Lit(g))
        EXPECT_FALSE(c > 0 && c < 639 && r > 0 && r < 399);
}

// Any mix of coordinates, windows and images: nothing is written outside the planes (the
// sanitizer build checks every access) and every set pixel is on the screen.
TEST_F(GraphicScreenTest, NoInputWritesOutsideThePlanes) {
    const double values[] = {0,
                             1,
                             -1,
                             639,
                             640,
                             399,
                             400,
                             -0.5,
                             0.5,
                             1e9,
                             -1e9,
                             3e10,
                             -3e10,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             1e-300};
    const int n = static_cast<int>(std::size(values));
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto v = [&] { return next() % 3 == 0 ? values[next() % n] : double(next() % 1400) - 380; };
    int16_t image[64];
    for (int round = 0; round < 20000; ++round) {
        switch (next() % 6) {
        case 0:
            g.Line(v(), v(), v(), v(), int(next() % 20) - 5, uint16_t(next()));
            break;
        case 1:
            g.Box(v(), v(), v(), v(), int(next() % 8));
            break;
        case 2:
            g.Point(v(), v(), int(next() % 8));
            break;
        case 3:
            g.Capture(v(), v(), v(), v(), image);
            break;
        case 4:
            for (auto& w : image)
                w = int16_t(next());
            if (next() % 2) image[0] = int16_t(next() % 20), image[1] = int16_t(next() % 20);
            g.Place(v(), v(), image,
                    next() % 2 ? GraphicScreen::PlaceMode::kCopy
                               : GraphicScreen::PlaceMode::kInvert);
            break;
        default:
            if (next() % 2)
                g.SetWindow(v(), v(), v(), v());
            else
                g.ResetWindow();
        }
    }
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(g.plane(0, p).size(), size_t(GraphicScreen::kPlaneBytes));
}

TEST_F(GraphicScreenTest, PagesDrawAndShowApart) {
    g.SetDrawPage(1);
    g.SetShownPage(0);
    g.Point(3, 3, 6);
    EXPECT_EQ(g.Pixel(1, 3, 3), 6);
    EXPECT_EQ(g.Pixel(0, 3, 3), 0);
    g.SetDrawPage(0);
    g.Point(4, 4, 1);
    g.ClearPage(); // the drawing page only
    EXPECT_EQ(g.Pixel(0, 4, 4), 0);
    EXPECT_EQ(g.Pixel(1, 3, 3), 6);
    g.SetDrawPage(5); // no such page: unchanged
    EXPECT_EQ(g.draw_page(), 0);
}

// Whichever pages were set, both are cleared and the next picture is drawn on page 0
// behind the shown page 1.
TEST_F(GraphicScreenTest, ClearBothPagesLeavesDrawingBehindTheShownPage) {
    g.SetDrawPage(1);
    g.Point(3, 3, 6);
    g.SetDrawPage(0);
    g.Point(4, 4, 1);
    g.ClearBothPages();
    EXPECT_TRUE(Lit(g, 0).empty());
    EXPECT_TRUE(Lit(g, 1).empty());
    EXPECT_EQ(g.draw_page(), 0);
    EXPECT_EQ(g.shown_page(), 1);
}

TEST_F(GraphicScreenTest, PaletteDefaultAndEntries) {
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g.palette(i), i);
    g.SetPaletteEntry(15, 7);
    g.SetPaletteEntry(8, 0);
    g.SetPaletteEntry(2, 6);
    EXPECT_EQ(g.palette(15), 7);
    EXPECT_EQ(g.palette(8), 0);
    EXPECT_EQ(g.palette(2), 6);
    g.SetPaletteEntry(3, 7); // white, the last colour
    EXPECT_EQ(g.palette(3), 7);
    g.SetPaletteEntry(2, 9); // not a colour: ignored
    g.SetPaletteEntry(2, 8);
    g.SetPaletteEntry(16, 1);
    EXPECT_EQ(g.palette(2), 6);
    g.DefaultPalette();
    EXPECT_EQ(g.palette(2), 2);
}

// The glyph rectangles: upright images are captured from (0, 0)-(5, 6) and placed at
// (x, y - 8), covering pixel columns X..X+5 and rows R+1..R+7 of the cell point (X, R);
// turned ones from (0, 0)-(6, 5), placed at (x, y), covering X..X+6 and R-6..R-1.
TEST_F(GraphicScreenTest, CaptureAndPlaceWithTheGlyphRectangles) {
    g.SetWindow(0, 0, 639, 399);
    g.Point(0, 6, 7); // top-left of the 6 x 7 rectangle
    g.Point(5, 0, 3); // bottom-right
    int16_t upright[20] = {};
    ASSERT_TRUE(g.Capture(0, 0, 5, 6, upright));
    EXPECT_EQ(upright[0], 6);
    EXPECT_EQ(upright[1], 7);
    EXPECT_EQ(GraphicScreen::ImageWords(6, 7), 13);
    g.ClearPage();
    g.Place(100, 200 - 8, upright, GraphicScreen::PlaceMode::kCopy);
    // cell point (100, 200) is pixel (100, 199)
    EXPECT_EQ(g.Pixel(0, 100, 200), 7);
    EXPECT_EQ(g.Pixel(0, 105, 206), 3);
    EXPECT_EQ(Lit(g).size(), 2u);

    g.ClearPage();
    g.Point(0, 5, 7);
    g.Point(6, 0, 7);
    int16_t turned[20] = {};
    ASSERT_TRUE(g.Capture(0, 0, 6, 5, turned));
    EXPECT_EQ(turned[0], 7);
    EXPECT_EQ(turned[1], 6);
    g.ClearPage();
    g.Place(50, 100, turned, GraphicScreen::PlaceMode::kCopy); // (X, R) = (50, 299)
    EXPECT_EQ(g.Pixel(0, 50, 293), 7);
    EXPECT_EQ(g.Pixel(0, 56, 298), 7);
    EXPECT_EQ(Lit(g).size(), 2u);

    // Inverted: every pixel's colour number inverted, over the whole rectangle.
    g.ClearPage();
    g.Place(100, 192, upright, GraphicScreen::PlaceMode::kInvert);
    EXPECT_EQ(g.Pixel(0, 100, 200), 0);
    EXPECT_EQ(g.Pixel(0, 105, 206), 4);
    EXPECT_EQ(g.Pixel(0, 101, 200), 7);
    EXPECT_EQ(Lit(g).size(), 6u * 7 - 1);
}

TEST_F(GraphicScreenTest, CaptureAndPlaceNeverLeaveTheirBounds) {
    int16_t small[5] = {};
    EXPECT_FALSE(g.Capture(0, 0, 5, 6, small)); // 13 words needed
    int16_t big[20] = {};
    EXPECT_FALSE(g.Capture(-1e9, 0, 1e9, 3, big));
    // A rectangle partly off the screen reads the off-screen pixels as 0.
    g.Point(0, 0, 7);
    ASSERT_TRUE(g.Capture(-2, -2, 1, 1, big));
    g.ClearPage();
    g.Place(10, 10, big, GraphicScreen::PlaceMode::kCopy);
    EXPECT_EQ(Lit(g), (std::vector<std::pair<int, int>>{{12, 12}}));
    // Headers that do not fit their table, or are not sizes, draw nothing.
    g.ClearPage();
    for (auto hdr : {std::pair<int16_t, int16_t>{6, 30}, {0, 7}, {-6, 7}, {32767, 32767}}) {
        int16_t bad[20];
        std::fill(std::begin(bad), std::end(bad), int16_t(-1));
        bad[0] = hdr.first;
        bad[1] = hdr.second;
        g.Place(10, 10, bad, GraphicScreen::PlaceMode::kCopy);
    }
    EXPECT_TRUE(Lit(g).empty());
    // Placed across the screen's edge, only the on-screen pixels are set.
    int16_t full[20];
    std::fill(std::begin(full), std::end(full), int16_t(-1));
    full[0] = 6, full[1] = 7;
    g.Place(636, 396, full, GraphicScreen::PlaceMode::kCopy);
    g.Place(-3, -3, full, GraphicScreen::PlaceMode::kCopy);
    EXPECT_EQ(Lit(g).size(), 4u * 4 + 3u * 4);
}

TEST_F(GraphicScreenTest, BeepIsCountedAndRung) {
    int rung = 0;
    g.set_beep_hook([&] { ++rung; });
    g.Beep();
    g.Beep();
    EXPECT_EQ(g.beep_count(), 2);
    EXPECT_EQ(rung, 2);
}

} // namespace
} // namespace kvx
