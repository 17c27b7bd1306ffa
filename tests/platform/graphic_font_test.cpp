#include "platform/graphic_font.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/graphic_compose.h"

namespace kvx {
namespace {

class TextFontTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(font.Load()) << "GNU Unifont (unifont_jp.hex) is needed"; }
    TextFont font;
};

TEST_F(TextFontTest, CellCodesBecomeUnicodeThroughCp932) {
    struct Case {
        uint16_t code;
        char32_t cp;
        bool wide, right;
    } cases[] = {
        {0x0041, U'A', false, false},   {0x00B1, 0xFF71, false, false}, // half-width katakana A
        {0x0020, U' ', false, false},   {0x0007, 0, false, false},      // control codes show blank
        {0x5912, 0x8377, true, false},  // JIS 3259h (Shift-JIS 89D7h): left half
        {0x5992, 0x8377, true, true},   // its right half
        {0x2204, 0x3042, true, false},  // JIS 2422h
        {0x240B, 0x2500, false, false}, // ruled line JIS 2B24h
        {0x4F0B, 0x252B, false, false}, // JIS 2B4Fh
        {0x4109, U'A', false, false},   // one-cell row 9
        {0x210D, 0x2460, true, false},  // NEC row 13 (JIS 2D21h, Shift-JIS 8740h): circled 1
    };
    for (const auto& k : cases) {
        bool wide, right;
        EXPECT_EQ(font.CellToUnicode(k.code, wide, right), k.cp) << std::hex << k.code;
        if (k.cp) {
            EXPECT_EQ(wide, k.wide) << std::hex << k.code;
            EXPECT_EQ(right, k.right) << std::hex << k.code;
        }
    }
}

TEST_F(TextFontTest, PatternsAreUnifontRows) {
    // 0041:0000000018242442427E424242420000
    const CellPattern& a = font.Cell('A');
    EXPECT_EQ(a.rows[4], 0x18);
    EXPECT_EQ(a.rows[9], 0x7E);
    // 3042:00000100010001601F80...: the halves of a wide glyph go to the two cells.
    EXPECT_EQ(font.Cell(0x2204).rows[1], 0x01);
    EXPECT_EQ(font.Cell(0x2284).rows[3], 0x60);
    EXPECT_EQ(font.Cell(0x2204).rows[4], 0x1F);
    EXPECT_EQ(font.Cell(0x2284).rows[4], 0x80);
    std::array<uint8_t, 40> buf{};
    font.ReadCharacterPattern(0x8041, buf);
    EXPECT_EQ(buf[1], 1);
    EXPECT_EQ(buf[2 + 4], 0x18);
    buf.fill(0);
    font.ReadCharacterPattern(0x2422, buf);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(buf[2 + 2 * 4], 0x1F);
    EXPECT_EQ(buf[3 + 2 * 4], 0x80);
    font.ReadCharacterPattern(0x2B24, buf); // one-cell ruled line: 8 dots wide
    EXPECT_EQ(buf[1], 1);
    EXPECT_EQ(buf[2 + 7], 0xFF);
}

TEST_F(TextFontTest, AttributesOverTheGraphics) {
    GraphicScreen g;
    g.Line(0, 0, 639, 0, 2); // red under text row 0
    for (int x = 0; x < 640; ++x)
        for (int y = 16; y < 32; ++y)
            g.Point(x, y, 1); // blue under row 1
    std::vector<uint16_t> codes(2000, 0x20);
    std::vector<uint8_t> attrs(2000, 0xE1);
    codes[0] = 'A';
    attrs[0] = 0xC1; // yellow
    codes[1] = 'A';
    attrs[1] = 0xE0; // not shown
    attrs[2] = 0xE5; // reverse blank: a solid white cell
    attrs[3] = 0x89; // green underline
    attrs[4] = 0xF1; // white vertical line
    codes[80] = 'A';
    attrs[80] = 0xE5; // reverse 'A' over blue graphics
    RgbImage img;
    ComposeScreen(g, {codes, attrs}, font, img);
    EXPECT_EQ(img.ColourAt(3, 4), 6);     // a dot of A in yellow
    EXPECT_EQ(img.ColourAt(3, 0), 2);     // above the glyph: the graphics
    EXPECT_EQ(img.ColourAt(8 + 3, 4), 0); // hidden
    EXPECT_EQ(img.ColourAt(8 + 3, 0), 2);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(img.ColourAt(16 + 5, y), 7) << y;
    EXPECT_EQ(img.ColourAt(24 + 4, 15), 4);
    EXPECT_EQ(img.ColourAt(24 + 4, 14), 0);
    EXPECT_EQ(img.ColourAt(32, 9), 7);
    EXPECT_EQ(img.ColourAt(33, 9), 0);
    EXPECT_EQ(img.ColourAt(3, 16 + 4), 1); // the dot of the reverse A shows the graphics
    EXPECT_EQ(img.ColourAt(0, 16 + 4), 7);
    // The palette maps the graphics' colour numbers.
    g.SetPaletteEntry(1, 4);
    ComposeScreen(g, {codes, attrs}, font, img);
    EXPECT_EQ(img.ColourAt(3, 16 + 4), 4);
}

} // namespace
} // namespace kvx
