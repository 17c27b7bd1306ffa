#include "model/value_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/text_file.h"
#include "platform/error_stop.h"

namespace kvx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number: optional sign, digits with an optional point (at least one digit),
// optional exponent "E"/"e" with optional sign and at least one digit.
bool IsNumberText(const std::string& t) {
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
int DecimalExponent(const std::string& t) {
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

// from_chars takes no leading "+".
const char* NumberStart(const std::string& t) {
    return t.c_str() + (t[0] == '+' ? 1 : 0);
}

} // namespace

ValueStream ValueStream::FromFile(const std::string& path) {
    return ValueStream(ReadWholeFile(path), path);
}

ValueStream::ValueStream(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {}

int ValueStream::line_number() const {
    const auto end = bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, bytes_.size()));
    return 1 + static_cast<int>(std::count(bytes_.begin(), end, '\n'));
}

std::string ValueStream::Where() const {
    return name_ + " line " + std::to_string(line_number());
}

std::string ValueStream::ReadLine() {
    if (AtEnd()) RaiseErrorStop(kErrInputPastEnd, Where());
    const std::size_t lf = bytes_.find('\n', pos_);
    std::size_t end = lf == std::string::npos ? bytes_.size() : lf;
    std::string line = bytes_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos_ = lf == std::string::npos ? bytes_.size() : lf + 1;
    return line;
}

std::string ValueStream::NextItem() {
    const std::size_t n = bytes_.size();
    while (pos_ < n && (bytes_[pos_] == ' ' || bytes_[pos_] == '\r' || bytes_[pos_] == '\n'))
        ++pos_;
    if (pos_ >= n) RaiseErrorStop(kErrInputPastEnd, Where());
    const std::size_t start = pos_;
    while (pos_ < n && bytes_[pos_] != ',' && bytes_[pos_] != ' ' && bytes_[pos_] != '\r' &&
           bytes_[pos_] != '\n')
        ++pos_;
    std::string item = bytes_.substr(start, pos_ - start);
    // The separator: blanks, then one "," or one line end.
    while (pos_ < n && bytes_[pos_] == ' ')
        ++pos_;
    if (pos_ < n && bytes_[pos_] == ',') {
        ++pos_;
    } else if (pos_ < n && bytes_[pos_] == '\r' && pos_ + 1 < n && bytes_[pos_ + 1] == '\n') {
        pos_ += 2;
    } else if (pos_ < n && (bytes_[pos_] == '\n' || bytes_[pos_] == '\r')) {
        ++pos_;
    }
    if (!IsNumberText(item)) {
        pos_ = start; // the item's own line; counted only when it is needed
        RaiseErrorStop(kErrTypeMismatch, Where() + ": \"" + item + "\"");
    }
    return item;
}

namespace {

// The item's value in T; beyond T's range a large value stops, a small one is zero.
template <class T> T ParseNumber(const std::string& item, const std::string& where) {
    T v = 0;
    const auto res = std::from_chars(NumberStart(item), item.c_str() + item.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (DecimalExponent(item) >= 0) RaiseErrorStop(kErrOverflow, where + ": " + item);
        return item[0] == '-' ? -T(0) : T(0);
    }
    return v;
}

} // namespace

double ValueStream::ReadDouble() {
    const std::string item = NextItem();
    return ParseNumber<double>(item, Where());
}

float ValueStream::ReadReal() {
    const std::string item = NextItem();
    return ParseNumber<float>(item, Where());
}

int ValueStream::ReadInt() {
    const std::string item = NextItem();
    const double r = std::nearbyint(ParseNumber<double>(item, Where())); // half to even
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        RaiseErrorStop(kErrOverflow, Where() + ": " + item);
    return static_cast<int>(r);
}

} // namespace kvx
