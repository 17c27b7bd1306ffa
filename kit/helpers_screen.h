// Screen helpers shared by the programs: printing at a position, a pop-up window next to
// the cursor, and a message window that waits for a key.
#pragma once

#include <string_view>

#include <cstdint>

#include "kit/kit.h"

namespace kvx {

// WinLocate(col, row), then WinPrint(text); col and row relative to the current window.
void PrintAt(Kit& kit, int col, int row, std::string_view text);

// Opens a window of width + 1 columns and height + 1 rows one cell right of and below the
// cursor, moved left or up so that it ends by column 79 and row 24; flags and frame go to
// WinOpen unchanged.
void PopupAtCursor(Kit& kit, int width, int height, int flags, int frame);

// In the window just opened: the question in colour 38 on its first row, "はい" and "いいえ"
// below it in answer_colour, picked until RETURN; closes the window. -1 for yes, 0 for no.
int16_t PickYesNo(Kit& kit, std::string_view question, int answer_colour);

// A message window beside the cursor that waits for one key, then closes.
void PressAnyKey(Kit& kit, std::string_view message);
// The same with a window of width + 1 columns whatever the message's length.
void PressAnyKeyWidth(Kit& kit, std::string_view message, int width);

} // namespace kvx
