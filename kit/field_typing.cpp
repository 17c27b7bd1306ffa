#include "kit/field_typing.h"

#include <algorithm>
#include <array>

#include "platform/cp932.h"
#include "platform/keys.h"

namespace kvx {

FieldKeyPress ReadFieldKey(int16_t key, int16_t scan_word) {
    FieldKeyPress k;
    k.ch = CompactToSjis(key);
    k.scan = static_cast<uint8_t>(scan_word & 0xFF);
    k.shift = (scan_word & scan::kShiftWord) != 0;
    const bool ctrl = (scan_word & scan::kCtrlWord) != 0;
    const bool arrow = k.scan >= scan::kUp && k.scan <= scan::kDown;
    if (k.ch >= 0x1C && k.ch != 0xFFFF)
        k.key = FieldKey::kText;
    else if (k.scan == scan::kF1 || (arrow && k.shift && !ctrl) ||
             (k.scan == scan::kReturn && k.shift))
        k.key = FieldKey::kStart;
    else if (k.scan == scan::kLeft)
        k.key = FieldKey::kLeft;
    else if (k.scan == scan::kRight)
        k.key = FieldKey::kRight;
    else if (k.scan == scan::kIns)
        k.key = FieldKey::kIns;
    else if (k.scan == scan::kBs)
        k.key = FieldKey::kBs;
    else if (k.scan == scan::kDel)
        k.key = FieldKey::kDel;
    return k;
}

namespace {

StepEnd TypeChar(Kit& kit, Typing& t, FieldText& text, const FieldKeyPress& k) {
    if (!t.on) {
        text.Clear();
        t = Typing{true, 0, false};
    }
    if (t.full || !text.Put(t.pos, k.ch, kit.insert_mode != 0)) {
        kit.machine().graphics().Beep();
        return StepEnd::kRefused;
    }
    if (++t.pos > text.LastPos()) {
        t.pos = text.LastPos();
        t.full = true;
    }
    return StepEnd::kTyped;
}

StepEnd Start(Kit&, Typing& t, FieldText&, const FieldKeyPress&) {
    t = Typing{true, 0, false};
    return StepEnd::kMoved;
}

StepEnd Left(Kit&, Typing& t, FieldText&, const FieldKeyPress&) {
    t.pos = std::max(0, t.pos - 1);
    return StepEnd::kMoved;
}

StepEnd Right(Kit&, Typing& t, FieldText& text, const FieldKeyPress&) {
    t.pos = std::min(text.LastPos(), t.pos + 1);
    return StepEnd::kMoved;
}

StepEnd Insert(Kit& kit, Typing&, FieldText&, const FieldKeyPress&) {
    kit.insert_mode = kit.insert_mode ? 0 : 1;
    return StepEnd::kMoved;
}

StepEnd Backspace(Kit&, Typing& t, FieldText& text, const FieldKeyPress&) {
    if (t.pos > 0) text.Erase(--t.pos);
    return StepEnd::kMoved;
}

StepEnd Delete(Kit&, Typing& t, FieldText& text, const FieldKeyPress&) {
    text.Erase(t.pos);
    return StepEnd::kMoved;
}

using Handler = StepEnd (*)(Kit&, Typing&, FieldText&, const FieldKeyPress&);
// By FieldKey; the editing keys only count while typing.
struct KeyHandler {
    Handler handle;
    bool any_time;
};
constexpr std::array<KeyHandler, 7> kHandlers = {{
    {TypeChar, true},
    {Start, true},
    {Left, false},
    {Right, false},
    {Insert, false},
    {Backspace, false},
    {Delete, false},
}};

} // namespace

bool TypingTakes(const Typing& t, const FieldKeyPress& k) {
    if (k.key == FieldKey::kOther) return false;
    return t.on || kHandlers[static_cast<std::size_t>(k.key)].any_time;
}

StepEnd TypingStep(Kit& kit, Typing& t, FieldText& text, const FieldKeyPress& k) {
    if (!TypingTakes(t, k)) return StepEnd::kNotTyping;
    if (k.key != FieldKey::kText) t.full = false;
    const StepEnd end = kHandlers[static_cast<std::size_t>(k.key)].handle(kit, t, text, k);
    t.pos = std::clamp(t.pos, 0, std::max(0, text.LastPos()));
    return end;
}

} // namespace kvx
