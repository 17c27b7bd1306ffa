/*
 * Builds one printer line per text column by walking down the 400 pixel rows, reading a character
 * pattern at the top of each cell and merging the chosen graphic planes into it. A finished line
 * is sent before the next is begun.
 */
#include "plotter/hard_copy.h"

#include <array>
#include <string>

namespace kvx::plotter {

namespace {

constexpr int kCellHeight = 16;

// The pattern buffer of the character generator read, as it is filled before each read.
void ClearPatternBuffer(std::array<uint8_t, 40>& buffer) {
    // The buffer is reused for every cell, so rows of the previous character must not remain.
    buffer.fill(0);
    for (int k = 34; k < 40; ++k)
        buffer[k] = ' ';
}

uint8_t HalfSize(uint8_t b) {
    uint8_t out = 0;
    for (int pair = 0; pair < 4; ++pair)
        if (b & (0xC0 >> (2 * pair))) out |= static_cast<uint8_t>(8 >> pair);
    return out;
}

} // namespace

void PrinterOut(Printer& printer, std::string_view text) {
    for (char c : text)
        printer.InterfaceByte(static_cast<uint8_t>(c));
}

void HardCopy(const TextScreen& text, const GraphicScreen& graphics, TextFont& font,
              Printer& printer, int planes, int half) {
    std::array<uint8_t, 40> buffer{};
    const int page = graphics.shown_page();
    for (int c = TextScreen::kCols - 1; c >= 0; --c) {
        std::string line = "\r\n\x1bH";
        // The literals are split before D, and before c at the end, because both are hex digits
        // and would be read as part of the \x1b escape.
        line += half == 0 ? "\x1bT12\x1b"
                            "D"
                          : "\x1bT06\x1bM";
        // The count must equal the number of bytes appended below, one for each pixel row.
        line += "\x1bS0400";
        bool right_half = false;
        uint8_t attr = 0;
        for (int y = 0; y < GraphicScreen::kHeight; ++y) {
            if (y % kCellHeight == 0) {
                const uint16_t cell = text.CodeAt(c, y / kCellHeight);
                attr = text.AttrAt(c, y / kCellHeight);
                const uint8_t first = cell & 0xFF, second = cell >> 8;
                uint16_t code;
                if (second != 0) {
                    // A cell with bytes 0x04 and 0x22 asks for pattern 0x2422; bit 7 of the first
                    // byte only tells which half of the character this column shows.
                    code = static_cast<uint16_t>((((first & 0x7F) + 0x20) << 8) | second);
                    right_half = (first & 0x80) != 0;
                } else {
                    code = static_cast<uint16_t>(first + 0x8000);
                    right_half = false;
                }
                ClearPatternBuffer(buffer);
                font.ReadCharacterPattern(code, buffer);
            }
            const int k = y % kCellHeight;
            uint8_t b = buffer[1] == 2 ? buffer[(right_half ? 3 : 2) + 2 * k] : buffer[2 + k];
            // Inverting comes before the planes are added, so reverse video leaves the graphics as
            // they are.
            if (attr & 0x04) b = static_cast<uint8_t>(~b);
            for (int p = 0; p < 3; ++p)
                if (planes & (1 << p))
                    b |= graphics.plane(page, p)[y * GraphicScreen::kBytesPerLine + c];
            line += static_cast<char>(half == 0 ? b : HalfSize(b));
        }
        PrinterOut(printer, line);
    }
    PrinterOut(printer, "\r\n\x1b"
                        "c1");
}

} // namespace kvx::plotter
