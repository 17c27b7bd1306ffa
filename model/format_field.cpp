/*
 * Formats a number to exactly the width of a picture, whose point sets the number of decimals. The
 * value is rounded first, then split into a whole part and decimals that are converted separately.
 * The whole part is padded or cut on the left to fit.
 */
#include "model/format_field.h"

#include <charconv>
#include <cmath>

namespace kvx {

namespace {

// The last width characters of width blanks followed by text.
std::string RightAligned(const std::string& text, std::size_t width) {
    // Too long a text loses its leading characters: 12345 in width 3 gives 345.
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

// Digits of a whole value, no leading zeros ("0" for zero).
std::string WholeDigits(double whole) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(whole), std::chars_format::fixed, 0);
    return std::string(buf, res.ptr);
}

} // namespace

std::string FormatField(const float& value, std::string_view picture) {
    const std::size_t w = picture.size();
    if (w == 0) return {};
    const std::size_t point = picture.find('.');
    const std::size_t p = point == std::string_view::npos ? 0 : point + 1; // 1-based
    std::size_t d = 0;
    bool trailing_point = false;
    if (p > 1 && p < w) d = w - p;
    if (p == w && w > 1) trailing_point = true;
    // A picture of the point alone is an integer picture of width 1.

    const double scale = std::pow(10.0, static_cast<double>(d));
    double x = static_cast<double>(value);
    // Halves round upward: 2.5 gives 3, -2.5 gives -2.
    x = std::floor(x * scale + 0.5) / scale;

    if (d == 0) {
        std::string text = (x < 0 ? "-" : " ") + WholeDigits(x);
        if (trailing_point) text += ".";
        return RightAligned(text, w);
    }
    const double i = std::trunc(x);
    const double f = std::fabs(x - i);
    // The sign comes from x, because -0.5 has the whole part 0.
    const std::string whole = (x < 0 ? "-" : "") + WholeDigits(i);
    char buf[64];
    // Adding 1 keeps leading zeros and avoids an exponent: 0.05 becomes 1.05, decimals 05.
    auto res = std::to_chars(buf, buf + sizeof buf, 1.0 + f, std::chars_format::general, 16);
    std::string one_plus(buf, res.ptr);
    const std::size_t dot = one_plus.find('.');
    std::string decimals = dot == std::string::npos ? std::string() : one_plus.substr(dot + 1);
    if (decimals.size() > d) decimals.resize(d);
    decimals.append(d - decimals.size(), '0');
    return RightAligned(whole, w - d - 1) + "." + decimals;
}

} // namespace kvx
