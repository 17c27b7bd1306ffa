// The console as the graphic views use it: keys as the console's bytes (an ordinary key is
// its character byte, BS 8, RETURN 13, ESC 27; a special key is a 0 byte followed by its PC
// code: 72 up, 80 down, 75 left, 77 right, 81 ROLL UP, 73 ROLL DOWN, 59/60 f1/f2, 65-68
// f7-f10, 82 INS, 83 DEL, 71 HOME), and text printed at a row and column of the text screen
// outside the window kit (the status and key lines).
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace kvx {

// The console bytes of a key given as the keyboard reports it (compact character code and
// scan word): "" for no key, "\0" + code for a special key, else the character's byte (a
// double-byte character its two Shift-JIS bytes).
std::string ConsoleKeyBytes(int key, int scan);

// Prints text at row and column counted from 1 (white, no line end added).
void ConsolePrintAt(Machine& m, int row, int col, std::string_view text);

} // namespace kvx
