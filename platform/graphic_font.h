// Glyphs for showing the text screen as pixels: GNU Unifont's unifont_jp.hex (8 x 16 for
// half-width, 16 x 16 for full-width characters), looked up by Unicode; text screen cell
// codes are turned into Unicode through CP932.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace kvx {

inline constexpr const char* kUnifontPath = "/usr/share/unifont/unifont_jp.hex";

struct CellPattern {
    // 16 rows of 8 pixels, the leftmost in the high bit.
    std::array<uint8_t, 16> rows{};
};

class TextFont {
  public:
    TextFont() = default;
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    // Reads the font; false when the file cannot be read (cells then show blank).
    bool Load(const std::string& path = kUnifontPath);
    bool loaded() const { return !glyphs_.empty(); }

    // The 8 x 16 pattern of a text screen cell code: a single-byte character, a one-cell
    // double-byte character, or the left or right half of a two-cell one.
    // The reference stays valid as long as the font (until the next Load).
    const CellPattern& Cell(uint16_t code);

    // Unicode of a cell code (CellCodePoint, platform/cp932.h).
    char32_t CellToUnicode(uint16_t code, bool& wide, bool& right);

    // The character generator's pattern as the CRT service reads it (for the screen hard
    // copy): code = first byte + 8000h for a single-byte character, else the JIS code (row
    // byte high, column byte low). buffer[0] the height in units of 8 dots (2), buffer[1] the
    // width in bytes (1, or 2 for a full-width character), then 16 rows of one byte, or of
    // two bytes (left, right). Bytes after the pattern are left as they are.
    void ReadCharacterPattern(uint16_t code, std::array<uint8_t, 40>& buffer);

  private:
    struct Glyph {
        bool wide = false;
        std::array<uint16_t, 16> rows{}; // leftmost pixel in bit 15
    };
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint16_t, CellPattern> cells_;
};

} // namespace kvx
