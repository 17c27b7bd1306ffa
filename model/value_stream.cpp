#include "model/value_stream.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "model/powers.h"
#include "model/text_file.h"
#include "platform/error_stop.h"

namespace kvx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number: optional sign, digits with an optional point (at least one digit),
// optional exponent "E"/"e" with optional sign and at least one digit.
bool IsNumberText(std::string_view t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && IsDigit(t[i]))
        ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && IsDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < n && IsDigit(t[i]))
            ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    return i == n;
}

// Power of ten of the first significant digit of a number text (for out-of-range results:
// at or above 0 the value is too large, below it too small).
int DecimalExponent(std::string_view t) {
    int before_point = 0, lead_after_point = 0;
    bool point = false, significant = false;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    for (; i < t.size() && t[i] != 'E' && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            point = true;
        } else if (!point) {
            if (t[i] != '0' || significant) significant = true, ++before_point;
        } else if (!significant) {
            if (t[i] == '0')
                ++lead_after_point;
            else
                significant = true;
        }
    }
    long e = 0;
    if (i < t.size()) {
        ++i;
        bool neg = false;
        if (t[i] == '+' || t[i] == '-') neg = t[i++] == '-';
        for (; i < t.size(); ++i)
            e = std::min(e * 10 + (t[i] - '0'), 100000L);
        if (neg) e = -e;
    }
    const long base = before_point > 0 ? before_point - 1 : -lead_after_point - 1;
    return static_cast<int>(base + e);
}

// A plain decimal (sign, digits, an optional point, no exponent, at least one digit) from
// p whose digits and power of ten are both exact in T: one IEEE division then rounds as
// from_chars does. The end of its text, or null where the text from p is no such number.
template <class T> const char* ScanPlain(const char* p, const char* end, T& v) {
    constexpr bool single = std::is_same_v<T, float>;
    constexpr std::uint64_t limit = single ? std::uint64_t(1) << 24 : std::uint64_t(1) << 53;
    static constexpr auto powers = Powers < T, 10, single ? 11 : 23 > ();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    std::uint64_t digits = 0;
    const char* const first = p;
    auto take_digits = [&] {
        for (; p < end && IsDigit(*p); ++p) {
            if (digits >= limit / 10) return false;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        return true;
    };
    if (!take_digits()) return nullptr;
    std::ptrdiff_t count = p - first, places = 0;
    if (p < end && *p == '.') {
        const char* const point = ++p;
        if (!take_digits()) return nullptr;
        places = p - point;
        count += places;
    }
    if (count == 0 || digits >= limit || places >= static_cast<std::ptrdiff_t>(powers.size()))
        return nullptr;
    const T x = static_cast<T>(digits) / powers[static_cast<std::size_t>(places)];
    v = negative ? -x : x;
    return p;
}

template <class T> bool ParsePlain(std::string_view item, T& v) {
    const char* const end = item.data() + item.size();
    return ScanPlain(item.data(), end, v) == end;
}

bool IsItemEnd(char c) {
    return c == ',' || c == ' ' || c == '\r' || c == '\n';
}

// The value of a number text in T: 0 done, or the error number (a value beyond T's range;
// a small one is zero).
template <class T> int ParseNumber(std::string_view item, T& v) {
    if (ParsePlain(item, v)) return 0;
    v = 0;
    // from_chars takes no leading "+".
    const char* first = item.data() + (item[0] == '+' ? 1 : 0);
    const auto res = std::from_chars(first, item.data() + item.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (DecimalExponent(item) >= 0) return kErrOverflow;
        v = item[0] == '-' ? -T(0) : T(0);
    }
    return 0;
}

// Longest line text shown in a message.
constexpr std::size_t kShownLineBytes = 80;

} // namespace

ValueStream ValueStream::FromFile(const std::string& path, std::size_t max_bytes) {
    return ValueStream(ReadWholeFile(path, max_bytes), path);
}

