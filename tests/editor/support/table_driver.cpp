/*
 * Feeds key scripts to a screen function and collects a picture of the text screen at its waits.
 * The wait callback takes its snapshot before it types the next script, then arms itself again
 * while scripts last. Each snapshot carries the window origin of its own wait, so cells are read
 * relative to that window.
 */
#include "table_driver.h"

#include "platform/headless_front_end.h"

namespace kvx::test {

std::string Snapshot::Cells(int col, int row, int n) const {
    std::string out;
    for (int c = origin_col + col; c < origin_col + col + n && c < TextScreen::kCols; ++c) {
        CellGlyph g = CellGlyphAt(screen, c, origin_row + row);
        // A cell of width 0 adds no text, so n counts screen cells, not characters.
        if (g.width != 0) out += g.utf8;
    }
    return out;
}

int Snapshot::Colour(int col, int row) const {
    return AttrToColour(screen.AttrAt(origin_col + col, origin_row + row));
}

std::string Snapshot::Row(int row) const {
    std::string text = Cells(0, row, TextScreen::kCols - origin_col - 1);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<Snapshot> ScreenDriver::Run(const std::function<void()>& screen,
                                        const std::vector<std::string>& scripts) {
    std::vector<Snapshot> shots;
    std::size_t next = 0;
    std::function<void()> step = [&] {
        const WindowRecord& w = kit().current_window();
        shots.push_back({k_.machine().text(), w.origin_col, w.origin_row});
        if (next < scripts.size()) {
            k_.keys().AddKeys(scripts[next++]);
            k_.OnNextWait(step);
        }
    };
    k_.keys().AddKeys(scripts.empty() ? "" : scripts[next++]);
    k_.OnNextWait(step);
    screen();
    return shots;
}

} // namespace kvx::test
