#include "model/glyph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace kvx {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

struct Box {
    int c0 = 9999, r0 = 9999, c1 = -1, r1 = -1, count = 0;
};

Box LitBox(const GraphicScreen& g, int colour = -1) {
    Box b;
    const int page = g.draw_page();
    for (int r = 0; r < 400; ++r)
        for (int c = 0; c < 640; ++c) {
            const int p = g.Pixel(page, c, r);
            if (p == 0 || (colour >= 0 && p != colour)) continue;
            b.c0 = std::min(b.c0, c), b.c1 = std::max(b.c1, c);
            b.r0 = std::min(b.r0, r), b.r1 = std::max(b.r1, r);
            ++b.count;
        }
    return b;
}

class GlyphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kvx_glyph_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        cache_ = (dir_ / "FONTGDR.DAT").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Load() { LoadGlyphCache(g, t, cache_); }
    GraphicScreen g;
    GlyphTables t;
    LabelHistory h;
    fs::path dir_;
    std::string cache_;
};

TEST_F(GlyphTest, MissingCacheIsRenderedAndWrittenAsNineHundredLines) {
    Load();
    const std::string text = ReadAll(cache_);
    std::vector<std::string> lines;
    std::size_t pos = 0, end;
    while ((end = text.find("\r\n", pos)) != std::string::npos) {
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    EXPECT_EQ(pos, text.size());
    ASSERT_EQ(lines.size(), 900u);
    EXPECT_TRUE(GlyphTablesValid(t));
    // Headers of glyph 1 in the three tables, and the unused elements 261-300.
    EXPECT_EQ(lines[0], "6");
    EXPECT_EQ(lines[1], "7");
    EXPECT_EQ(lines[300], "7");
    EXPECT_EQ(lines[301], "6");
    EXPECT_EQ(lines[600], "6");
    for (int i = 260; i < 300; ++i)
        EXPECT_EQ(lines[i], "0");
    // Only the current directory's cache and nothing else is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    // The rendering leaves the drawing page clear, in the window (0, 0)-(639, 399).
    EXPECT_EQ(LitBox(g).count, 0);
    double px, py;
    g.PixelSize(px, py);
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 1);
}

TEST_F(GlyphTest, ValidCacheIsReadBackUnchanged) {
    Load();
    const std::string first = ReadAll(cache_);
    Load();
    EXPECT_EQ(ReadAll(cache_), first);
    // Glyph "0" of the upright table made another valid white image (one pixel, top-left:
    // byte 0 of each plane's 7 rows, that is bytes 0, 7 and 14): it must come back as
    // written, which shows the file is read, not rendered again.
    std::vector<int> values(900, 0);
    for (int i = 1; i <= 300; ++i) {
        values[i - 1] = t.upright(i);
        values[300 + i - 1] = t.turned(i);
        values[600 + i - 1] = t.yellow(i);
    }
    for (int i = 2; i < 13; ++i)
        values[i] = 0;
    values[2] = 0x80;      // byte 0
    values[5] = 0x80 << 8; // byte 7 (word 5, high byte): -32768 as a 16-bit integer
    values[5] = int16_t(uint16_t(values[5]));
    values[9] = 0x80; // byte 14
    std::string edited;
    for (int v : values)
        edited += std::to_string(v) + "\r\n";
    WriteAll(cache_, edited);
    Load();
    EXPECT_EQ(ReadAll(cache_), edited);
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(t.upright(i), values[i - 1]) << i;
    g.ClearPage();
    float off = 0;
    DrawGlyphText(g, t, 100, 200, off, "0", 1, 0.01f, 7);
    const Box b = LitBox(g);
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(b.c0, 100);
    EXPECT_EQ(b.r0, 200);
}

TEST_F(GlyphTest, DamagedOrForeignCacheIsRenderedAgain) {
    Load();
    const std::string good = ReadAll(cache_);
    const std::string lf_only = [&] {
        std::string s = good;
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
        return s;
    }();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"899 lines", good.substr(0, good.rfind("0\r\n"))},
        {"901 lines", good + "0\r\n"},
        {"no last line end", good.substr(0, good.size() - 2)},
        {"not a number", "x\r\n" + good.substr(good.find('\n') + 1)},
        {"beyond 16 bits", "70000\r\n" + good.substr(good.find('\n') + 1)},
        {"foreign header", "8\r\n" + good.substr(good.find('\n') + 1)},
        {"binary", std::string(4000, '\xFF')},
    };
    for (const auto& [what, text] : cases) {
        WriteAll(cache_, text);
        t = GlyphTables{};
        EXPECT_NO_THROW(Load()) << what;
        EXPECT_TRUE(GlyphTablesValid(t)) << what;
        EXPECT_EQ(ReadAll(cache_), good) << what;
    }
    // LF alone is read as it is (and left so).
    WriteAll(cache_, lf_only);
    Load();
    EXPECT_TRUE(GlyphTablesValid(t));
    EXPECT_EQ(ReadAll(cache_), lf_only);
}

