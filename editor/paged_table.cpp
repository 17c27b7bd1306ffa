#include "editor/paged_table.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/format_field.h"
#include "model/number_text.h"
#include "platform/key_script.h"

namespace kvx::editor {
namespace {

constexpr int kTitleColour = 6;
constexpr int kTextColour = 7;

// Decimals of a picture, as the formatter reads it.
int PictureDecimals(std::string_view picture) {
    const std::size_t w = picture.size();
    const std::size_t point = picture.find('.');
    if (point == std::string_view::npos) return 0;
    const std::size_t p = point + 1;
    return p > 1 && p < w ? static_cast<int>(w - p) : 0;
}

int DigitCount(double whole) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(whole), std::chars_format::fixed, 0);
    return static_cast<int>(res.ptr - buf);
}

// Whether the picture shows the value as the value rounded to its decimals: neither a
// non-zero value shown as zero nor a whole part that loses leading digits or its sign.
bool PictureShows(double x, std::string_view picture, int zero_padded_digits) {
    const int d = PictureDecimals(picture);
    const double scale = std::pow(10.0, d);
    const double rounded = std::floor(x * scale + 0.5) / scale;
    if (rounded == 0 && x != 0) return false;
    if (zero_padded_digits > 0) return rounded >= 0 && rounded < std::pow(10.0, zero_padded_digits);
    const int w = static_cast<int>(picture.size());
    const int sign = rounded < 0 ? 1 : 0;
    if (d == 0) return sign + DigitCount(rounded) <= w;
    return sign + DigitCount(std::trunc(rounded)) <= w - d - 1;
}

// d.ddd with trailing zeros dropped, then E, the exponent's sign and two or more digits.
std::string ScaledText(double x, int significant) {
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, significant - 1);
    std::string sci(buf, res.ptr);
    const std::size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2) digits.insert(0, "0");
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

// The value in a form that fits width and keeps its leading significant digits: the number
// text of the model file, else the scaled form with as many digits as fit.
std::string FittingText(double x, int width) {
    const float v = static_cast<float>(x);
    if (std::isfinite(v)) {
        std::string t = NumberText(v);
        if (static_cast<int>(t.size()) <= width) return t;
    }
    for (int significant = 6; significant >= 1; --significant) {
        std::string t = ScaledText(x, significant);
        if (static_cast<int>(t.size()) <= width) return t;
    }
    return {};
}

std::string ZeroPadded(const float& v, int digits) {
    std::string t = FormatField(v, std::string(static_cast<std::size_t>(digits), '#'));
    t.erase(0, t.find_first_not_of(' '));
    t = std::string(static_cast<std::size_t>(digits), '0') + t;
    return t.substr(t.size() - static_cast<std::size_t>(digits));
}

std::string PadTo(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// What a field of the page was given, to tell an edited field from an untouched one.
struct ShownField {
    std::string text; // blank-padded to the field width, as FldGet hands it back
    bool kept = false;
};

struct Page {
    int first = 1;
    int last = 0;
    std::vector<ShownField> shown;
};

double Value(const ValueRef& ref) {
    return ref.integer ? static_cast<double>(*ref.integer) : static_cast<double>(*ref.real);
}

// Stores a field's text. A number that does not fit the slot (beyond a 16-bit integer or
// a 4-byte real) is refused: the slot keeps its value, which the next page shows again.
void Store(const ValueRef& ref, std::string_view text) {
    const double v = ReadFieldNumber(text);
    if (ref.integer) {
        const double r = std::nearbyint(v); // halves to the even neighbour
        if (r >= -32768.0 && r <= 32767.0) *ref.integer = static_cast<int>(r);
    } else if (std::fabs(v) <= FLT_MAX) {
        *ref.real = static_cast<float>(v);
    }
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
            FldDefine(kit, c.col, i - page.first + t.first_data_row, c.width);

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
            ShownField s;
            s.text = PadTo(
                FieldText(Value(c.value(i)), c.picture, c.width, c.zero_padded_digits, s.kept),
                c.width);
            FldSet(kit, ++field, s.text);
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
            const ShownField& s = page.shown[static_cast<std::size_t>(field)];
            FldGet(kit, ++field, text);
            if (s.kept && text == s.text) continue;
            Store(c.value(i), text);
        }
    }
}

} // namespace

TableColumn IntColumn(int col, int width, std::string_view picture,
                      std::function<int&(int item)> slot, int zero_padded_digits) {
    return {col, width, picture,
            [slot](int i) {
                return ValueRef{&slot(i), nullptr};
            },
            zero_padded_digits};
}

TableColumn RealColumn(int col, int width, std::string_view picture,
                       std::function<float&(int item)> slot, int zero_padded_digits) {
    return {col, width, picture,
            [slot](int i) {
                return ValueRef{nullptr, &slot(i)};
            },
            zero_padded_digits};
}

int PageCount(int rows) {
    return static_cast<int>(std::trunc((rows - 1) / static_cast<double>(kRowsPerPage))) + 1;
}

std::string FieldText(double value, std::string_view picture, int width, int zero_padded_digits,
                      bool& kept) {
    const float v = static_cast<float>(value);
    kept = !PictureShows(value, picture, zero_padded_digits);
    if (!kept)
        return zero_padded_digits > 0 ? ZeroPadded(v, zero_padded_digits) : FormatField(v, picture);
    std::string t = FittingText(value, width);
    // Nothing fits at all: the picture's text, still kept unless the field is edited.
    if (t.empty()) return FormatField(v, picture);
    const std::size_t shown = std::max(picture.size(), t.size());
    return std::string(std::min(shown, static_cast<std::size_t>(width)) - t.size(), ' ') + t;
}

void PagedTable(Kit& kit, const TableDescription& t) {
    PopupAtCursor(kit, t.window_width, kTableHeight, kTableFlags, kTableFrame);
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
