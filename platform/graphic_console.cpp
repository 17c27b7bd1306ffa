#include "platform/graphic_console.h"

namespace kvx {

void ConsolePrintAt(Machine& m, int row, int col, std::string_view text) {
    // ConsoleLocate takes the column first and counts from 0, so row 1, column 1 becomes (0, 0).
    m.ConsoleLocate(col - 1, row - 1);
    m.ConsoleWrite(text);
}

} // namespace kvx
