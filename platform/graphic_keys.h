// The console's key bytes as the graphic views read them: an ordinary key is its character
// byte (BS 8, RETURN 13, ESC 27), a special key is a 0 byte followed by its PC code.
#pragma once

#include <string>

namespace kvx {

// PC codes of the special keys (the byte after the 0).
enum ConsoleKeyCode : int {
    kConsoleHome = 71,
    kConsoleUp = 72,
    kConsoleRollDown = 73,
    kConsoleLeft = 75,
    kConsoleRight = 77,
    kConsoleDown = 80,
    kConsoleRollUp = 81,
    kConsoleIns = 82,
    kConsoleDel = 83,
    kConsoleF1 = 59, // f1-f10: 59-68
    kConsoleF2 = 60,
    kConsoleF7 = 65,
    kConsoleF8 = 66,
    kConsoleF9 = 67,
    kConsoleF10 = 68,
};

// The console bytes of one key given as the keyboard reports it (compact character code and
// scan word): "" for no key, one byte for an ordinary key, "\0" + code for a special key.
// A double-byte character gives its two Shift-JIS bytes.
std::string ConsoleKeyBytes(int key, int scan);

} // namespace kvx
