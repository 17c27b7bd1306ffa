/*
 * Sets up a kit over a headless screen, lets a test queue one action for the next key wait, and
 * reads back colours and text.
 */
#include "form_fixture.h"

namespace kvx::test {

KitOnHeadless::KitOnHeadless(int kbytes)
    : machine_(std::make_unique<HeadlessFrontEnd>()), kit_(machine_) {
    kit_.WinInit(0, kbytes);
    machine_.headless()->SetOnWait([this](Machine&) {
        if (pending_) {
            auto fn = std::move(pending_);
            // Cleared before the call, since a moved-from function may still test as set and fn
            // may queue its own successor.
            pending_ = nullptr;
            fn();
        }
    });
}

void KitOnHeadless::OnNextWait(std::function<void()> fn) {
    pending_ = std::move(fn);
}

int KitOnHeadless::ColourAt(int col, int row) const {
    return AttrToColour(machine_.text().AttrAt(col, row));
}

std::string KitOnHeadless::Row(int row) const {
    return ScreenRowText(machine_.text(), row);
}

std::string KitOnHeadless::Cells(int col, int row, int n) const {
    std::string out;
    // Stops at the right edge: from column 78, n = 5 reads two cells of an 80-column row.
    for (int c = col; c < col + n && c < TextScreen::kCols; ++c) {
        CellGlyph g = CellGlyphAt(machine_.text(), c, row);
        if (g.width != 0) out += g.utf8;
    }
    return out;
}

} // namespace kvx::test
