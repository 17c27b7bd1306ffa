#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/error_stop.h"

namespace kvx {

std::string NumberText(float v) {
    if (!std::isfinite(v))
        RaiseErrorStop(kErrOverflow, "number text of a value that is not finite");
    if (v == 0.0f) return "0";

    // d.dddddde[+-]xx: the exact value of v rounded to 7 significant digits.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
    std::string sci(buf, res.ptr);
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    const auto epos = sci.find('e');
    int exponent = std::atoi(sci.c_str() + epos + 1);
    std::string digits = sci.substr(0, 1) + sci.substr(2, epos - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int k = static_cast<int>(digits.size());

    // Digit positions of the plain form: the integer digits and fraction digits; for a value
    // below 1 the zeros between the point and the first significant digit count too.
    const int positions = exponent >= 0 ? std::max(exponent + 1, k) : (-exponent - 1) + k;
    std::string out = negative ? "-" : "";
    if (positions <= 7) {
        if (exponent >= 0) {
            const int whole = exponent + 1;
            if (k <= whole) {
                out += digits + std::string(whole - k, '0');
            } else {
                out += digits.substr(0, whole) + "." + digits.substr(whole);
            }
        } else {
            out += "." + std::string(-exponent - 1, '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    const int a = std::abs(exponent);
    if (a < 10) out += '0';
    out += std::to_string(a);
    return out;
}

std::string IntegerText(long v) {
    return std::to_string(v);
}

std::string IntegerWithBlank(long v) {
    return (v >= 0 ? " " : "") + IntegerText(v);
}

} // namespace kvx
