#include "kit/long_field.h"

#include <algorithm>
#include <vector>

#include "kit/form.h"
#include "platform/keys.h"

namespace kvx {
namespace {

std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n =
            SjisIsLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
        chars.emplace_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// Cells, not bytes: a two-byte character of class kSjisOneCell takes one cell, so the layout
// cannot use the byte count.
int Width(const std::string& ch) {
    if (ch.size() == 1) return 1;
    return SjisCharClass(static_cast<uint8_t>(ch[0]), static_cast<uint8_t>(ch[1])) == kSjisOneCell
               ? 1
               : 2;
}

std::string Joined(const std::vector<std::string>& chars) {
    std::string s;
    for (const auto& c : chars)
        s += c;
    return s;
}

// Lays chars out from first; returns the view, sets the cursor's cell (-1 when it does not
// fit) and how many characters are shown.
std::string Layout(const std::vector<std::string>& chars, int first, int cells, int cursor,
                   int& cursor_cell) {
    const int n = static_cast<int>(chars.size());
    auto fit = [&](int room, int& shown) {
        int used = 0;
        shown = 0;
        for (int i = first; i < n && used + Width(chars[static_cast<std::size_t>(i)]) <= room;
             ++i) {
            used += Width(chars[static_cast<std::size_t>(i)]);
            ++shown;
        }
        return used;
    };
    const int lead = first > 0 ? 1 : 0;
    int shown = 0;
    // The first fit assumes nothing follows; if characters remain, the second gives up one more
    // cell for ">". Ten one-cell characters in 8 cells from first 0 fit 8, so 7 are shown and ">"
    // takes cell 7; from first 3, "<" and the last 7 fill the field.
    int used = fit(cells - lead, shown);
    const bool more = first + shown < n;
    if (more) used = fit(cells - lead - 1, shown);
    std::string view = lead ? "<" : "";
    int cell = lead;
    cursor_cell = -1;
    for (int i = first; i < first + shown; ++i) {
        if (i == cursor) cursor_cell = cell;
        view += chars[static_cast<std::size_t>(i)];
        cell += Width(chars[static_cast<std::size_t>(i)]);
    }
    // The cursor after the last character needs a free cell.
    if (cursor == first + shown && cell < cells - (more ? 1 : 0)) cursor_cell = cell;
    // A two-cell character that does not fit can leave a cell free; the blank put there keeps ">"
    // in the last cell.
    view += std::string(static_cast<std::size_t>(cells - lead - used - (more ? 1 : 0)), ' ');
    if (more) view += ">";
    return view;
}

} // namespace

std::string LongFieldView(std::string_view text, int first, int cells, int cursor,
                          int& cursor_cell) {
    return Layout(Characters(text), first, cells, cursor, cursor_cell);
}

namespace {

// A long field's text as typing sees it: its characters, up to max_bytes bytes of them.
class CharsText : public FieldText {
  public:
    CharsText(std::vector<std::string>& chars, std::size_t max_bytes)
        : chars_(chars), max_bytes_(max_bytes) {}
    int LastPos() const override { return static_cast<int>(chars_.size()); }
    bool Put(int pos, uint16_t ch, bool insert) override {
        std::string c(1, static_cast<char>(ch & 0xFF));
        if (ch > 0xFF) c += static_cast<char>(ch >> 8);
        const auto at = static_cast<std::size_t>(pos);
        const bool replace = !insert && at < chars_.size();
        const std::size_t bytes = Joined(chars_).size() - (replace ? chars_[at].size() : 0);
        if (bytes + c.size() > max_bytes_) return false;
        if (replace)
            chars_[at] = c;
        else
            chars_.insert(chars_.begin() + pos, c);
        return true;
    }
    void Erase(int pos) override {
        if (pos < LastPos()) chars_.erase(chars_.begin() + pos);
    }
    void Clear() override { chars_.clear(); }

