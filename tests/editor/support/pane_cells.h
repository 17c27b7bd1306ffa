// Cells of a tmux pane by row and column, for screens whose rows are plain ASCII up to the
// cells looked at. A page is drawn field by field, so a test waits for the very cells it
// checks rather than for a text that comes earlier on the page.
#pragma once

#include <sstream>
#include <string>

#include <unistd.h>

#include "common/tmux.h"

namespace kvx::test {

// n bytes of a row of the pane from column col (blanks beyond the row's end).
inline std::string PaneCells(const std::string& screen, int row, int col, int n) {
    std::istringstream in(screen);
    std::string line;
    for (int r = 0; r <= row; ++r)
        if (!std::getline(in, line)) line.clear();
    line += std::string(static_cast<std::size_t>(col + n), ' ');
    return line.substr(static_cast<std::size_t>(col), static_cast<std::size_t>(n));
}

// Waits until the cells show text; false after timeout_ms.
inline bool WaitForCells(TmuxPane& pane, int row, int col, const std::string& text,
                         int timeout_ms = 10000) {
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (PaneCells(pane.Screen(), row, col, static_cast<int>(text.size())) == text) return true;
        ::usleep(50000);
    }
    return false;
}

} // namespace kvx::test
