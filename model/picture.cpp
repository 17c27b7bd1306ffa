#include "model/picture.h"

#include <charconv>
#include <cmath>

#include "platform/error_stop.h"

namespace kvx {

namespace {

bool NumberFieldAt(std::string_view p, std::size_t i) {
    return p[i] == '#' || (p[i] == '.' && i + 1 < p.size() && p[i + 1] == '#');
}

std::string FormatNumberField(double v, int int_hashes, bool point, int decimals) {
    const int width = int_hashes + (point ? 1 : 0) + decimals;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
    std::string digits = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("%");
    if (point && decimals == 0) digits += '.';
    if (int_hashes == 0 && digits.size() > 1 && digits[0] == '0' && digits[1] == '.')
        digits.erase(0, 1);
    bool nonzero = false;
    for (char c : digits)
        nonzero |= (c >= '1' && c <= '9');
    std::string text = (v < 0 && nonzero ? "-" : "") + digits;
    if (static_cast<int>(text.size()) > width) return "%" + text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace

double Real4(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, r.ptr, d);
    return d;
}

std::string FormatPicture(std::string_view picture, const std::vector<PictureItem>& items) {
    std::string out;
    std::size_t item = 0;
    for (;;) {
        bool any_field = false;
        for (std::size_t i = 0; i < picture.size();) {
            const bool number = NumberFieldAt(picture, i);
            if (!number && picture[i] != '&') {
                out += picture[i++];
                continue;
            }
            any_field = true;
            if (item >= items.size()) return out;
            const PictureItem& it = items[item++];
            if (number) {
                int int_hashes = 0, decimals = 0;
                bool point = false;
                while (i < picture.size() && picture[i] == '#')
                    ++int_hashes, ++i;
                if (i < picture.size() && picture[i] == '.') {
                    point = true;
                    ++i;
                    while (i < picture.size() && picture[i] == '#')
                        ++decimals, ++i;
                }
                const double* v = std::get_if<double>(&it);
                if (!v) RaiseErrorStop(kErrTypeMismatch, "string in a number field");
                out += FormatNumberField(*v, int_hashes, point, decimals);
            } else {
                const std::string* t = std::get_if<std::string>(&it);
                if (!t) RaiseErrorStop(kErrTypeMismatch, "number in a string field");
                out += *t;
                ++i;
            }
        }
        if (!any_field || item >= items.size()) return out;
    }
}

} // namespace kvx
