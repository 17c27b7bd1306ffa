// Drives an editor screen on the headless front end: key scripts typed one after another,
// the screen taken each time a script is used up and the screen waits for more.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/support/form_fixture.h"
#include "platform/machine.h"

namespace kvx::test {

// The text screen at one wait, with the origin of the window inside its frame.
struct Snapshot {
    TextScreen screen;
    int origin_col = 0;
    int origin_row = 0;
    // UTF-8 text of n cells from (col, row) inside the window.
    std::string Cells(int col, int row, int n) const;
    // Colour code of a cell inside the window.
    int Colour(int col, int row) const;
    // The UTF-8 text of the window's row, trailing blanks removed.
    std::string Row(int row) const;
};

class ScreenDriver {
  public:
    ScreenDriver() : k_(48, 1) {}
    Kit& kit() { return k_.kit(); }
    KitOnHeadless& headless() { return k_; }
    // Runs screen with scripts[0] typed, then scripts[1] once the screen waits with it used
    // up, and so on: snapshot i is the screen at the wait after script i, for every script
    // but the last, which must make the screen return.
    std::vector<Snapshot> Run(const std::function<void()>& screen,
                              const std::vector<std::string>& scripts);

  private:
    KitOnHeadless k_;
};

} // namespace kvx::test
