#include "model/picture.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/powers.h"
#include "platform/error_stop.h"

namespace kvx {

namespace {

bool NumberFieldAt(std::string_view p, std::size_t i) {
    return p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#');
}

constexpr auto kPow10 = Powers<double, 10, 23>();
constexpr auto kPow10Int = Powers<std::uint64_t, 10, 20>();
constexpr auto kPow5 = Powers<std::uint64_t, 5, 19>();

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

// "00" to "99", for two digits a step.
constexpr char kDigitPairs[201] = "0001020304050607080910111213141516171819"
                                  "2021222324252627282930313233343536373839"
                                  "4041424344454647484950515253545556575859"
                                  "6061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";

// Fixed-size copies (which compile to a few moves) of the short pieces of a row: a source
// and a target with this many bytes of room may take a copy of up to this many bytes.
constexpr std::size_t kShortCopy = 32;

// The number of decimal digits of u (0 for 0).
int Digits(std::uint64_t u) {
    const int bits = 64 - __builtin_clzll(u | 1);
    const int t = (bits * 1233) >> 12; // about log10 of 2^bits
    return t + (u >= kPow10Int[t] ? 1 : 0);
}

// The rounding n of D (below) from f's interval, in integers of type U wide enough for
// (4m + 2) P: false where it cannot tell.
template <class U>
bool IntervalRound(std::uint64_t lo4, std::uint64_t mid4, std::uint64_t hi4, std::uint64_t p, int k,
                   std::uint64_t& n) {
    const U one = 1, mask = (one << k) - 1;
    const U lo = U(lo4) * p, hi = U(hi4) * p, mid = U(mid4) * p;
    if ((lo & mask) == 0 || (hi & mask) == 0 || (hi >> k) >> 63 != 0) return false;
    const auto j_lo = static_cast<std::uint64_t>(lo >> k) + 1;
    const auto j_hi = static_cast<std::uint64_t>(hi >> k);
    const auto j_f = static_cast<std::uint64_t>(mid >> k);
    const U frac = mid & mask, half = one << (k - 1);
    if (j_lo > j_hi) {
        n = (j_f + 5) / 10; // no j in the interval: it rounds as f does
        return true;
    }
    // The coarsest grid: divided by ten while the ends still differ (constant divisors,
    // which compile to multiplications).
    int s = 0;
    std::uint64_t below = j_lo - 1, top = j_hi, q = j_f;
    while (below / 10 < top / 10)
        below /= 10, top /= 10, q /= 10, ++s;
    std::uint64_t t; // the multiple of 10^s nearest f
    if (s == 0) {
        if (frac == half) return false;
        t = j_f + (frac > half ? 1 : 0);
    } else {
        const std::uint64_t r = j_f - q * kPow10Int[s], h = kPow10Int[s] / 2;
        if (r == h && frac == 0) return false;
        t = q + (r > h || (r == h && frac != 0) ? 1 : 0);
    }
    const unsigned __int128 d = static_cast<unsigned __int128>(t) * kPow10Int[s];
    if (d < j_lo || d > j_hi) return false;
    if (s > 0) {
        n = t * kPow10Int[s - 1];
        return true;
    }
    if (t % 10 == 5) return false;
    n = t / 10 + (t % 10 > 5 ? 1 : 0);
    return true;
}

// |Real4(f)| 10^decimals rounded to an integer without forming the shortest digits D of f.
// In units of 10^-(decimals+1) 2^-k, f spans F = 4mP and its rounding interval [L, U] =
// [(4m-2)P, (4m+2)P] with P = 5^(decimals+1) ([(4m-1)P, (4m+2)P] for a power of two, whose
// gap below is half the gap above); the integers j (multiples of 10^-(decimals+1)) lie at
// j 2^k. D is the point of the interval on the coarsest grid 10^s j that holds one, the one
// nearest f among those. D has at most 9 digits, so the double nearest it rounds as D does
// unless D is an exact half. False where this cannot tell (an interval ending on a grid
// point, ties, large values): the caller then forms D.
bool Real4Scaled(float f, int decimals, std::uint64_t& n) {
    const auto bits = std::bit_cast<std::uint32_t>(std::fabs(f));
    const int biased = static_cast<int>(bits >> 23);
    std::uint64_t m = bits & ((1u << 23) - 1);
    if (biased == 255 || decimals > 17) return false;
    n = 0;
    if (bits == 0) return true;
    const bool uneven = biased > 1 && m == 0;
    int e = -150; // f = m 2^(e+1)
    if (biased != 0) m |= 1u << 23, e = biased - 151;
    // The usual field, places no finer than f: f 10^decimals = N / 2^sh with N = m 5^decimals,
    // and the gap to the next float is 5^decimals in these units. Where no half of the last
    // place lies within half a gap of f, every number that reads as f (D among them) rounds
    // as f does.
    if (const int sh = -(e + 1 + decimals); decimals <= 10 && sh > 0 && sh < 63) {
        const std::uint64_t big = m * kPow5[decimals], one = std::uint64_t(1) << sh;
        const std::uint64_t r = big & (one - 1);
        const std::uint64_t off = 2 * r > one ? 2 * r - one : one - 2 * r;
        if (off > kPow5[decimals]) {
            n = (big >> sh) + (2 * r > one ? 1 : 0);
            return true;
        }
    }
    const int k = -(e + decimals);
    if (k <= 0) return false;
    if (k >= 90) return true; // f below 2^-89: D is below one unit of the last place
    const std::uint64_t lo4 = 4 * m - (uneven ? 1 : 2), mid4 = 4 * m, hi4 = 4 * m + 2;
    const std::uint64_t p = kPow5[decimals + 1];
    // (4m + 2) 5^11 < 2^52: the listing's fields need no 128-bit products.
    const bool ok = decimals <= 10 && k < 64
                        ? IntervalRound<std::uint64_t>(lo4, mid4, hi4, p, k, n)
                        : IntervalRound<unsigned __int128>(lo4, mid4, hi4, p, k, n);
    return ok && n < 1000000000000000u;
}

// The text of a row, gathered on the stack and appended to the string in one step (a
// string append per field and literal costs more than the formatting).
class RowText {
  public:
    explicit RowText(std::string& out) : out_(out) {}
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;
    void Put(const char* p, std::size_t n) {
        if (n > Room()) {
            Flush();
            if (n > sizeof buf_) return void(out_.append(p, n));
        }
        std::memcpy(w_, p, n);
        w_ += n;
    }
    void Put(std::string_view t) { Put(t.data(), t.size()); }
    // A piece of at most kShortCopy bytes whose source has that many bytes of room.
    [[gnu::always_inline]] void PutShort(const char* p, std::size_t n) {
        if (n > kShortCopy || kShortCopy > Room()) return Put(p, n);
        std::memcpy(w_, p, kShortCopy);
        w_ += n;
    }
    void Blanks(std::size_t n) {
        if (n > Room()) {
            Flush();
            if (n > sizeof buf_) return void(out_.append(n, ' '));
        }
        std::memset(w_, ' ', n);
        w_ += n;
    }
    // Room for n bytes at the end of the row (n at most kRowBytes), written by the caller
    // and taken with Commit.
    char* Reserve(std::size_t n) {
        if (n > Room()) Flush();
        return w_;
    }
    void Commit(char* end) { w_ = end; }
    static constexpr std::size_t kRowBytes = 1024;
    // Called at the end of the row; after an error stop the row is dropped with the run.
    void Flush() {
        out_.append(buf_, static_cast<std::size_t>(w_ - buf_));
        w_ = buf_;
    }

