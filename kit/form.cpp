#include "kit/form.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "kit/colours.h"
#include "kit/field_typing.h"
#include "kit/form_text.h"
#include "platform/keys.h"

namespace kvx {
namespace {

// Fields are numbered from 1: field 1 lies at offset 0 and field 3 at 16. Passing 0 would wrap to
// a huge offset, so callers limit n first.
uint32_t RecordAt(int n) {
    return static_cast<uint32_t>((n - 1) * kFieldRecordBytes);
}

// Needs count of at least 1; with no fields it can return 0 or 1, neither of which is a field.
// FldSet and FldGet test the count before they call it.
int LimitField(int n, int count) {
    return n < 1 ? 1 : (n > count ? count : n);
}

std::vector<uint8_t> FieldBytes(const StoreView& s, const FieldRecord& r) {
    std::string b = s.GetBytes(r.offset, r.length);
    return {b.begin(), b.end()};
}

// b must keep the field's length: texts are packed without gaps, so extra bytes would land in the
// next field.
void PutFieldBytes(StoreView& s, const FieldRecord& r, const std::vector<uint8_t>& b) {
    s.SetBytes(r.offset, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

struct ModeAttrs {
    FieldAttrs other;
    FieldAttrs current;
};

ModeAttrs AttrsFor(int mode) {
    auto pair = [](int text, int first) {
        return FieldAttrs{ColourToAttr(text), ColourToAttr(first)};
    };
    switch (mode & 3) {
    case kFldEditMode:
        return {pair(kEditOtherColour, kEditOtherColour),
                pair(kEditCurrentColour, kEditCurrentColour)};
    case kFldMenu:
        return {pair(7, 6), pair(38, 39)};
    default:
        return {pair(7, 7), pair(38, 38)};
    }
}

// Gives a byte offset into text memory, at 2 bytes a cell and 80 cells a row. Field row 3, column
// 10 in a window with origin row 2, column 5 gives 160 * 5 + 2 * 15 = 830.
long FieldCell(const Kit& kit, const FieldRecord& r) {
    const WindowRecord& w = kit.current_window();
    return 160L * (r.row + w.origin_row) + 2L * (r.col + w.origin_col);
}

} // namespace

FieldRecord FieldRecordRead(const StoreView& s, int n) {
    uint32_t at = RecordAt(n);
    FieldRecord r;
    r.col = s.Get8(at);
    r.row = s.Get8(at + 1);
    r.length = s.Get8(at + 2);
    r.redraw = s.Get8(at + 3);
    r.offset = s.Get16(at + 6);
    return r;
}

// The length is stored twice, as a byte at 2 and as a word at 4; FieldRecordRead uses the byte
// only.
void FieldRecordWrite(StoreView& s, int n, const FieldRecord& r) {
    uint32_t at = RecordAt(n);
    s.Set8(at, r.col);
    s.Set8(at + 1, r.row);
    s.Set8(at + 2, r.length);
    s.Set8(at + 3, r.redraw);
    s.Set16(at + 4, r.length);
    s.Set16(at + 6, r.offset);
}

// Old texts stay in the store; FldDefine blanks each text area as it hands it out again.
void FldClear(Kit& kit) {
    kit.StoreAccess();
    kit.store().field_count = 0;
    kit.store().next_text_offset = kit.store().field_text_start;
    kit.StoreRelease();
}

void FldDefine(Kit& kit, int col, int row, int length) {
    StoreView s = kit.StoreAccess();
    StoreState& st = kit.store();
    FieldRecord r;
    r.col = static_cast<uint8_t>(col);
    r.row = static_cast<uint8_t>(row);
    // Column, row and length are each cut to one byte, so they must lie in 0 to 255; a length of
    // 256 would be stored as 0.
    r.length = static_cast<uint8_t>(length);
    r.redraw = 1;
    r.offset = st.next_text_offset;
    // The sum is taken in 32 bits so that it cannot wrap past 65535 and pass the test. A text may
    // end exactly where the window stack starts.
    if (st.field_count < kMaxFields &&
        static_cast<uint32_t>(r.offset) + r.length <= st.window_stack_start) {
        ++st.field_count;
        FieldRecordWrite(s, st.field_count, r);
        s.Fill(r.offset, r.length, ' ');
        st.next_text_offset = static_cast<uint16_t>(r.offset + r.length);
    }
    kit.StoreRelease();
}

void FldSet(Kit& kit, int n, std::string_view text) {
    StoreView s = kit.StoreAccess();
    int count = kit.store().field_count;
    if (count > 0) {
        n = LimitField(n, count);
        FieldRecord r = FieldRecordRead(s, n);
        // The mark makes the next FldEdit repaint this field; nothing is drawn here.
        r.redraw = 1;
        FieldRecordWrite(s, n, r);
        // Starting from blanks clears what a longer earlier text left behind. Text beyond the
        // field's length is dropped.
        std::string bytes(r.length, ' ');
        std::copy_n(text.begin(), std::min<std::size_t>(text.size(), r.length), bytes.begin());
        s.SetBytes(r.offset, bytes);
    }
    kit.StoreRelease();
}

void KpanSpace(int n, std::string& text) {
    text.assign(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

void FldGet(Kit& kit, int n, std::string& text) {
    StoreView s = kit.StoreAccess();
    int count = kit.store().field_count;
    if (count == 0) {
        text.clear();
    } else {
        FieldRecord r = FieldRecordRead(s, LimitField(n, count));
        // Sizes the string to the field before the memcpy below writes into it.
        KpanSpace(r.length, text);
        std::string b = s.GetBytes(r.offset, r.length);
        std::memcpy(text.data(), b.data(), b.size());
    }
    kit.StoreRelease();
}

// n is used as it stands, so it must be an existing field. For the cell at byte 830, byte_pos 3
// gives 834, which is sent as cell number 417; byte_pos 0 leaves bit 0x80 of the first form byte
// clear.
void FieldCursor(Kit& kit, int n, int byte_pos) {
    StoreView s = kit.StoreAccess();
    FieldRecord r = FieldRecordRead(s, n);
    kit.StoreRelease();
    long cell = FieldCell(kit, r) + 2L * (byte_pos > 0 ? byte_pos - 1 : 0);
    uint8_t b0 = static_cast<uint8_t>(0x0F | (byte_pos > 0 ? 0x80 : 0));
    uint8_t b1 = kit.insert_mode ? 9 : 0;
    kit.machine().CsrForm(b0, b1, 0x7A);
    kit.machine().Csrw(static_cast<uint16_t>(cell < 0 ? 0 : cell / 2));
}

void FieldDraw(Kit& kit, int n, FieldAttrs attrs, int typing_pos) {
    StoreView s = kit.StoreAccess();
    FieldRecord r = FieldRecordRead(s, n);
    std::string text = s.GetBytes(r.offset, r.length);
    kit.StoreRelease();
    long cell = FieldCell(kit, r);
    // With bit 0x08 set, the cells on both sides of the field are overwritten with blanks, the
    // right one with that bit cleared. Such fields need a free column on each side.
    if (attrs.text & 0x08) {
        kit.VramWriteChar(cell - 2, ' ', attrs.text);
        kit.VramWriteChar(cell + 2L * r.length, ' ', static_cast<uint8_t>(attrs.text & ~0x08));
    }
    kit.VramWriteText(cell, text, attrs.text);
    // A field of no cells has no first cell to mark.
    if (r.length > 0) kit.machine().text().SetAttr(cell, attrs.first);
    // Typing counts characters but the cursor counts bytes: after one two-byte character, position
    // 2 is byte 3.
    int byte_pos = 0;
    if (typing_pos > 0) {
        std::vector<uint8_t> b(text.begin(), text.end());
        byte_pos = TextCharOffset(b, typing_pos);
    }
    FieldCursor(kit, n, byte_pos);
}

int FieldNearest(Kit& kit, int current, int direction) {
    StoreView s = kit.StoreAccess();
    int count = kit.store().field_count;
    if (current < 1 || current > count) {
        kit.StoreRelease();
        return current;
    }
    FieldRecord c = FieldRecordRead(s, current);
    int best = current;
    long best_distance = -1;
    // Going from the last field down with a strict comparison lets the higher-numbered field win a
    // tie.
    for (int n = count; n >= 1; --n) {
        FieldRecord r = FieldRecordRead(s, n);
        int dr = c.row - r.row;
        int dc = c.col - r.col;
        long d;
        switch (direction) {
        case 0:
            if (dr <= 0) continue;
            // Columns differ by at most 255, so the factor 256 makes the nearer row win whatever
            // the columns. One row up and 40 columns aside scores 296, against 512 for two rows
            // straight up. Left and right look only at the same row.
            d = dr * 256L + std::abs(dc);
            break;
        case 3:
            if (dr >= 0) continue;
            d = -dr * 256L + std::abs(dc);
            break;
        case 1:
            if (dr != 0 || dc <= 0) continue;
            d = dc;
            break;
        case 2:
            if (dr != 0 || dc >= 0) continue;
            d = -dc;
            break;
        default:
            continue;
        }
        if (best_distance < 0 || d < best_distance) {
            best = n;
            best_distance = d;
        }
    }
    kit.StoreRelease();
    return best;
}

// Only the key is folded to upper case ("a", 0x61, becomes 0x41), not the field's text, so a menu
// text must begin with the capital. When several fields share a letter, the highest-numbered one
// is found.
int FieldHotLetter(Kit& kit, int current, uint16_t key_pair, bool& found) {
    found = false;
    if (key_pair > 0xFF) return current;
    uint8_t b = static_cast<uint8_t>(key_pair);
    if (b >= 0x61) b = static_cast<uint8_t>(b - 0x20);
    StoreView s = kit.StoreAccess();
    int result = current;
    for (int n = kit.store().field_count; n >= 1; --n) {
        FieldRecord r = FieldRecordRead(s, n);
        if (r.length > 0 && s.Get8(r.offset) == b) {
            result = n;
            found = true;
            break;
        }
    }
    kit.StoreRelease();
    return result;
}

namespace {

// A form field's slot as typing sees it: its bytes, blank-padded, one position a character.
class SlotText : public FieldText {
  public:
    explicit SlotText(std::vector<uint8_t>& bytes) : b_(bytes) {}
    int LastPos() const override { return std::max(0, TextCharCount(b_) - 1); }
    bool Put(int pos, uint16_t ch, bool insert) override {
        const int at = TextCharOffset(b_, pos + 1);
        const std::size_t room = at == 0 ? 0 : b_.size() - static_cast<std::size_t>(at - 1);
        if (room < (SjisIsLead(static_cast<uint8_t>(ch & 0xFF)) ? 2u : 1u)) return false;
        TextEditChar(b_, pos + 1, insert ? TextEditOp::kInsert : TextEditOp::kReplace, ch);
        return true;
    }
    void Erase(int pos) override { TextEditChar(b_, pos + 1, TextEditOp::kDelete, 0); }
    void Clear() override { std::fill(b_.begin(), b_.end(), uint8_t{' '}); }

  private:
    std::vector<uint8_t>& b_;
};

// Draws the current field and every other field marked for redrawing.
void DrawFields(Kit& kit, int count, int cur, const ModeAttrs& attrs) {
    for (int n = 1; n <= count; ++n) {
        StoreView s = kit.StoreAccess();
        FieldRecord r = FieldRecordRead(s, n);
        bool marked = r.redraw != 0;
        if (marked) {
            r.redraw = 0;
            FieldRecordWrite(s, n, r);
        }
        kit.StoreRelease();
        if (n == cur)
            FieldDraw(kit, n, attrs.current, 0);
        else if (marked)
            FieldDraw(kit, n, attrs.other, 0);
    }
}

// One typing step on field cur's slot, then the slot shown with the typing cursor.
StepEnd TypeIntoSlot(Kit& kit, int cur, Typing& t, const FieldKeyPress& k) {
    StoreView s = kit.StoreAccess();
    const FieldRecord r = FieldRecordRead(s, cur);
    std::vector<uint8_t> b = FieldBytes(s, r);
    SlotText text(b);
    const StepEnd end = TypingStep(kit, t, text, k);
    PutFieldBytes(s, r, b);
    kit.StoreRelease();
    const FieldAttrs typing{ColourToAttr(kEditTypingColour), ColourToAttr(kEditTypingColour)};
    FieldDraw(kit, cur, typing, t.pos + 1);
    return end;
}

} // namespace

int FormStepEnd(Kit& kit, int& cur, int count, const FieldKeyPress& k, bool typing) {
    const bool arrow = k.scan >= scan::kUp && k.scan <= scan::kDown;
    // RETURN while typing goes on to the next field, but on the last one ends the form.
    const bool as_tab = typing && k.scan == scan::kReturn && cur != count;
    if (arrow)
        cur = FieldNearest(kit, cur, k.scan - scan::kUp);
    else if (k.scan == scan::kTab || as_tab)
        cur += (k.shift && !as_tab) ? -1 : 1;
    else if (k.scan == scan::kReturn)
        return kFldReturn;
    else if (k.scan == scan::kEsc)
        return kFldEsc;
    return kFldOther;
}

void FldEdit(Kit& kit, int mode, int16_t& field, int16_t& code, int16_t& key, int16_t& scan) {
    const WindowRecord& w = kit.current_window();
    kit.WinOpen(0, 0, w.last_col, w.last_row, kWinRelative, 0);

    kit.StoreAccess();
    const int count = kit.store().field_count;
    kit.StoreRelease();
    int cur = field;
    if (count == 0)
        cur = 0;
    else if (cur < 1)
        cur = count;
    else if (cur > count)
        cur = 1;
    int exit = kFldOther;
    const ModeAttrs attrs = AttrsFor(mode);
    DrawFields(kit, count, cur, attrs);

    Typing typing;
    int last_current = cur;
    for (;;) {
        kit.KeyWait(key, scan);
        last_current = cur;
        const FieldKeyPress k = ReadFieldKey(key, scan);
        if (count == 0) {
            exit = k.scan == scan::kEsc ? kFldEsc : kFldOther;
            break;
        }
        const bool text_key = k.key == FieldKey::kText || k.key == FieldKey::kStart;
        if (text_key && (mode & kFldMenu) && !(mode & kFldEditMode)) {
            bool found = false;
            const int hit = FieldHotLetter(kit, cur, k.ch, found);
            if (found) {
                cur = hit;
                exit = kFldReturn;
            }
            break;
        }
        if (text_key && !(mode & kFldEditMode)) break;
        if ((mode & kFldEditMode) && TypingTakes(typing, k)) {
            if (TypeIntoSlot(kit, cur, typing, k) == StepEnd::kTyped) exit |= kFldTyped;
            continue;
        }
        if (const int end = FormStepEnd(kit, cur, count, k, typing.on); end != kFldOther)
            exit = end;
        break;
    }

    if (count > 0) {
        FieldDraw(kit, last_current, attrs.other, 0); // also hides the cursor
    }
    kit.SendCursorPositionAndForm();
    field = static_cast<int16_t>(cur);
    code = static_cast<int16_t>(exit);
    kit.WinClose();
}

// Bit pattern 1 is the smallest positive subnormal single, not zero, so it must be recognised by
// its bits, as FldPutSng does.
float BlankSentinel() {
    return std::bit_cast<float>(uint32_t{1});
}

double ReadFieldNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A number starts with a digit, or a point and a digit: from_chars alone would also
    // take "inf", "nan" and a second sign.
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (!digit(i) && !(i < text.size() && text[i] == '.' && digit(i + 1))) return 0;
    double v = 0;
    const char* b = text.data() + i;
    auto res = std::from_chars(b, text.data() + text.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the 8-byte range: too large reads as infinity, so that the field refuses
        // it; too small is the nearest real, 0.
        const std::string_view read(b, static_cast<std::size_t>(res.ptr - b));
        const std::size_t e = read.find_first_of("Ee");
        const bool large =
            e == std::string_view::npos || e + 1 >= read.size() || read[e + 1] != '-';
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc()) {
        return 0;
    }
    return negative ? -v : v;
}

// No blank is put before a positive number, unlike in FldPutSng. FldSet cuts on the right, so the
// field must be wide enough: 12345 in 4 columns would be kept as 1234.
void FldPutInt(Kit& kit, int n, int value) {
    FldSet(kit, n, std::to_string(value));
}

void FldGetInt(Kit& kit, int n, int16_t& value) {
    std::string text;
    FldGet(kit, n, text);
    // A blank field reads as 0 here, so the caller cannot tell it from a typed 0.
    value = RoundHalfEven(ReadFieldNumber(text));
}

void FldPutSng(Kit& kit, int n, float value) {
    if (std::bit_cast<uint32_t>(value) == 1u) {
        FldSet(kit, n, "");
        return;
    }
    char buf[32];
    // Seven significant digits: 0.1 is written as "0.1" and 12345678 as "1.234568e+07".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string text(buf, res.ptr);
    // The blank stands where a minus would be, so 12.5 becomes " 12.5" and takes one more column.
    if (value >= 0) text = " " + text;
    FldSet(kit, n, text);
}

void FldGetSng(Kit& kit, int n, float& value) {
    std::string text;
    FldGet(kit, n, text);
    std::size_t end = text.find_last_not_of(' ');
    // Only an all-blank field gives the sentinel, which FldPutSng turns back into a blank field;
    // text without a number gives 0.
    if (end == std::string::npos) {
        value = BlankSentinel();
        return;
    }
    value = static_cast<float>(ReadFieldNumber(text));
}

} // namespace kvx
