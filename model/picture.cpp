#include "model/picture.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/error_stop.h"

namespace kvx {

namespace {

bool NumberFieldAt(std::string_view p, std::size_t i) {
    return p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#');
}

constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// |v| rounded to `decimals` places as to_chars fixed does, in exact integer arithmetic:
// v = m 2^e, so v 10^d = m 5^d 2^(e+d). False where it cannot tell as cheaply (large
// values, many places, an exact tie): the caller then asks to_chars.
bool FixedDigits(double v, int decimals, char* first, char*& last) {
    if (!(v >= 0 && v < 1e15) || decimals > 17) return false;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int e = -1074; // a subnormal
    if (biased != 0) m |= std::uint64_t(1) << 52, e = biased - 1075;
    std::uint64_t pow5 = 1;
    for (int i = 0; i < decimals; ++i)
        pow5 *= 5;
    unsigned __int128 n = static_cast<unsigned __int128>(m) * pow5;
    const int shift = e + decimals;
    if (shift >= 0) {
        n <<= shift;
    } else if (-shift >= 120) {
        if (m != 0) return false;
    } else {
        const int k = -shift;
        const unsigned __int128 q = n >> k, r = n - (q << k);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
        if (r == half) return false;
        n = q + (r > half ? 1 : 0);
    }
    if (n >> 64 != 0) return false;
    std::uint64_t u = static_cast<std::uint64_t>(n);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (count < decimals + 1)
        digits[count++] = '0';
    last = first;
    for (int i = count - 1; i >= 0; --i) {
        if (i == decimals - 1) *last++ = '.';
        *last++ = digits[i];
    }
    return true;
}

// A number in a field of int_hashes "#", an optional ".", decimals "#": right-aligned, a
// leading "0" dropped where the field has no integer place, "%" before a text wider than
// the field.
void AppendNumberField(std::string& out, double v, int int_hashes, bool point, int decimals) {
    const int width = int_hashes + (point ? 1 : 0) + decimals;
    char buf[400];
    char* first = buf + 1; // room for the sign
    char* last = first;
    if (!FixedDigits(std::fabs(v), decimals, first, last)) {
        auto r = std::to_chars(first, buf + sizeof buf - 1, std::fabs(v), std::chars_format::fixed,
                               decimals);
        last = r.ptr;
        if (r.ec != std::errc()) {
            first = buf + 1, last = first;
            *last++ = '%';
        }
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
    // The shortest digits as M 10^E; with |E| <= 22 both M and 10^|E| are exact doubles, so
    // one multiplication or division rounds as from_chars does.
    std::uint64_t mant = 0;
    int exp10 = 0, digits = 0;
    bool point = false, negative = false;
    const char* p = buf;
    if (p < r.ptr && *p == '-') negative = true, ++p;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
        } else if (digits < 18) {
            mant = mant * 10 + static_cast<std::uint64_t>(*p - '0');
            digits += mant != 0;
            exp10 -= point ? 1 : 0;
        } else {
            digits = 99;
        }
    }
    if (p < r.ptr) {
        int e = 0;
        std::from_chars(p + 1 + (p[1] == '+'), r.ptr, e);
        exp10 += e;
    }
    if (digits <= 17 && exp10 >= -22 && exp10 <= 22) {
        const double m = static_cast<double>(mant);
        const double d = exp10 >= 0 ? m * kPow10[exp10] : m / kPow10[-exp10];
        return negative ? -d : d;
    }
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
