// Form fields and the form editor. A form is a set of fixed-length text slots at positions
// of the current window, kept in the save store: the field table (128 records of 8 bytes
// from store offset 0) and the field texts (packed from offset 1024). FldEdit highlights
// the current field, waits for keys and returns as soon as the caller must decide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/colours.h"
#include "kit/field_typing.h"
#include "kit/kit.h"

namespace kvx {

inline constexpr int kMaxFields = 128;
inline constexpr int kFieldRecordBytes = 8;

// FldEdit modes (bits): edit, menu; 0 pick; both bits edit in the pick attributes.
inline constexpr int kFldPick = 0;
inline constexpr int kFldEditMode = 1;
inline constexpr int kFldMenu = 2;

// FldEdit exit codes.
inline constexpr int kFldOther = 0;  // + kFldTyped when a character was typed
inline constexpr int kFldReturn = 1; // RETURN, or a menu letter
inline constexpr int kFldEsc = 2;
inline constexpr int kFldTyped = 256;

// One field record as it lies in the field table.
struct FieldRecord {
    uint8_t col = 0;
    uint8_t row = 0;
    uint8_t length = 0;
    uint8_t redraw = 0;
    uint16_t offset = 0; // of the text in the save store
};
FieldRecord FieldRecordRead(const StoreView& s, int n);
void FieldRecordWrite(StoreView& s, int n, const FieldRecord& r);

void FldClear(Kit& kit);
// Appends a field of length blanks. A field beyond the 128 records or a text beyond the
// field text area (up to the window stack) is refused: nothing is defined.
void FldDefine(Kit& kit, int col, int row, int length);
// n below 1 means field 1, above the count the last field; with no fields nothing happens.
void FldSet(Kit& kit, int n, std::string_view text);
// The field's whole text (trailing blanks included); empty with no fields.
void FldGet(Kit& kit, int n, std::string& text);
void FldEdit(Kit& kit, int mode, int16_t& field, int16_t& code, int16_t& key, int16_t& scan);

// A key that ends a form step: arrows move to the nearest field that way, TAB (SHIFT + TAB)
// to the next (previous) one, RETURN while typing to the next one; RETURN otherwise, or on
// the last field, ends the form (kFldReturn), ESC too (kFldEsc); else kFldOther.
int FormStepEnd(Kit& kit, int& cur, int count, const FieldKeyPress& k, bool typing);

// The form editor's field colours in edit mode, which the long fields draw with too: the
// current field, every other field, and the field being typed into.
inline constexpr int kEditCurrentColour = colour::kReverse | colour::kCyan;
inline constexpr int kEditOtherColour = colour::kUnderline | colour::kCyan;
inline constexpr int kEditTypingColour = colour::kUnderline | colour::kGreen;

// Attributes a field is drawn with: the text's and its first cell's.
struct FieldAttrs {
    uint8_t text = 0;
    uint8_t first = 0;
};
// Draws field n; typing_pos is the typed character (1-based) or 0 for none.
void FieldDraw(Kit& kit, int n, FieldAttrs attrs, int typing_pos);
// Shows the hardware cursor on byte offset byte_pos (1-based) of field n, or hides it (0).
void FieldCursor(Kit& kit, int n, int byte_pos);
// The nearest field from current in direction 0 up, 1 left, 2 right, 3 down; current when
// there is none.
int FieldNearest(Kit& kit, int current, int direction);
// The field whose first byte is the key (a single byte; a-z as A-Z), found set; else
// current with found clear.
int FieldHotLetter(Kit& kit, int current, uint16_t key_pair, bool& found);

// The number a field's text holds: a decimal number (optional sign, digits with or without
// a point, optional exponent) after leading blanks, characters after it ignored; 0 when
// the text holds none; infinity for a number beyond the 8-byte range, so that the field
// refuses it.
double ReadFieldNumber(std::string_view text);

// Companion routines on fields (numbers as the old runtime wrote and read them).
void KpanSpace(int n, std::string& text);
void FldPutInt(Kit& kit, int n, int value);
void FldGetInt(Kit& kit, int n, int16_t& value);
void FldPutSng(Kit& kit, int n, float value);
void FldGetSng(Kit& kit, int n, float& value);
// The blank sentinel of a single field: the real whose bytes are those of the integer 1.
float BlankSentinel();

} // namespace kvx
