/*
 * Mixes the shown graphic page and the text layer into one RGB picture. ComposeScreen walks the
 * screen by pixel row and then by groups of 8 pixels, so that one byte from each of the three
 * planes meets one row of one text cell. Glyph rows come from the font, and graphic colours pass
 * through the screen's palette before ColourRgb turns them into bytes.
 */
#include "platform/graphic_compose.h"

namespace kvx {

void ColourRgb(int colour, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = (colour & 2) ? 255 : 0;
    g = (colour & 4) ? 255 : 0;
    b = (colour & 1) ? 255 : 0;
}

// A position outside the picture gives 0, the same as black. Any nonzero byte counts as on, so
// this undoes ColourRgb: the bytes 0, 255, 0 give 4.
int RgbImage::ColourAt(int col, int row) const {
    if (col < 0 || col >= width || row < 0 || row >= height) return 0;
    const uint8_t* p = &rgb[3 * (static_cast<std::size_t>(row) * width + col)];
    return (p[2] ? 1 : 0) | (p[0] ? 2 : 0) | (p[1] ? 4 : 0);
}

void ComposeScreen(const GraphicScreen& screen, const TextCells& text, TextFont& font,
                   RgbImage& image) {
    constexpr int W = GraphicScreen::kWidth, H = GraphicScreen::kHeight;
    image.width = W;
    image.height = H;
    image.rgb.resize(3 * W * H);
    uint8_t lut[8][3];
    for (int c = 0; c < 8; ++c)
        ColourRgb(screen.palette(c), lut[c][0], lut[c][1], lut[c][2]);
    const int page = screen.shown_page();
    std::span<const uint8_t> planes[3] = {screen.plane(page, 0), screen.plane(page, 1),
                                          screen.plane(page, 2)};
    const CellPattern* patterns[80] = {};
    for (int row = 0; row < H; ++row) {
        const int cell_row = row / 16, line = row % 16;
        // Glyphs are looked up once per 16 pixel rows. The pointers stay good while later lookups
        // add cells, because unordered_map does not move its elements.
        if (line == 0)
            for (int col = 0; col < 80; ++col) {
                const std::size_t cell = static_cast<std::size_t>(cell_row) * 80 + col;
                patterns[col] = cell < text.codes.size() ? &font.Cell(text.codes[cell]) : nullptr;
            }
        for (int byte = 0; byte < 80; ++byte) {
            const int at = row * 80 + byte;
            const uint8_t b = planes[0][at], r = planes[1][at], g = planes[2][at];
            // The text cell over these 8 pixels.
            const std::size_t cell = static_cast<std::size_t>(cell_row) * 80 + byte;
            uint8_t on = 0;
            int text_colour = 0;
            if (cell < text.codes.size() && cell < text.attrs.size()) {
                const uint8_t attr = text.attrs[cell];
                text_colour = attr >> 5;
                // The order matters: underline and vertical line join the glyph row first, and
                // reverse then flips all of it. A shown row 0x18 becomes 0xE7, and a hidden cell
                // without lines becomes a solid block.
                uint8_t pattern = (attr & 1) && patterns[byte] ? patterns[byte]->rows[line] : 0;
                if ((attr & 0x08) && line == 15) pattern = 0xFF;
                if (attr & 0x10) pattern |= 0x80;
                if (attr & 0x04) pattern = static_cast<uint8_t>(~pattern);
                on = pattern;
            }
            uint8_t* out = &image.rgb[3 * static_cast<std::size_t>(row * W + byte * 8)];
            for (int bit = 0; bit < 8; ++bit, out += 3) {
                const int mask = 0x80 >> bit;
                const uint8_t* c;
                uint8_t tc[3];
                if (on & mask) {
                    // The text colour does not go through the palette; only the graphics do.
                    ColourRgb(text_colour, tc[0], tc[1], tc[2]);
                    c = tc;
                } else {
                    const int n = (b & mask ? 1 : 0) | (r & mask ? 2 : 0) | (g & mask ? 4 : 0);
                    c = lut[n];
                }
                out[0] = c[0], out[1] = c[1], out[2] = c[2];
            }
        }
    }
}

} // namespace kvx