  private:
    std::size_t Room() const { return static_cast<std::size_t>(buf_ + sizeof buf_ - w_); }
    std::string& out_;
    char buf_[kRowBytes];
    char* w_ = buf_;
};

// Room before a number's digits in the field buffer (its sign and a "%" before a text wider
// than the field), for the digits (a longer text prints as "%"), and after them (a ".").
constexpr int kFieldLead = 2;
constexpr int kFieldDigits = 398;

struct FieldBuffer {
    char buf[kFieldLead + kFieldDigits + 1];
    char* first = buf + kFieldLead;
    char* last = first;
};

// |v| rounded to the field's places into b by the library conversion.
void LibraryDigits(FieldBuffer& b, double v, int decimals) {
    const auto r = std::to_chars(b.first, b.first + kFieldDigits, std::fabs(v),
                                 std::chars_format::fixed, decimals);
    b.last = r.ptr;
    if (r.ec != std::errc()) {
        b.last = b.first;
        *b.last++ = '%';
    }
}

// The digits in b (from the library conversion) as a field of int_hashes "#", an optional
// ".", decimals "#": right-aligned, a leading "0" dropped where the field has no integer
// place, "%" before a text wider than the field. AppendScaled writes the same field from
// scaled digits.
void AppendField(RowText& out, FieldBuffer& b, bool negative, int int_hashes, bool point,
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
    if (size > width)
        *--first = '%';
    else
        out.Blanks(static_cast<std::size_t>(width - size));
    out.Put(first, static_cast<std::size_t>(last - first));
}

// The digits of u as whole digits, an optional point and decimals digits, written
// backwards to end, two digits a step: the start of the text.
template <class U> char* WriteDigits(char* end, U u, bool point, int whole, int decimals) {
    char* p = end;
    int k = 0;
    for (; k + 2 <= decimals; k += 2) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * (u % 100)], 2);
        u /= 100;
    }
    if (k < decimals) {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    }
    if (point) *--p = '.';
    for (k = 0; k + 2 <= whole; k += 2) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * (u % 100)], 2);
        u /= 100;
    }
    if (k < whole) *--p = static_cast<char>('0' + u % 10);
    return p;
}

