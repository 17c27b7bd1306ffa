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

constexpr std::uint64_t kPow5[18] = {
    1,         5,          25,         125,         625,          3125,
    15625,     78125,      390625,     1953125,     9765625,      48828125,
    244140625, 1220703125, 6103515625, 30517578125, 152587890625, 762939453125};

// |v| 10^decimals rounded to an integer as to_chars fixed rounds, in exact integer
// arithmetic: v = m 2^e, so v 10^d = m 5^d 2^(e+d). False where it cannot tell as cheaply
// (large values, many places, an exact tie): the caller then asks to_chars.
bool ScaledRound(double v, int decimals, std::uint64_t& scaled) {
    if (!(v >= 0 && v < 1e15) || decimals > 17) return false;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int e = -1074; // a subnormal
    if (biased != 0) m |= std::uint64_t(1) << 52, e = biased - 1075;
    unsigned __int128 n = static_cast<unsigned __int128>(m) * kPow5[decimals];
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
    scaled = static_cast<std::uint64_t>(n);
    return true;
}

// The digits of scaled / 10^decimals with `decimals` places, from first on.
void WriteFixed(std::uint64_t u, int decimals, char* first, char*& last) {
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
}

// |v| rounded to `decimals` places as to_chars fixed does; false where ScaledRound is.
bool FixedDigits(double v, int decimals, char* first, char*& last) {
    std::uint64_t n;
    if (!ScaledRound(v, decimals, n)) return false;
    WriteFixed(n, decimals, first, last);
    return true;
}

// |Real4(f)| rounded to `decimals` places without forming the shortest digits: they lie
// between the midpoints to f's neighbours (exact in a double), so where both midpoints
// round to the same number, that is the one. False where they do not (or cannot tell).
bool Real4FixedDigits(float f, int decimals, char* first, char*& last) {
    const float a = std::fabs(f);
    if (!std::isfinite(a)) return false;
    if (a == 0) return FixedDigits(0.0, decimals, first, last);
    const double x = a;
    const double lo = (x + static_cast<double>(std::nextafter(a, 0.0f))) / 2;
    const double hi = (x + static_cast<double>(std::nextafter(a, HUGE_VALF))) / 2;
    std::uint64_t n_lo, n_hi;
    if (!ScaledRound(lo, decimals, n_lo) || !ScaledRound(hi, decimals, n_hi) || n_lo != n_hi)
        return false;
    WriteFixed(n_lo, decimals, first, last);
    return true;
}

// Room before a number's digits in the field buffer (its sign and the blanks before it), for
// the digits (a longer text prints as "%"), and after them (a ".").
constexpr int kFieldLead = 64;
constexpr int kFieldDigits = 398;

struct FieldBuffer {
    char buf[kFieldLead + kFieldDigits + 1];
    char* first = buf + kFieldLead;
    char* last = first;
};

// |v| rounded to the field's places into b.
void DoubleDigits(FieldBuffer& b, double v, int decimals) {
    if (FixedDigits(std::fabs(v), decimals, b.first, b.last)) return;
    const auto r = std::to_chars(b.first, b.first + kFieldDigits, std::fabs(v),
                                 std::chars_format::fixed, decimals);
    b.last = r.ptr;
    if (r.ec != std::errc()) {
        b.last = b.first;
        *b.last++ = '%';
    }
}

// The digits in b as a field of int_hashes "#", an optional ".", decimals "#": right-aligned,
// a leading "0" dropped where the field has no integer place, "%" before a text wider than
// the field.
void AppendField(std::string& out, FieldBuffer& b, bool negative, int int_hashes, bool point,
                 int decimals) {
    const int width = int_hashes + (point ? 1 : 0) + decimals;
    char* first = b.first;
    char* last = b.last;
    if (point && decimals == 0) *last++ = '.';
    if (int_hashes == 0 && last - first > 1 && first[0] == '0' && first[1] == '.') ++first;
    if (negative) {
        bool nonzero = false;
        for (const char* c = first; c < last; ++c)
            nonzero |= (*c >= '1' && *c <= '9');
        if (nonzero) *--first = '-';
    }
    const int size = static_cast<int>(last - first);
    if (size > width) {
        *--first = '%';
    } else if (width - size <= first - b.buf) {
        for (int k = size; k < width; ++k)
            *--first = ' ';
    } else {
        out.append(static_cast<std::size_t>(width - size), ' ');
    }
    out.append(first, last);
}

void AppendNumberField(std::string& out, double v, int int_hashes, bool point, int decimals) {
    FieldBuffer b;
    DoubleDigits(b, v, decimals);
    AppendField(out, b, v < 0, int_hashes, point, decimals);
}

// A 4-byte real printed as Real4(f) prints.
void AppendReal4Field(std::string& out, float f, int int_hashes, bool point, int decimals) {
    FieldBuffer b;
    if (Real4FixedDigits(f, decimals, b.first, b.last)) {
        AppendField(out, b, f < 0, int_hashes, point, decimals);
        return;
    }
    AppendNumberField(out, Real4(f), int_hashes, point, decimals);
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

void Picture::AppendReals(std::string& out, const double* lead, std::size_t lead_count,
                          const float* reals, std::size_t real_count) const {
    AppendItems(out, lead_count + real_count, [&](const Field& f, std::size_t n) {
        if (!f.number) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
        if (n < lead_count)
            AppendNumberField(out, lead[n], f.int_hashes, f.point, f.decimals);
        else
            AppendReal4Field(out, reals[n - lead_count], f.int_hashes, f.point, f.decimals);
    });
}

std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items) {
    std::string out;
    Picture(picture).Append(out, items);
    return out;
}

} // namespace kvx
