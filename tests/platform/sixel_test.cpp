// Sixel images of the graphic page, read back with the tests' own decoder.
#include <vector>

#include <gtest/gtest.h>

#include "platform/sixel.h"
#include "platform/support/sixel_decoder.h"

namespace kvx {
namespace {

TEST(Sixel, ShownPageDecodesToItsPixelsInThePaletteColours) {
    GraphicScreen g;
    g.SelectMode();
    g.SetDrawPage(1);
    g.SetShownPage(1);
    for (int c = 1; c < 8; ++c)
        g.Line(10 + 80 * c, 0, 600 - 70 * c, 399, c); // every colour, crossing band borders
    g.Box(0, 0, 639, 399, 7);
    g.Point(320, 397, 3);
    g.SetPaletteEntry(5, 2); // colour number 5 shows red
    g.SetDrawPage(0);
    g.Line(0, 200, 639, 200, 6); // the hidden page is not sent

    test::SixelPicture pic;
    std::string error;
    ASSERT_TRUE(test::DecodeSixel(EncodeSixel(g), pic, &error)) << error;
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 400);
    int lit = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const int want = g.palette(g.Pixel(1, x, y));
            ASSERT_EQ(pic.At(x, y), want) << x << "," << y;
            lit += want != 0;
        }
    EXPECT_GT(lit, 2000);
}

TEST(Sixel, EveryPixelIsPaintedWhateverTheSize) {
    // Sizes whose last band is short, a single column, a picture of one colour.
    struct Case {
        int w, h;
        int colour_of(int x, int y) const { return (x * 3 + y * 5) % 8; }
    };
    for (const Case c : {Case{7, 13}, Case{1, 6}, Case{5, 1}, Case{640, 400}}) {
        std::vector<uint8_t> colours;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                colours.push_back(static_cast<uint8_t>(c.colour_of(x, y)));
        test::SixelPicture pic;
        std::string error;
        ASSERT_TRUE(test::DecodeSixel(EncodeSixel(colours, c.w, c.h), pic, &error))
            << c.w << "x" << c.h << ": " << error;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(pic.At(x, y), c.colour_of(x, y)) << c.w << "x" << c.h;
    }
    const std::vector<uint8_t> black(640 * 400, 0);
    test::SixelPicture pic;
    ASSERT_TRUE(test::DecodeSixel(EncodeSixel(black, 640, 400), pic));
    for (int v : pic.colour)
        ASSERT_EQ(v, 0);
}

TEST(Sixel, DeviceAttributesReplyIsTakenOutOfTheInput) {
    const struct {
        const char* input;
        bool whole;       // a whole reply is there
        bool sixel;       // it lists feature 4
        const char* left; // the input without it
    } cases[] = {
        {"\x1b[?62;4;22c", true, true, ""},
        {"\x1b[?63;1;2;4;6;9;15;22c", true, true, ""},
        {"ab\x1b[?65;4cd", true, true, "abd"}, // keys typed around the reply stay
        {"\x1b[?1;2c", true, false, ""},       // a VT100 without graphics
        {"\x1b[?4;6c", true, false, ""},       // a VT132: 4 is its class, not a feature
        {"\x1b[?62;14;44c", true, false, ""},
        {"\x1b[A\x1b[?62;4c", true, true, "\x1b[A"},
        {"\x1b[?62;4", false, false, "\x1b[?62;4"}, // not finished yet
        {"\x1b[?25h", false, false, "\x1b[?25h"},
        {"", false, false, ""},
    };
    for (const auto& c : cases) {
        std::string input = c.input;
        bool sixel = false;
        EXPECT_EQ(TakeDeviceAttributes(input, sixel), c.whole)
            << testing::PrintToString(std::string(c.input));
        EXPECT_EQ(sixel, c.sixel) << testing::PrintToString(std::string(c.input));
        EXPECT_EQ(input, c.left) << testing::PrintToString(std::string(c.input));
    }
}

} // namespace
} // namespace kvx