ValueStream::ValueStream(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

int ValueStream::LineAt(std::size_t at) const {
    at = std::min(at, bytes_.size());
    if (at < counted_to_) counted_to_ = 0, counted_lines_ = 1;
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(counted_to_);
    counted_lines_ +=
        static_cast<int>(std::count(first, bytes_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted_to_ = at;
    return counted_lines_;
}

int ValueStream::line_number() const {
    return LineAt(pos_);
}

void ValueStream::FailLastItem(int number, std::string_view found) const {
    Fail(number, last_item_, found);
}

std::string ValueStream::Place(std::size_t at) const {
    const std::size_t slash = name_.rfind('/');
    std::string where = slash == std::string::npos ? name_ : name_.substr(slash + 1);
    if (!where.empty()) where += ' ';
    where += "line " + std::to_string(LineAt(at));
    if (at < bytes_.size()) {
        const std::size_t lf = at == 0 ? std::string::npos : bytes_.rfind('\n', at - 1);
        const std::size_t begin = lf == std::string::npos ? 0 : lf + 1;
        std::size_t end = std::min(bytes_.find('\n', begin), bytes_.size());
        if (end > begin && bytes_[end - 1] == '\r') --end;
        // Cut long lines between characters: a Shift-JIS lead byte takes its trail byte.
        std::size_t cut = begin;
        while (cut < end && cut - begin < kShownLineBytes) {
            const auto c = static_cast<unsigned char>(bytes_[cut]);
            cut += ((c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc)) ? 2 : 1;
        }
        cut = std::min(cut, end);
        where += ": \"" + bytes_.substr(begin, cut - begin) + (cut < end ? "..." : "") + "\"";
    }
    return where;
}

void ValueStream::Fail(int number, std::size_t at, std::string_view found) const {
    std::string where = Place(at);
    if (!found.empty()) where += ": " + std::string(found);
    RaiseErrorStopAt(number, std::move(where));
}

std::string ValueStream::ReadLine() {
    if (AtEnd()) Fail(kErrInputPastEnd, pos_);
    last_item_ = pos_;
    const std::size_t lf = bytes_.find('\n', pos_);
    std::size_t end = lf == std::string::npos ? bytes_.size() : lf;
    std::string line = bytes_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos_ = lf == std::string::npos ? bytes_.size() : lf + 1;
    return line;
}

std::size_t ValueStream::ItemStart() const {
    std::size_t at = pos_;
    while (at < bytes_.size() && (bytes_[at] == ' ' || bytes_[at] == '\r' || bytes_[at] == '\n'))
        ++at;
    return at;
}

std::size_t ValueStream::AfterSeparator(std::size_t at) const {
    const std::size_t n = bytes_.size();
    while (at < n && bytes_[at] == ' ')
        ++at;
    if (at < n && bytes_[at] == ',') return at + 1;
    if (at + 1 < n && bytes_[at] == '\r' && bytes_[at + 1] == '\n') return at + 2;
    if (at < n && (bytes_[at] == '\n' || bytes_[at] == '\r')) return at + 1;
    return at;
}

std::string_view ValueStream::NextItem() {
    const std::size_t n = bytes_.size();
    const std::size_t start = pos_ = ItemStart();
    if (start >= n) Fail(kErrInputPastEnd, start);
    std::size_t end = start;
    while (end < n && !IsItemEnd(bytes_[end]))
        ++end;
    const std::string_view item(bytes_.data() + start, end - start);
    pos_ = AfterSeparator(end);
    if (!IsNumberText(item)) Fail(kErrTypeMismatch, start);
    return item;
}

// A plain decimal exact in T is read at once; any other item by NextItem and the general
// conversion.
template <class T> T ValueStream::ReadNumber(std::size_t& at) {
    T v;
    const char* const begin = bytes_.data();
    const char* const end = begin + bytes_.size();
    at = last_item_ = ItemStart();
    if (const char* p = ScanPlain(begin + at, end, v); p && (p == end || IsItemEnd(*p))) {
        pos_ = AfterSeparator(static_cast<std::size_t>(p - begin));
        return v;
    }
    const std::string_view item = NextItem();
    if (const int err = ParseNumber(item, v)) Fail(err, at);
    return v;
}

double ValueStream::ReadDouble() {
    std::size_t at;
    return ReadNumber<double>(at);
}

float ValueStream::ReadReal() {
    std::size_t at;
    return ReadNumber<float>(at);
}

int ValueStream::ReadInt() {
    std::size_t at;
    const double v = ReadNumber<double>(at);
    const double r = std::nearbyint(v); // half to even
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        Fail(kErrOverflow, at);
    return static_cast<int>(r);
}

} // namespace kvx