  private:
    std::vector<std::string>& chars_;
    std::size_t max_bytes_;
};

// The field's keys; in a form (in_form) a key that is no typing step ends the step as the
// form editor's does, handed back in key and scan, and RETURN while typing is such a key.
int EditField(Kit& kit, int col, int row, int cells, std::string& text, std::size_t max_bytes,
              bool in_form, int16_t& key, int16_t& scan) {
    std::vector<std::string> chars = Characters(text);
    CharsText typed(chars, max_bytes);
    Typing t;
    int first = 0;
    const WindowRecord& w = kit.current_window();
    const long at = 160L * (row + w.origin_row) + 2L * (col + w.origin_col);
    auto draw = [&] {
        int cursor_cell = -1;
        if (t.pos < first) first = t.pos;
        std::string view = Layout(chars, first, cells, t.on ? t.pos : -1, cursor_cell);
        while (t.on && cursor_cell < 0 && first < t.pos)
            view = Layout(chars, ++first, cells, t.pos, cursor_cell);
        kit.VramWriteText(at, view, ColourToAttr(t.on ? kEditTypingColour : kEditCurrentColour));
        const bool shown = t.on && cursor_cell >= 0;
        kit.machine().CsrForm(static_cast<uint8_t>(0x0F | (shown ? 0x80 : 0)),
                              kit.insert_mode ? 9 : 0, 0x7A);
        kit.machine().Csrw(static_cast<uint16_t>((at + 2L * (shown ? cursor_cell : 0)) / 2));
    };
    auto finish = [&](int code) {
        t.on = false;
        first = 0;
        draw();
        text = Joined(chars);
        return code;
    };
    draw();
    for (;;) {
        kit.KeyWait(key, scan);
        const FieldKeyPress k = ReadFieldKey(key, scan);
        if (TypingStep(kit, t, typed, k) != StepEnd::kNotTyping) {
            draw();
            continue;
        }
        if (in_form && k.scan != scan::kEsc && (t.on || k.scan != scan::kReturn))
            return finish(kFldOther);
        if (k.scan == scan::kReturn) return finish(kFldReturn);
        if (k.scan == scan::kEsc) return finish(kFldEsc);
        t.on = false;
        draw();
    }
}

} // namespace

int LongFieldEdit(Kit& kit, int col, int row, int cells, std::string& text, std::size_t max_bytes) {
    int16_t key = 0, scan = 0;
    return EditField(kit, col, row, cells, text, max_bytes, false, key, scan);
}

void LongFieldSet(Kit& kit, int n, std::string_view text) {
    StoreView s = kit.StoreAccess();
    const int count = kit.store().field_count;
    const int length = count > 0 ? FieldRecordRead(s, std::clamp(n, 1, count)).length : 0;
    kit.StoreRelease();
    int cell = 0;
    FldSet(kit, n, LongFieldView(text, 0, length, -1, cell));
}

void LongFormEdit(Kit& kit, int16_t& field, int16_t& code, std::span<const LongFormField> longs) {
    kit.StoreAccess();
    const int count = kit.store().field_count;
    kit.StoreRelease();
    int cur = field < 1 ? count : field > count ? 1 : field;
    const auto it = std::find_if(longs.begin(), longs.end(),
                                 [&](const LongFormField& f) { return f.n == cur; });
    int16_t key = 0, scan = 0;
    if (count == 0 || it == longs.end()) {
        FldEdit(kit, kFldEditMode, field, code, key, scan);
        return;
    }
    FieldRecord r;
    {
        StoreView s = kit.StoreAccess();
        r = FieldRecordRead(s, cur);
        kit.StoreRelease();
    }
    // Drawn as the form editor draws its current field and then the others.
    const FieldAttrs current{ColourToAttr(kEditCurrentColour), ColourToAttr(kEditCurrentColour)};
    const FieldAttrs other{ColourToAttr(kEditOtherColour), ColourToAttr(kEditOtherColour)};
    for (int n = 1; n <= count; ++n) {
        StoreView s = kit.StoreAccess();
        FieldRecord rec = FieldRecordRead(s, n);
        const bool marked = rec.redraw != 0;
        rec.redraw = 0;
        FieldRecordWrite(s, n, rec);
        kit.StoreRelease();
        if (n == cur || marked) FieldDraw(kit, n, n == cur ? current : other, 0);
    }
    const std::string before = *it->text;
    code = static_cast<int16_t>(
        EditField(kit, r.col, r.row, r.length, *it->text, kLongFieldBytes, true, key, scan));
    LongFieldSet(kit, cur, *it->text);
    FieldDraw(kit, cur, other, 0);
    kit.SendCursorPositionAndForm();
    if (code == kFldOther) {
        // Only a RETURN typed while typing comes back here.
        code = static_cast<int16_t>(FormStepEnd(kit, cur, count, ReadFieldKey(key, scan), true));
        if (code == kFldOther && *it->text != before) code |= kFldTyped;
    }
    field = static_cast<int16_t>(cur);
}

} // namespace kvx
