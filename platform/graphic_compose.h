// The picture a person sees: the shown graphic page with the text screen over it, as the
// PC-9801 mixed them. Text cells are 8 x 16 pixels over the 640 x 400 graphics; a text pixel
// that is on covers the graphics in the cell's colour, the others let the graphics show.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/graphic_font.h"
#include "platform/graphic_screen.h"

namespace kvx {

// 640 x 400 pixels, three bytes (red, green, blue) each, row by row from the top.
struct RgbImage {
    int width = GraphicScreen::kWidth;
    int height = GraphicScreen::kHeight;
    std::vector<uint8_t> rgb =
        std::vector<uint8_t>(3 * GraphicScreen::kWidth * GraphicScreen::kHeight);
    // Colour number 0-7 of a pixel by its red, green and blue bytes.
    int ColourAt(int col, int row) const;
};

// The display colour of colour number n: bit 0 blue, bit 1 red, bit 2 green.
void ColourRgb(int colour, uint8_t& r, uint8_t& g, uint8_t& b);

// The text layer: 2000 cell codes and attributes, cell (c, r) at index 80 r + c. Attribute
// bit 0 shown, bit 2 reverse, bit 3 underline, bit 4 vertical line, bits 5-7 blue, red, green.
struct TextCells {
    std::span<const uint16_t> codes;
    std::span<const uint8_t> attrs;
};

void ComposeScreen(const GraphicScreen& screen, const TextCells& text, TextFont& font,
                   RgbImage& image);

} // namespace kvx
