/*
 * Loads glyphs from a hex font file and serves them as 8 x 16 text cell patterns. Load fills a
 * table by code point; Cell turns a cell code into a code point, cuts out the half it needs and
 * caches the result. ReadCharacterPattern builds its buffer from one or two such cells, so it
 * shows the same glyphs.
 */
#include "platform/graphic_font.h"

#include "platform/cp932.h"

#include <fstream>
#include <string>

namespace kvx {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

bool TextFont::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    // Cached cells must go together with the old glyphs, or Cell would go on returning patterns of
    // the former font. A file that cannot be opened has returned above and leaves both tables as
    // they were.
    glyphs_.clear();
    cells_.clear();
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        // A line without 1 to 6 characters before its colon is skipped and does not fail the load.
        if (colon == std::string::npos || colon == 0 || colon > 6) continue;
        char32_t cp = 0;
        bool ok = true;
        for (std::size_t i = 0; i < colon; ++i) {
            const int d = HexDigit(line[i]);
            if (d < 0) ok = false;
            cp = cp * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
        }
        std::string hex = line.substr(colon + 1);
        while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' '))
            hex.pop_back();
        // 32 hex digits are 16 rows of 8 pixels, 64 are 16 rows of 16.
        if (!ok || (hex.size() != 32 && hex.size() != 64)) continue;
        Glyph g;
        g.wide = hex.size() == 64;
        const int per_row = g.wide ? 4 : 2;
        for (int r = 0; r < 16 && ok; ++r) {
            unsigned v = 0;
            for (int k = 0; k < per_row; ++k) {
                const int d = HexDigit(hex[r * per_row + k]);
                if (d < 0) ok = false;
                v = v * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
            }
            // A narrow row moves to the high byte, 0x18 becoming 0x1800, so the leftmost pixel is
            // in bit 15 for both widths.
            g.rows[r] = static_cast<uint16_t>(g.wide ? v : v << 8);
        }
        if (ok) glyphs_[cp] = g;
    }
    return !glyphs_.empty();
}

char32_t TextFont::CellToUnicode(uint16_t code, bool& wide, bool& right) {
    return CellCodePoint(code, wide, right);
}

const CellPattern& TextFont::Cell(uint16_t code) {
    if (auto it = cells_.find(code); it != cells_.end()) return it->second;
    bool wide, right;
    const char32_t cp = CellToUnicode(code, wide, right);
    CellPattern cell;
    if (cp != 0) {
        if (auto g = glyphs_.find(cp); g != glyphs_.end()) {
            for (int r = 0; r < 16; ++r) {
                const uint16_t bits = g->second.rows[r];
                // A wide glyph's halves go to the two cells; a narrow glyph of a two-cell
                // character sits in its left cell.
                if (g->second.wide)
                    cell.rows[r] = static_cast<uint8_t>(right ? bits & 0xFF : bits >> 8);
                else
                    cell.rows[r] = static_cast<uint8_t>(right ? 0 : bits >> 8);
            }
        }
    }
    // Blank patterns are cached too, so a code without a glyph is searched for once until the next
    // Load.
    return cells_.emplace(code, cell).first->second;
}

void TextFont::ReadCharacterPattern(uint16_t code, std::array<uint8_t, 40>& buffer) {
    const uint8_t high = code >> 8, low = code & 0xFF;
    buffer[0] = 2;
    // For example 0x8041 reads cell 0x0041, and 0x2921 reads cell 0x2109.
    if (high == 0x80 || high < 0x21 || high > 0x7E || (high >= 0x29 && high <= 0x2B)) {
        // Single-byte characters, and the one-cell rows 9 to 11: 8 dots wide.
        const uint16_t cell = high == 0x80 || high < 0x21 || high > 0x7E
                                  ? low
                                  : static_cast<uint16_t>((low << 8) | (high - 0x20));
        const CellPattern& p = Cell(cell);
        buffer[1] = 1;
        for (int r = 0; r < 16; ++r)
            buffer[2 + r] = p.rows[r];
        return;
    }
    // 0x3021 gives cell 0x2110 for the left half and 0x2190 for the right. The low byte is at most
    // 0x5E here, so adding 0x80 just sets its bit 7.
    const uint16_t cell = static_cast<uint16_t>((low << 8) | (high - 0x20));
    const CellPattern& left = Cell(cell);
    const CellPattern& right = Cell(static_cast<uint16_t>(cell + 0x80));
    buffer[1] = 2;
    for (int r = 0; r < 16; ++r) {
        buffer[2 + 2 * r] = left.rows[r];
        buffer[3 + 2 * r] = right.rows[r];
    }
}

} // namespace kvx
