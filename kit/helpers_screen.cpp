#include "kit/helpers_screen.h"

#include <string>

#include "kit/colours.h"
#include "kit/form.h"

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
    // With width 20 and x at 70 the window would end at 90, so x becomes 59. A width above 79
    // gives a negative x, passed on to WinOpen as it is.
    if (x + width > 79) x = 79 - width;
    if (y + height > 24) y = 24 - height;
    kit.WinOpen(x, y, x + width, y + height, flags, frame);
}

void PressAnyKey(Kit& kit, std::string_view message) {
    PressAnyKeyWidth(kit, message, static_cast<int>(message.size()) + 2);
}

void PressAnyKeyWidth(Kit& kit, std::string_view message, int width) {
    PopupAtCursor(kit, width, 2, kWinSave | kWinClear, 0);
    kit.WinColor(colour::kReverse | colour::kYellow);
    kit.WinCls();
    kit.WinPrint(std::string(message) + "\r");
    kit.WinColor(colour::kBlink | colour::kReverse | colour::kYellow);
    kit.WinPrint("何かキ－を押して下さい");
    int16_t key, scan;
    kit.KeyWait(key, scan);
    kit.WinClose();
}

int16_t PickYesNo(Kit& kit, std::string_view question, int answer_colour) {
    kit.WinColor(colour::kReverse | colour::kYellow);
    PrintAt(kit, 0, 0, question);
    FldClear(kit);
    FldDefine(kit, 0, 1, 6);
    FldDefine(kit, 6, 1, 6);
    kit.WinColor(answer_colour);
    FldSet(kit, 1, "はい  ");
    FldSet(kit, 2, "いいえ");
    int16_t field = 1, code = 0, key = 0, scan = 0;
    do {
        FldEdit(kit, kFldPick, field, code, key, scan);
    } while (code != kFldReturn);
    kit.WinClose();
    return field == 1 ? -1 : 0;
}

} // namespace kvx
