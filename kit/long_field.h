// A one-line text field that holds more than its cells show (host paths up to 4096 bytes):
// the text scrolls inside the field as the cursor moves, and a "<" in the first cell or a
// ">" in the last shows that the text goes on beyond it. The keys are the form editor's in
// edit mode: the first character typed replaces the text; F1, SHIFT + an arrow or SHIFT +
// RETURN edit it as it is; while editing LEFT and RIGHT move, INS switches insert and
// replace, BS and DEL delete; RETURN ends. ESC ends too and keeps what was typed before it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kvx {

inline constexpr std::size_t kLongFieldBytes = 4096;

// Edits text (Shift-JIS) in cells cells at column col, row row of the current window;
// a character that would take the text beyond max_bytes is not taken. Returns kFldReturn
// or kFldEsc (kit/form.h).
int LongFieldEdit(Kit& kit, int col, int row, int cells, std::string& text,
                  std::size_t max_bytes = kLongFieldBytes);

// A form field (n, defined with FldDefine) whose text (Shift-JIS) is held in text.
struct LongFormField {
    int n = 0;
    std::string* text = nullptr;
};
// Puts what field n shows of text (its start, ">" when cut) into its slot.
void LongFieldSet(Kit& kit, int n, std::string_view text);
// One step of the form editor in edit mode (FldEdit) on a form whose fields in longs hold
// texts of up to kLongFieldBytes. On such a field the text is edited with LongFieldEdit's
// keys, the step ends on the keys that end a FldEdit step and moves to the same field
// (RETURN while typing goes on to the next one), and the slot then shows the text's start.
// field and code as FldEdit hands them back.
void LongFormEdit(Kit& kit, int16_t& field, int16_t& code, std::span<const LongFormField> longs);

// What the field shows of text (Shift-JIS) from its character first on, in cells cells:
// "<" first when characters stand before it, ">" last when characters follow. cursor is a
// character index (0 .. characters); cursor_cell receives its cell, -1 when not shown.
std::string LongFieldView(std::string_view text, int first, int cells, int cursor,
                          int& cursor_cell);

} // namespace kvx
