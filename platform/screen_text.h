// The text screen as UTF-8 text, cell by cell: what the terminal front end draws, what
// tests read, and what stays on the terminal when a program ends.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"

namespace kvx {

// The text screen as UTF-8 text: one string per row; a two-cell character fills its two
// cells, every other cell one (hidden, control and unshowable cells as blanks). Trailing
// blanks are kept, so each row stands for exactly 80 cells.
std::string ScreenRowText(const TextScreen& screen, int row);
std::vector<std::string> ScreenText(const TextScreen& screen);
// All rows joined with "\n", trailing blanks of each row removed.
std::string ScreenDump(const TextScreen& screen);

// How one cell is shown: its UTF-8 glyph and the number of cells it covers (1, 2 for the
// left half of a full-width character, 0 for its right half).
struct CellGlyph {
    std::string utf8;
    int width = 1;
};
CellGlyph CellGlyphAt(const TextScreen& screen, int col, int row);

} // namespace kvx
