// The console as the graphic views use it: text printed at a row and column of the text
// screen outside the window kit (the status and key lines). Their keys are the console's
// bytes (Machine::Inkey; the special keys' two-byte forms in platform/keys.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace kvx {

// Prints text at row and column counted from 1 (white, no line end added).
void ConsolePrintAt(Machine& m, int row, int col, std::string_view text);

} // namespace kvx
