#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "platform/graphic_compose.h"
#include "platform/window_front_end.h"
#include "plotter/hard_copy.h"
#include "plotter/support/plot_check.h"

namespace kvx::plotter {
namespace {

constexpr std::size_t kColumnBytes = 2 + 2 + 4 + 2 + 6 + 400;

class HardCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(font_.Load()) << "GNU Unifont (unifont_jp.hex) is needed";
        graphics_.SelectMode();
        kit_.WinInit(0, 32);
        kit_.WinLocate(0, 0);
        kit_.WinColor(7);
        kit_.WinPrint("AB");
        kit_.WinLocate(10, 2);
        kit_.WinPrint("漢g"); // a full-width character in two cells, then a half-width one
        kit_.WinLocate(5, 5);
        kit_.WinColor(7 + 32); // reverse
        kit_.WinPrint("X");
        // Graphics on the shown page, one line through the reverse cell; the drawing page
        // holds another picture, which the copy must not print.
        graphics_.SetDrawPage(1);
        graphics_.SetShownPage(1);
        graphics_.SetWindow(0, 0, 639, 399);
        graphics_.Line(0, 310, 639, 310, 2);
        graphics_.Line(44, 0, 44, 399, 7);
        graphics_.Line(100, 50, 500, 350, 4);
        graphics_.SetDrawPage(0);
        graphics_.Line(0, 0, 639, 399, 7);
    }
    Machine machine_;
    Kit kit_{machine_};
    GraphicScreen graphics_;
    TextFont font_;
    Printer printer_;
};

TEST_F(HardCopyTest, StreamIsEightyColumnLinesFromTheRightAndTheReset) {
    HardCopy(machine_.text(), graphics_, font_, printer_, 7, 0);
    const std::string& s = printer_.job();
    ASSERT_EQ(s.size(), 80 * kColumnBytes + 5);
    for (int line = 0; line < 80; ++line)
        ASSERT_EQ(s.substr(line * kColumnBytes, 16), "\r\n\x1bH\x1bT12\x1b"
                                                     "D\x1bS0400")
            << line;
    EXPECT_EQ(s.substr(80 * kColumnBytes), "\r\n\x1b"
                                           "c1");
    // Column 79 first: raster line 0 of the rightmost column is blank, of column 5
    // (the 75th line) it holds the vertical line at x = 44 (bit 3 of byte column 5).
    EXPECT_EQ(s[16], 0);
    EXPECT_EQ(static_cast<uint8_t>(s[74 * kColumnBytes + 16]), 0x08);
}

TEST_F(HardCopyTest, ItsPageIsTheComposedScreenTurnedSideways) {
    test::TempDir dir;
    HardCopy(machine_.text(), graphics_, font_, printer_, 7, 0);
    const PrinterJobResult r = printer_.EndJob(dir.str(), PrinterJobKind::kHardCopy);
    ASSERT_TRUE(r.written) << r.error;
    test::PngPicture page;
    ASSERT_TRUE(test::ReadPngFile((dir.path() / "COPY0001.png").string(), page));
    ASSERT_EQ(page.width, 400);
    ASSERT_EQ(page.height, 640);

    std::vector<uint16_t> codes;
    std::vector<uint8_t> attrs;
    TextScreenCells(machine_.text(), codes, attrs);
    RgbImage screen;
    ComposeScreen(graphics_, TextCells{codes, attrs}, font_, screen);
    int differ = 0, dots = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            // The screen's right edge at the top of the page, its top at the left.
            const bool dot = page.Dark(y, 639 - x);
            dots += dot;
            differ += dot != (screen.ColourAt(x, y) != 0);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(dots, 1500);
}

TEST_F(HardCopyTest, PlanesAndHalfSize) {
    HardCopy(machine_.text(), graphics_, font_, printer_, 0, 0);
    const std::string text_only = printer_.job();
    printer_.DiscardJob();
    // Column 5 of a text-only copy: the line at x = 44 is gone, the reverse cell at rows
    // 80-95 is the inverted pattern of "X".
    const std::size_t col5 = 74 * kColumnBytes + 16;
    EXPECT_EQ(text_only[col5], 0);
    std::array<uint8_t, 40> x{};
    font_.ReadCharacterPattern(0x8000 + 'X', x);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(static_cast<uint8_t>(text_only[col5 + 80 + k]), static_cast<uint8_t>(~x[2 + k]));

    HardCopy(machine_.text(), graphics_, font_, printer_, 7, 1);
    const std::string& half = printer_.job();
    ASSERT_EQ(half.size(), 80 * kColumnBytes + 5);
    EXPECT_EQ(half.substr(0, 16), "\r\n\x1bH\x1bT06\x1bM\x1bS0400");
    for (int line = 0; line < 80; ++line)
        for (int y = 0; y < 400; ++y)
            ASSERT_LE(static_cast<uint8_t>(half[line * kColumnBytes + 16 + y]), 15);
    // Bit 3 at x = 44 becomes the pair 3-2, the third of the four dots (value 2).
    EXPECT_EQ(half[74 * kColumnBytes + 16], 2);
}

// Half size: each pair of pixels, from the left, is one dot when either pixel is set. Byte
// column 75 (x = 600-607) of raster lines 0-13 holds the patterns; nothing else is there.
TEST_F(HardCopyTest, HalfSizeJoinsEachPixelPairIntoOneDot) {
    struct Case {
        uint8_t pixels, dots;
    };
    const Case cases[] = {{0x80, 8},  {0x40, 8},  {0xC0, 8},  {0x20, 4}, {0x10, 4},
                          {0x08, 2},  {0x04, 2},  {0x02, 1},  {0x01, 1}, {0x81, 9},
                          {0x55, 15}, {0xAA, 15}, {0xFF, 15}, {0x00, 0}};
    graphics_.SetDrawPage(1);
    graphics_.ResetWindow();
    for (int y = 0; y < static_cast<int>(std::size(cases)); ++y)
        for (int bit = 0; bit < 8; ++bit)
            if (cases[y].pixels & (0x80 >> bit)) {
                graphics_.Point(600 + bit, y, 1);
                ASSERT_EQ(graphics_.Pixel(1, 600 + bit, y), 1);
            }
    HardCopy(machine_.text(), graphics_, font_, printer_, 1, 1);
    const std::string& half = printer_.job();
    for (int y = 0; y < static_cast<int>(std::size(cases)); ++y)
        EXPECT_EQ(static_cast<uint8_t>(half[(79 - 75) * kColumnBytes + 16 + y]), cases[y].dots)
            << std::hex << int{cases[y].pixels};
}

} // namespace
} // namespace kvx::plotter
