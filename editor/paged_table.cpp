#include "editor/paged_table.h"

#include <algorithm>
#include <cmath>

#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/format_field.h"
#include "platform/key_script.h"

namespace kvx::editor {
namespace {

constexpr int kTitleColour = colour::kYellow;
constexpr int kTextColour = colour::kWhite;

struct Page {
    int first = 1;
    int last = 0;
    std::vector<std::string> shown; // each field's text, to tell an edited field
};

double Value(const ValueRef& ref) {
    return ref.integer ? static_cast<double>(*ref.integer) : static_cast<double>(*ref.real);
}

// Stores a field's text unless it is the one shown; a number that does not fit the slot
// (beyond a 16-bit integer or a 4-byte real) is refused: the slot keeps its value.
void Store(const NumberField& f, const ValueRef& ref, std::string_view text,
           std::string_view shown) {
    const double v = f.Stored(text, shown, ReadFieldNumber(text), Value(ref));
    if (ref.integer)
        *ref.integer = static_cast<int>(v);
    else
        *ref.real = static_cast<float>(v);
}

Page ShowPage(Kit& kit, const TableDescription& t, int rows, int p) {
    kit.WinCls();
    kit.WinColor(kTitleColour);
    PrintAt(kit, 0, 0, t.title);
    for (const HeadingText& h : t.headings) {
        kit.WinColor(h.colour);
        PrintAt(kit, h.col, h.row, h.text);
    }
    kit.WinColor(kTextColour);

    Page page;
    page.first = kRowsPerPage * p - (kRowsPerPage - 1);
    page.last = std::min(kRowsPerPage * p, rows);
    FldClear(kit);
    for (int i = page.first; i <= page.last; ++i)
        for (const TableColumn& c : t.columns)
            FldDefine(kit, c.col, i - page.first + t.first_data_row, c.field.width());

    int field = 0;
    for (int i = page.first; i <= page.last; ++i) {
        const float index = static_cast<float>(i);
        PrintAt(kit, t.row_number_col, i - page.first + t.first_data_row,
                FormatField(index, t.row_number_picture));
        if (t.item_number_column) {
            int& number = *t.columns.front().value(i).integer;
            if (number == 0) number = i;
        }
        for (const TableColumn& c : t.columns) {
            std::string s = c.field.Text(Value(c.value(i)));
            FldSet(kit, ++field, s);
            page.shown.push_back(std::move(s));
        }
    }
    return page;
}

void StorePage(Kit& kit, const TableDescription& t, const Page& page) {
    int field = 0;
    std::string text;
    for (int i = page.first; i <= page.last; ++i) {
        for (const TableColumn& c : t.columns) {
            const std::string& shown = page.shown[static_cast<std::size_t>(field)];
            FldGet(kit, ++field, text);
            Store(c.field, c.value(i), text, shown);
        }
    }
}

} // namespace

TableColumn IntColumn(int col, int width, std::string_view picture,
                      std::function<int&(int item)> slot, int zero_padded_digits) {
    return {col, NumberField(picture, width, FieldSlot::kInteger, zero_padded_digits),
            [slot](int i) {
                return ValueRef{&slot(i), nullptr};
            }};
}

TableColumn RealColumn(int col, int width, std::string_view picture,
                       std::function<float&(int item)> slot, int zero_padded_digits) {
    return {col, NumberField(picture, width, FieldSlot::kReal, zero_padded_digits), [slot](int i) {
                return ValueRef{nullptr, &slot(i)};
            }};
}

int PageCount(int rows) {
    return static_cast<int>(std::trunc((rows - 1) / static_cast<double>(kRowsPerPage))) + 1;
}

void PagedTable(Kit& kit, const TableDescription& t) {
    PopupAtCursor(kit, t.window_width, kTableHeight, kTableFlags, colour::kPopupFrame);
    const int rows = std::clamp(t.row_count, 0, std::max(t.capacity, 0));
    const int pages = PageCount(rows);
    int p = 1;
    for (;;) {
        Page page = ShowPage(kit, t, rows, p);
        int16_t field = 1, code = 0, key = 0, scan = 0;
        uint8_t sc = 0;
        for (;;) {
            FldEdit(kit, kFldEditMode, field, code, key, scan);
            sc = static_cast<uint8_t>(scan & 0xFF);
            if (code == kFldReturn || code == kFldEsc || sc == scan::kRollUp ||
                sc == scan::kRollDown)
                break;
        }
        StorePage(kit, t, page);
        if (sc == scan::kRollDown) {
            if (--p < 1) p = pages;
        } else if (sc == scan::kRollUp || code == kFldReturn) {
            if (++p > pages) p = 1;
        } else {
            kit.WinClose();
            return;
        }
    }
}

} // namespace kvx::editor
