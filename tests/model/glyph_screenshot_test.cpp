// The picture a person sees: a frame of lines and number labels on graphic page 0, shown
// with a framed text window over it, written as a PNG and read back.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "model/glyph.h"
#include "platform/graphic_compose.h"
#include "platform/png_writer.h"
#include "platform/sdl_window.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// Text layer written cell by cell: CP932 text as the text screen stores it (a two-cell
// character as JIS row - 20h in the low byte and the column in the high byte, its right
// half with 80h added).
struct Text {
    std::vector<uint16_t> codes = std::vector<uint16_t>(2000, 0x20);
    std::vector<uint8_t> attrs = std::vector<uint8_t>(2000, 0xE1);
    void Put(int col, int row, std::string_view s, uint8_t attr = 0xE1) {
        for (std::size_t i = 0; i < s.size() && col < 80; ++i) {
            const auto b1 = static_cast<uint8_t>(s[i]);
            if ((b1 >= 0x81 && b1 <= 0x9F) || (b1 >= 0xE0 && b1 <= 0xFC)) {
                const auto b2 = static_cast<uint8_t>(s[++i]);
                int j1 = 2 * (b1 - (b1 >= 0xE0 ? 0xC1 : 0x81)) + 0x21;
                int t = b2 - (b2 >= 0x80 ? 0x41 : 0x40);
                if (t >= 0x5E) t -= 0x5E, ++j1;
                const uint16_t code = static_cast<uint16_t>(((t + 0x21) << 8) | (j1 - 0x20));
                Set(col++, row, code, attr);
                Set(col++, row, code + 0x80, attr);
            } else {
                Set(col++, row, b1, attr);
            }
        }
    }
    void Set(int col, int row, uint16_t code, uint8_t attr) {
        codes[row * 80 + col] = code;
        attrs[row * 80 + col] = attr;
    }
    // A light ruled-line frame (one-cell characters of JIS row 2Bh).
    void Frame(int c0, int r0, int c1, int r1, uint8_t attr) {
        auto ruled = [](int jis_col) { return static_cast<uint16_t>((jis_col << 8) | 0x0B); };
        for (int c = c0 + 1; c < c1; ++c)
            Set(c, r0, ruled(0x24), attr), Set(c, r1, ruled(0x24), attr);
        for (int r = r0 + 1; r < r1; ++r)
            Set(c0, r, ruled(0x26), attr), Set(c1, r, ruled(0x26), attr);
        Set(c0, r0, ruled(0x30), attr);
        Set(c1, r0, ruled(0x34), attr);
        Set(c0, r1, ruled(0x38), attr);
        Set(c1, r1, ruled(0x3C), attr);
    }
    TextCells cells() const { return {codes, attrs}; }
};

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb, int& w, int& h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    w = static_cast<int>(img.width), h = static_cast<int>(img.height);
    rgb.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST(Screenshot, ShownPageWithTheTextScreenOverItAsPng) {
    const fs::path dir = fs::temp_directory_path() / ("kvx_screenshot_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    GraphicScreen g;
    GlyphTables t;
    LabelHistory h;
    LoadGlyphCache(g, t, (dir / "FONTGDR.DAT").string());
    // A portal frame: two columns, a beam, a dashed diagonal, node marks and labels (the
    // label of node 3 is pushed off the screen by the one of node 2 at its height).
    g.SetDrawPage(0);
    g.SetShownPage(0);
    g.ClearPage();
    const float xs[4] = {120, 120, 520, 520}, ys[4] = {60, 300, 300, 60};
    for (int i = 0; i < 3; ++i)
        g.Line(xs[i], ys[i], xs[i + 1], ys[i + 1], 7);
    g.Line(120, 60, 520, 300, 2, 0xAAAA);
    g.Line(0, 0, 639, 0, 4);
    h.Reset();
    for (int i = 0; i < 4; ++i) {
        g.Box(xs[i] - 1, ys[i] - 1, xs[i] + 1, ys[i] + 1, 7);
        float x = xs[i], y = ys[i];
        PlaceNumberLabel(g, t, h, x, y, i + 1, 1, 0, 7);
    }
    float lx = 320, ly = 310, off = 0;
    DrawGlyphText(g, t, lx, ly, off, "-12.5", 1, 0.01f, 6);

    Text text;
    text.Frame(44, 1, 78, 6, 0xA1); // cyan frame
    text.Put(46, 2, "荷重ケース 1", 0xE1);
    text.Put(46, 3, "DISPLACEMENT", 0xC1); // yellow
    text.Put(46, 4, " RETURN ", 0xE5);     // reverse white
    text.Put(0, 24, "AHEAD:f1/2 ZOOM:f7/8", 0xE1);

    TextFont font;
    ASSERT_TRUE(font.Load()) << "GNU Unifont (unifont_jp.hex) is needed";
    const std::string png = (dir / "screen.png").string();
    ASSERT_TRUE(WriteScreenPng(png, g, text.cells(), font));
    if (const char* keep = std::getenv("KVX_KEEP_PNG"))
        fs::copy_file(png, keep, fs::copy_options::overwrite_existing);

    std::vector<uint8_t> rgb;
    int w = 0, hgt = 0;
    ASSERT_TRUE(ReadPng(png, rgb, w, hgt));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(hgt, 400);
    auto colour = [&](int col, int row) {
        const uint8_t* p = &rgb[3 * (row * 640 + col)];
        return (p[2] ? 1 : 0) | (p[0] ? 2 : 0) | (p[1] ? 4 : 0);
    };
    // Graphics: the left column (x = 120, rows 99..339), the bottom line in green, the
    // dashed diagonal in red.
    EXPECT_EQ(colour(120, 200), 7);
    EXPECT_EQ(colour(300, 399), 4);
    int red = 0;
    for (int i = 0; i < 640 * 400; ++i)
        red += rgb[3 * i] == 255 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 0;
    EXPECT_GT(red, 150);
    // Label "1" of node 1 at (120, 60): cells from x = 120 - 16 = 104, row 339.
    int label = 0;
    for (int c = 104; c < 110; ++c)
        for (int r = 339; r < 346; ++r)
            label += colour(c, r) == 7;
    EXPECT_GT(label, 5);
    // Text: the frame's top line through the middle of row 1 cells (y = 16 + 7) in cyan,
    // the reverse cell solid white around its letters, a full-width character in both
    // halves, blank cells letting the graphics through.
    EXPECT_EQ(colour(50 * 8 + 3, 16 + 7), 5);
    EXPECT_EQ(colour(46 * 8, 4 * 16), 7);
    int left = 0, right = 0;
    for (int r = 32; r < 48; ++r)
        for (int c = 0; c < 8; ++c)
            left += colour(46 * 8 + c, r) == 7, right += colour(47 * 8 + c, r) == 7;
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_EQ(colour(520, 100), 7); // the right column under blank cells of the window

    // The same picture in the window (SDL's offscreen driver; KVX_SDL_REAL=1 uses the real
    // display, KVX_SDL_HOLD=ms keeps it up for a screenshot).
    if (!std::getenv("KVX_SDL_REAL")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow window;
    if (window.Open("kvx screenshot", 1)) {
        RgbImage shown;
        ComposeScreen(g, text.cells(), font, shown);
        window.Show(shown);
        RgbImage back;
        ASSERT_TRUE(window.ReadBack(back));
        EXPECT_EQ(back.rgb, rgb);
        if (const char* hold = std::getenv("KVX_SDL_HOLD")) usleep(1000u * std::atoi(hold));
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace kvx
