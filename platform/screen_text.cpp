/*
 * Turns the screen's cell codes into UTF-8 text. CellGlyphAt decides what one cell shows, looking
 * at the cell beside it for the halves of a double-byte character; ScreenRowText strings the
 * glyphs of a row together, and ScreenText and ScreenDump gather the rows.
 */
#include "platform/screen_text.h"

#include "platform/cp932.h"

namespace kvx {

namespace {
// CellGlyphAt takes 0 as nothing to show and works out the width itself, so both flags are
// dropped.
char32_t CodePointOf(uint16_t code) {
    bool wide, right;
    return CellCodePoint(code, wide, right);
}
} // namespace

CellGlyph CellGlyphAt(const TextScreen& screen, int col, int row) {
    const uint16_t code = screen.CodeAt(col, row);
    const uint8_t attr = screen.AttrAt(col, row);
    const int hi = code >> 8;
    const int lo = code & 0xFF;
    const CellGlyph blank{" ", 1};
    if (hi == 0) {
        if ((attr & 1) == 0) return blank;
        const char32_t cp = CodePointOf(code);
        return cp == 0 ? blank : CellGlyph{Utf8Of(cp), 1};
    }
    // Tested before the left-half case, which would blank these codes for want of a right half.
    if (lo >= 0x09 && lo <= 0x0B) {
        // One-cell double-byte characters: half-width signs, katakana and ruled lines.
        if ((attr & 1) == 0) return blank;
        const char32_t cp = CodePointOf(code);
        return cp == 0 ? blank : CellGlyph{Utf8Of(cp), 1};
    }
    if (lo & 0x80) {
        // Right half: covered by its left half when that stands beside it.
        const uint16_t left = col > 0 ? screen.CodeAt(col - 1, row) : 0;
        if (col > 0 && left == static_cast<uint16_t>((hi << 8) | (lo - 0x80)) &&
            (screen.AttrAt(col - 1, row) & 1))
            return {"", 0};
        return blank;
    }
    // Left half: shown as one glyph over two cells when its right half follows.
    const uint16_t right = col + 1 < TextScreen::kCols ? screen.CodeAt(col + 1, row) : 0;
    // With 0x2422 here the next cell must hold 0x24A2: this cell then gives a glyph of width 2 and
    // that one, by the right-half test above, width 0. A left half in the last column is blank.
    if ((attr & 1) == 0 || col + 1 >= TextScreen::kCols ||
        right != static_cast<uint16_t>((hi << 8) | (lo + 0x80)))
        return blank;
    const char32_t cp = CodePointOf(code);
    if (cp == 0) return {"  ", 2};
    return {Utf8Of(cp), 2};
}

std::string ScreenRowText(const TextScreen& screen, int row) {
    std::string s;
    for (int c = 0; c < TextScreen::kCols; ++c) {
        const CellGlyph g = CellGlyphAt(screen, c, row);
        if (g.width == 0) continue;
        s += g.utf8;
    }
    return s;
}

std::vector<std::string> ScreenText(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int r = 0; r < TextScreen::kRows; ++r)
        rows.push_back(ScreenRowText(screen, r));
    return rows;
}

std::string ScreenDump(const TextScreen& screen) {
    std::string out;
    for (int r = 0; r < TextScreen::kRows; ++r) {
        std::string row = ScreenRowText(screen, r);
        // Byte 0x20 never occurs inside a multi-byte UTF-8 character, so trimming by bytes cuts
        // none apart. A row left empty still gives its newline.
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        out += row;
        out += '\n';
    }
    return out;
}

} // namespace kvx