// n / 10^decimals as AppendField prints its digits, written straight into the row: from
// the end backwards, two digits a step (no copy of freshly written bytes, which would wait
// for the stores).
void AppendScaled(RowText& out, std::uint64_t n, bool negative, int int_hashes, bool point,
                  int decimals) {
    const int width = int_hashes + (point ? 1 : 0) + decimals;
    const bool zero_whole = n < kPow10Int[decimals];
    int whole = std::max(Digits(n) - decimals, 1);
    if (int_hashes == 0 && point && zero_whole) whole = 0; // ".5", not "0.5"
    const bool minus = negative && n != 0;
    const int size = (minus ? 1 : 0) + whole + (point ? 1 : 0) + decimals;
    const bool over = size > width;
    const int total = over ? size + 1 : width;
    // Blanks first (a fixed-size fill where the field is short), the digits over them.
    const auto reserve = std::max<std::size_t>(static_cast<std::size_t>(total), kShortCopy);
    char* const w = out.Reserve(reserve);
    if (total <= static_cast<int>(kShortCopy)) std::memset(w, ' ', kShortCopy);
    // Most fields' digits fit 32 bits, whose divisions are the cheaper.
    char* p = n <= 0xFFFFFFFFu
                  ? WriteDigits(w + total, static_cast<std::uint32_t>(n), point, whole, decimals)
                  : WriteDigits(w + total, n, point, whole, decimals);
    if (minus) *--p = '-';
    if (over) *--p = '%';
    if (total > static_cast<int>(kShortCopy)) std::memset(w, ' ', static_cast<std::size_t>(p - w));
    out.Commit(w + total);
}

// Whether a field of this shape fits in the row buffer at once.
bool Fits(int int_hashes, int decimals) {
    return int_hashes + decimals + 24 < static_cast<int>(RowText::kRowBytes);
}

void AppendNumberField(RowText& out, double v, int int_hashes, bool point, int decimals) {
    // Numbers and counts: whole numbers without places need no rounding.
    if (decimals == 0 && v >= 0 && v < 1e15 && v == std::floor(v) && Fits(int_hashes, 0))
        return AppendScaled(out, static_cast<std::uint64_t>(v), false, int_hashes, point, 0);
    if (std::uint64_t n; Fits(int_hashes, decimals) && ScaledRound(std::fabs(v), decimals, n))
        return AppendScaled(out, n, v < 0, int_hashes, point, decimals);
    FieldBuffer b;
    LibraryDigits(b, v, decimals);
    AppendField(out, b, v < 0, int_hashes, point, decimals);
}

// A 4-byte real printed as Real4(f) prints.
void AppendReal4Field(RowText& out, float f, int int_hashes, bool point, int decimals) {
    if (std::uint64_t n; Fits(int_hashes, decimals) && Real4Scaled(f, decimals, n))
        return AppendScaled(out, n, f < 0, int_hashes, point, decimals);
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

Picture::Picture(std::string_view text) : text_(text), size_(text.size()) {
    text_.append(kShortCopy, ' '); // room for the short copies of the literals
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
        if (!number && first_string_ > fields_.size()) first_string_ = fields_.size();
        fields_.push_back(f);
        literal = i;
    }
    tail_begin_ = literal;
}

// The picture is used from its start again while items remain; the text ends before the
// first field without an item.
template <class Item>
void Picture::AppendItems(std::string& text, std::size_t count, Item item) const {
    RowText out(text);
    std::size_t next = 0;
    for (;;) {
        for (const Field& f : fields_) {
            out.PutShort(text_.data() + f.literal_begin, f.literal_end - f.literal_begin);
            if (next >= count) return out.Flush();
            item(out, f, next++);
        }
        out.PutShort(text_.data() + tail_begin_, size_ - tail_begin_);
        if (fields_.empty() || next >= count) return out.Flush();
    }
}

void Picture::Append(std::string& text, const std::vector<PictureItem>& items) const {
    AppendItems(text, items.size(), [&](RowText& out, const Field& f, std::size_t n) {
        const PictureItem& it = items[n];
        if (f.number) {
            const double* v = std::get_if<double>(&it);
            if (!v) RaiseErrorStop(kErrTypeMismatch, "string in a number field");
            AppendNumberField(out, *v, f.int_hashes, f.point, f.decimals);
        } else {
            const std::string* t = std::get_if<std::string>(&it);
            if (!t) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
            out.Put(*t);
        }
    });
}

void Picture::AppendNumbers(std::string& text, const double* values, std::size_t count) const {
    CheckNumbers(count);
    AppendItems(text, count, [&](RowText& out, const Field& f, std::size_t n) {
        AppendNumberField(out, values[n], f.int_hashes, f.point, f.decimals);
    });
}

void Picture::AppendReals(std::string& text, const double* lead, std::size_t lead_count,
                          const float* reals, std::size_t real_count) const {
    CheckNumbers(lead_count + real_count);
    AppendItems(text, lead_count + real_count, [&](RowText& out, const Field& f, std::size_t n) {
        if (n < lead_count)
            AppendNumberField(out, lead[n], f.int_hashes, f.point, f.decimals);
        else
            AppendReal4Field(out, reals[n - lead_count], f.int_hashes, f.point, f.decimals);
    });
}

void Picture::CheckNumbers(std::size_t count) const {
    // Numbers go to the fields in turn from the first, so the first string field is the
    // first to meet one.
    if (count > first_string_) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
}

std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items) {
    std::string out;
    Picture(picture).Append(out, items);
    return out;
}

} // namespace kvx
