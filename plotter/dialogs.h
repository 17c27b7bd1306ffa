// The plotter's small dialogs and helpers: a message that waits for a key, a yes/no window,
// the path split of the file choice and two number helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plotter/plotter_state.h"

namespace kvx::plotter {

// A message window of fixed width beside the cursor; waits for one key.
void MessageBox(PlotterState& s, std::string_view message);
// A message window as wide as the message (for the longer messages naming a file).
void Notice(PlotterState& s, std::string_view message);

// Under the current window's right end: question and "はい" / "いいえ"; true for "はい".
bool YesNoWindow(PlotterState& s, std::string_view question);

// Splits a full path at its last "/": directory the part before it ("/" for a file in the
// root), path the part after it; blanks around both removed. A path without "/" keeps path
// and empties directory.
void SplitPathTrim(std::string& directory, std::string& path);

int16_t IntMax(int16_t a, int16_t b);

// Prints x under the picture (formatted printing) at the cursor of the current window.
void PrintNumberViaFile(PlotterState& s, std::string_view picture, float x);

} // namespace kvx::plotter
