// Typing into a field, shared by the form editor (FldEdit) and the long fields: the keys of a
// typing step, one handler per key, over the text of either kind of field.
#pragma once

#include <cstdint>

#include "kit/kit.h"

namespace kvx {

// The keys a typing step knows; kOther ends the step (the caller's key).
enum class FieldKey { kText, kStart, kLeft, kRight, kIns, kBs, kDel, kOther };

struct FieldKeyPress {
    FieldKey key = FieldKey::kOther;
    uint16_t ch = 0;  // a text key's Shift-JIS character (second byte high)
    uint8_t scan = 0; // the scan code (low byte of the scan word)
    bool shift = false;
};

// What a key from KeyWait is to a field: a character (1Ch and up), a key that starts typing
// on the text as it is (F1, SHIFT + an arrow, SHIFT + RETURN), an editing key, or other.
FieldKeyPress ReadFieldKey(int16_t key, int16_t scan);

// The text being typed into, by character position (0 = the first character).
class FieldText {
  public:
    virtual ~FieldText() = default;
    // The last position the cursor may stand on.
    virtual int LastPos() const = 0;
    // Types ch at pos (inserting or replacing); false when it does not fit and nothing changed.
    virtual bool Put(int pos, uint16_t ch, bool insert) = 0;
    virtual void Erase(int pos) = 0;
    // The first character typed replaces the text.
    virtual void Clear() = 0;
};

struct Typing {
    bool on = false; // typing into the field (else the field is only current)
    int pos = 0;
    // The last character typed took the field's last cell: the next one has no room.
    bool full = false;
};

enum class StepEnd { kNotTyping, kMoved, kTyped, kRefused };

// Whether k is a typing step's key: text and start keys always, editing keys while typing.
bool TypingTakes(const Typing& t, const FieldKeyPress& k);

// One key of a typing step (kNotTyping: the key is the caller's). A character that does not
// fit is refused with a beep, never written over the last one.
StepEnd TypingStep(Kit& kit, Typing& t, FieldText& text, const FieldKeyPress& k);

} // namespace kvx