TEST_F(GlyphTest, DirectionChoosesImagesOrDots) {
    Load();
    // (1, 0) exactly: dots, the base point the top-left dot, rows down the screen.
    float off = 0;
    DrawGlyphText(g, t, 100, 200, off, "8", 1, 0, 7);
    Box b = LitBox(g);
    EXPECT_EQ(off, 6);
    EXPECT_EQ(b.c0, 100);
    EXPECT_EQ(b.c1, 104);
    EXPECT_EQ(b.r0, 199); // pixel row of y = 200
    EXPECT_EQ(b.r1, 205);
    EXPECT_EQ(b.count, 17);
    // (0.95, 0.31): upright images along the screen's x axis, one row lower than the dots.
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "88", 0.95f, 0.31f, 7);
    b = LitBox(g);
    EXPECT_EQ(off, 12);
    EXPECT_EQ(b.c0, 100);
    EXPECT_EQ(b.c1, 110);
    EXPECT_EQ(b.r0, 200);
    EXPECT_EQ(b.r1, 206);
    EXPECT_EQ(b.count, 34);
    // (0.3, 0.95): turned images up the screen: pixel columns X..X+6, rows R-6..R-1.
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "88", 0.3f, 0.95f, 7);
    b = LitBox(g);
    EXPECT_EQ(off, 12);
    EXPECT_EQ(b.c0, 100);
    EXPECT_EQ(b.c1, 106);
    EXPECT_EQ(b.r1, 198);
    EXPECT_EQ(b.r0, 188); // the glyph's top row R - 5, the second character 6 pixels higher
    EXPECT_EQ(b.count, 34);
    // (0.7, 0.7): dots along the diagonal (0.707, 0.707).
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "-", 0.7f, 0.7f, 7);
    b = LitBox(g);
    // the bar is row 3: q from 0 to 4, at (100 + 0.707 q + 2.121, 200 + 0.707 q - 2.121)
    EXPECT_EQ(b.count, 5);
    EXPECT_EQ(b.c0, 102);
    EXPECT_EQ(b.c1, 105);
    EXPECT_EQ(b.r1, 399 - 198);
    EXPECT_EQ(b.r0, 399 - 201);
    // Yellow images for colour 6, inverted cells for colours above 7, nothing for others.
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "8", 1, 0.01f, 6);
    EXPECT_EQ(LitBox(g, 6).count, LitBox(g).count);
    EXPECT_GT(LitBox(g).count, 0);
    g.ClearPage();
    DrawGlyphText(g, t, 100, 200, off, "8", 1, 0.01f, 15);
    EXPECT_EQ(off, 12);
    EXPECT_EQ(LitBox(g).count, 42 - 17); // the 6 x 7 cell less the 17 dots of "8"
    g.ClearPage();
    DrawGlyphText(g, t, 100, 200, off, "8", 1, 0.01f, 2);
    EXPECT_EQ(off, 18);
    EXPECT_EQ(LitBox(g).count, 0);
    EXPECT_EQ(g.palette(15), 7);
    EXPECT_EQ(g.palette(8), 0);
}

TEST_F(GlyphTest, PlotterFormUsesImagesForTheExactDirections) {
    Load();
    g.DefaultPalette();
    g.SetPaletteEntry(15, 3);
    float off = 0;
    // (1, 0): upright images, a row below where the dots would be.
    DrawGlyphText(g, t, 100, 200, off, "8", 1, 0, 7, GlyphForm::kPlotter);
    EXPECT_EQ(LitBox(g).r0, 200);
    EXPECT_EQ(g.palette(15), 3); // no palette entries set
    // (1, 0.00001): dots, the base point the top-left dot.
    g.ClearPage();
    DrawGlyphText(g, t, 100, 200, off, "8", 1, 0.00001f, 7, GlyphForm::kPlotter);
    EXPECT_EQ(LitBox(g).r0, 199);
    EXPECT_EQ(LitBox(g).count, 17);
    // (0, 1): turned images; (0.00001, 1): dots going up from the base point.
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "8", 0, 1, 7, GlyphForm::kPlotter);
    EXPECT_EQ(LitBox(g).r1, 198);
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "8", 0.00001f, 1, 7, GlyphForm::kPlotter);
    EXPECT_EQ(LitBox(g).r1, 199);
    // A label already formatted is placed by the same rule.
    g.ClearPage();
    float x = 100, y = 200;
    h.Reset();
    PlaceLabelText(g, t, h, x, y, 12.3, "12.3", 1, 0, 7, GlyphForm::kPlotter);
    EXPECT_EQ(h.entry[0].n, 4);
    EXPECT_EQ(LitBox(g).c0, 100 - 24 - 10 + 1); // "1" has no dot in its first column
}

