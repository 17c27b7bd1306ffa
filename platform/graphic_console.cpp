#include "platform/graphic_console.h"

#include "platform/cp932.h"
#include "platform/keys.h"

namespace kvx {

std::string ConsoleKeyBytes(int key, int scan) {
    if (key == 0) return {};
    if (std::string two = ConsoleSpecialBytes(static_cast<uint8_t>(scan & 0xFF)); !two.empty())
        return two;
    if (key == -1) return std::string(1, static_cast<char>(0xFF));
    if (key >= 1 && key <= 255) return std::string(1, static_cast<char>(key));
    if (key >= 0x100 && key <= 0x2D0F) {
        const uint16_t pair = CompactToSjis(static_cast<int16_t>(key));
        return {static_cast<char>(pair & 0xFF), static_cast<char>(pair >> 8)};
    }
    return {};
}

void ConsolePrintAt(Machine& m, int row, int col, std::string_view text) {
    m.ConsoleLocate(col - 1, row - 1);
    m.ConsoleWrite(text);
}

} // namespace kvx
