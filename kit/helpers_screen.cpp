#include "kit/helpers_screen.h"

#include <string>

namespace kvx {

void PrintAt(Kit& kit, int col, int row, std::string_view text) {
    kit.WinLocate(col, row);
    kit.WinPrint(text);
}

void PopupAtCursor(Kit& kit, int width, int height, int flags, int frame) {
    int16_t c, r, colour, x0, y0, x1, y1;
    kit.WinGetCursor(c, r, colour);
    kit.WinGetRect(x0, y0, x1, y1);
    int x = x0 + c + 1;
    int y = y0 + r + 1;
    if (x + width > 79) x = 79 - width;
    if (y + height > 24) y = 24 - height;
    kit.WinOpen(x, y, x + width, y + height, flags, frame);
}

void PressAnyKey(Kit& kit, std::string_view message) {
    PressAnyKeyWidth(kit, message, static_cast<int>(message.size()) + 2);
}

void PressAnyKeyWidth(Kit& kit, std::string_view message, int width) {
    PopupAtCursor(kit, width, 2, kWinSave | kWinClear, 0);
    kit.WinColor(38);
    kit.WinCls();
    kit.WinPrint(std::string(message) + "\r");
    kit.WinColor(54);
    kit.WinPrint("何かキ－を押して下さい");
    int16_t key, scan;
    kit.KeyWait(key, scan);
    kit.WinClose();
}

} // namespace kvx
