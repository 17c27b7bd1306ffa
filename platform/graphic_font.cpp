#include "platform/graphic_font.h"

#include <fstream>
#include <iconv.h>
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

TextFont::TextFont() {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    iconv_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

TextFont::~TextFont() {
    if (iconv_) iconv_close(static_cast<iconv_t>(iconv_));
}

bool TextFont::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    glyphs_.clear();
    cells_.clear();
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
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
            g.rows[r] = static_cast<uint16_t>(g.wide ? v : v << 8);
        }
        if (ok) glyphs_[cp] = g;
    }
    return !glyphs_.empty();
}

char32_t TextFont::Cp932ToUnicode(uint8_t b1, uint8_t b2) {
    if (!iconv_) return 0;
    char in[2] = {static_cast<char>(b1), static_cast<char>(b2)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    std::size_t il = b2 ? 2 : 1, ol = sizeof out;
    iconv(static_cast<iconv_t>(iconv_), nullptr, nullptr, nullptr, nullptr);
    if (iconv(static_cast<iconv_t>(iconv_), &ip, &il, &op, &ol) == static_cast<std::size_t>(-1))
        return 0;
    if (sizeof out - ol < 4) return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(out);
    return static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (u[3] << 24));
}

char32_t TextFont::CellToUnicode(uint16_t code, bool& wide, bool& right) {
    wide = right = false;
    const uint8_t low = code & 0xFF, high = code >> 8;
    if (high == 0) {
        if (low >= 0x20 && low < 0x7F) return low;
        if (low >= 0xA1 && low <= 0xDF) return 0xFF61 + (low - 0xA1); // half-width katakana
        return 0;
    }
    const uint8_t row = static_cast<uint8_t>((low & 0x7F) + 0x20);
    // One-cell rows: 9 the ASCII set, 10 half-width katakana, 11 the ruled lines.
    if (row == 0x29) return high >= 0x21 && high < 0x7F ? high : 0;
    if (row == 0x2A) return high >= 0x21 && high <= 0x5F ? 0xFF61 + (high - 0x21) : 0;
    if (row == 0x2B) return high >= 0x24 && high <= 0x6F ? 0x2500 + (high - 0x24) : 0;
    wide = true;
    right = (low & 0x80) != 0;
    if (row < 0x21 || row > 0x7E || high < 0x21 || high > 0x7E) return 0;
    // JIS to Shift-JIS
    const int j1 = row, j2 = high;
    const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    const int s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    return Cp932ToUnicode(static_cast<uint8_t>(s1), static_cast<uint8_t>(s2));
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
    return cells_.emplace(code, cell).first->second;
}

void TextFont::ReadCharacterPattern(uint16_t code, std::array<uint8_t, 40>& buffer) {
    const uint8_t high = code >> 8, low = code & 0xFF;
    buffer[0] = 2;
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
