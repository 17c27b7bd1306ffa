#include "model/picture.h"

#include <charconv>
#include <cmath>

#include "platform/error_stop.h"

namespace kvx {

namespace {

bool NumberFieldAt(std::string_view p, std::size_t i) {
    return p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#');
}

// A number in a field of int_hashes "#", an optional ".", decimals "#": right-aligned, a
// leading "0" dropped where the field has no integer place, "%" before a text wider than
// the field.
void AppendNumberField(std::string& out, double v, int int_hashes, bool point, int decimals) {
    const int width = int_hashes + (point ? 1 : 0) + decimals;
    char buf[400];
    char* first = buf + 1; // room for the sign
    auto r = std::to_chars(first, buf + sizeof buf - 1, std::fabs(v), std::chars_format::fixed,
                           decimals);
    char* last = r.ptr;
    if (r.ec != std::errc()) {
        first = buf + 1, last = first;
        *last++ = '%';
    }
    if (point && decimals == 0) *last++ = '.';
    if (int_hashes == 0 && last - first > 1 && first[0] == '0' && first[1] == '.') ++first;
    bool nonzero = false;
    for (const char* c = first; c < last; ++c)
        nonzero |= (*c >= '1' && *c <= '9');
    if (v < 0 && nonzero) *--first = '-';
    const int size = static_cast<int>(last - first);
    if (size > width)
        out.push_back('%');
    else
        out.append(static_cast<std::size_t>(width - size), ' ');
    out.append(first, last);
}

} // namespace

double Real4(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return d;
}

Picture::Picture(std::string_view text) : text_(text) {
    std::size_t literal = 0;
    for (std::size_t i = 0; i < text.size();) {
        const bool number = NumberFieldAt(text, i);
        if (!number && text[i] != '&') {
            ++i;
            continue;
        }
        Field f;
        f.literal_begin = literal, f.literal_end = i, f.number = number;
        if (number) {
            while (i < text.size() && text[i] == '#')
                ++f.int_hashes, ++i;
            if (i < text.size() && text[i] == '.') {
                f.point = true;
                ++i;
                while (i < text.size() && text[i] == '#')
                    ++f.decimals, ++i;
            }
        } else {
            ++i;
        }
        fields_.push_back(f);
        literal = i;
    }
    tail_begin_ = literal;
}

// The picture is used from its start again while items remain; the text ends before the
// first field without an item.
template <class Item>
void Picture::AppendItems(std::string& out, std::size_t count, Item item) const {
    std::size_t next = 0;
    for (;;) {
        for (const Field& f : fields_) {
            out.append(text_, f.literal_begin, f.literal_end - f.literal_begin);
            if (next >= count) return;
            item(f, next++);
        }
        out.append(text_, tail_begin_, std::string::npos);
        if (fields_.empty() || next >= count) return;
    }
}

void Picture::Append(std::string& out, const std::vector<PictureItem>& items) const {
    AppendItems(out, items.size(), [&](const Field& f, std::size_t n) {
        const PictureItem& it = items[n];
        if (f.number) {
            const double* v = std::get_if<double>(&it);
            if (!v) RaiseErrorStop(kErrTypeMismatch, "string in a number field");
            AppendNumberField(out, *v, f.int_hashes, f.point, f.decimals);
        } else {
            const std::string* t = std::get_if<std::string>(&it);
            if (!t) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
            out += *t;
        }
    });
}

void Picture::AppendNumbers(std::string& out, const double* values, std::size_t count) const {
    AppendItems(out, count, [&](const Field& f, std::size_t n) {
        if (!f.number) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
        AppendNumberField(out, values[n], f.int_hashes, f.point, f.decimals);
    });
}

std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items) {
    std::string out;
    Picture(picture).Append(out, items);
    return out;
}

} // namespace kvx