TEST_F(GlyphTest, OffsetsAndScreenLimits) {
    Load();
    float off = 0;
    DrawGlyphText(g, t, 100, 200, off, "12345", 1, 0, 7);
    EXPECT_EQ(off, 30);
    // Characters that are not glyphs are skipped without advance by the image ways.
    off = 0;
    DrawGlyphText(g, t, 100, 200, off, "1x2", 1, 0.01f, 7);
    EXPECT_EQ(off, 12);
    // Upright: the text stops at its last cell point within x <= 633.
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 620, 200, off, "88888", 1, 0.01f, 7);
    EXPECT_EQ(off, 18); // cells at 620, 626, 632; 638 is beyond
    EXPECT_EQ(LitBox(g).c1, 632 + 4);
    // Cell points on the limits themselves are drawn: x = 633, and x = 5 at y = 393.
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 621, 200, off, "88888", 1, 0.01f, 7);
    EXPECT_EQ(off, 18); // cells at 621, 627, 633
    EXPECT_EQ(LitBox(g).c1, 633 + 4);
    g.ClearPage();
    off = 0;
    DrawGlyphText(g, t, 5, 393, off, "8", 1, 0.01f, 7);
    EXPECT_EQ(off, 6);
    EXPECT_EQ(LitBox(g).c0, 5);
    // Turned: characters outside the limits are left out, the others keep their places.
    g.ClearPage();
    off = -12;
    DrawGlyphText(g, t, 100, 10, off, "8888", 0.01f, 1, 7);
    EXPECT_EQ(off, 12);
    const Box b = LitBox(g);
    EXPECT_EQ(b.count, 34); // cells at y = -2 and 4 left out; 10 and 16 drawn
    EXPECT_EQ(b.r1, 399 - 10 - 1);
    // Dots are set wherever they fall: the screen clips them.
    g.ClearPage();
    off = 0;
    EXPECT_NO_THROW(DrawGlyphText(g, t, -1e30f, 1e30f, off, "8", 1, 0, 7));
    off = 0;
    DrawGlyphText(g, t, 636, 3, off, "8", 1, 0, 7);
    EXPECT_GT(LitBox(g).count, 0);
}

TEST_F(GlyphTest, LabelPlacement) {
    Load();
    float x = 0, y = 0;
    h.Reset();
    EXPECT_EQ(h.entry[0].value, 999990.0f);
    // 12 at (100, 200): offset -22, cells from x = 78 to 88 ("1" has no dot in its first
    // column), top dot row at the point.
    x = 100, y = 200;
    PlaceNumberLabel(g, t, h, x, y, 12, 1, 0, 7);
    Box b = LitBox(g);
    EXPECT_EQ(b.c0, 79);
    EXPECT_EQ(b.c1, 88);
    EXPECT_EQ(b.r0, 199);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(h.entry[0].n, 2);
    // 34 at (120, 195), less than 8 below: shift 6 * 2 + 15 = 27, point to 2x - 100 = 140,
    // offset -12 - 27 - 10 = -49: dots from 91 to 101.
    g.ClearPage();
    x = 120, y = 195;
    PlaceNumberLabel(g, t, h, x, y, 34, 1, 0, 7);
    b = LitBox(g);
    EXPECT_EQ(x, 140);
    EXPECT_EQ(b.c0, 91);
    EXPECT_EQ(b.c1, 101);
    // Any point below an earlier label's point counts: 5 at (300, 300) is pushed by both
    // (27 + 6 * 2 + 15 = 54) to offset -6 - 54 - 10, its point mirrored twice.
    g.ClearPage();
    x = 300, y = 300;
    PlaceNumberLabel(g, t, h, x, y, 5, 1, 0, 7);
    EXPECT_EQ(x, 2 * (2 * 300 - 140) - 100);
    EXPECT_EQ(LitBox(g).count, 0); // at x - 70 = 750: off the screen
    // After a reset nothing counts.
    h.Reset();
    g.ClearPage();
    x = 300, y = 300;
    PlaceNumberLabel(g, t, h, x, y, 5, 1, 0, 7);
    EXPECT_EQ(LitBox(g).c0, 300 - 16);
    // A negative value starts 25 pixels past the point; only negative labels push it.
    g.ClearPage();
    x = 300, y = 100;
    PlaceNumberLabel(g, t, h, x, y, -5, 1, 0, 7);
    b = LitBox(g);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(b.c0, 325);
    EXPECT_EQ(b.c1, 335);
    g.ClearPage();
    x = 300, y = 98;
    PlaceNumberLabel(g, t, h, x, y, -7, 1, 0, 7);
    EXPECT_EQ(LitBox(g).c0, 325 + 6 * 2 + 15);
    // Value 0: nothing drawn, the history still moves on.
    g.ClearPage();
    x = 10, y = 10;
    PlaceNumberLabel(g, t, h, x, y, 0, 1, 0, 7);
    EXPECT_EQ(LitBox(g).count, 0);
    EXPECT_EQ(h.entry[0].value, 0);
    EXPECT_EQ(h.entry[1].value, -7);
    // Wide values keep their last 8 digits.
    g.ClearPage();
    x = 600, y = 300;
    PlaceNumberLabel(g, t, h, x, y, 1234567890.0, 1, 0, 7);
    EXPECT_EQ(h.entry[0].n, 8);
}

} // namespace
} // namespace kvx
