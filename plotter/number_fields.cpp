#include "plotter/number_fields.h"

#include <charconv>
#include <cmath>

#include "kit/form.h"
#include "model/number_text.h"

namespace kvx::plotter {

std::string ShortText(float v) {
    std::string t = NumberText(v);
    return v >= 0 ? " " + t : t;
}

namespace {

std::string Fixed(float v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed,
                           decimals);
    std::string t(buf, r.ptr);
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    if (t == "-0") t = "0";
    // No zero before a leading point, as the package writes numbers.
    if (t.starts_with("0.")) t.erase(0, 1);
    if (t.starts_with("-0.")) t.erase(1, 1);
    return t;
}

// Mantissa of `digits` significant digits and a plain exponent: "1.2E4", "-3E-7".
std::string Exponent(float v, int digits) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                           std::chars_format::scientific, digits - 1);
    std::string t(buf, r.ptr);
    const std::size_t e = t.find('e');
    std::string mant = t.substr(0, e);
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0')
            mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    int exp = 0;
    std::size_t at = e + 1;
    if (at < t.size() && t[at] == '+') ++at;
    std::from_chars(t.data() + at, t.data() + t.size(), exp);
    return mant + "E" + std::to_string(exp);
}

} // namespace

std::string FitNumberText(float v, int width) {
    const std::string shortest = ShortText(v);
    if (static_cast<int>(shortest.size()) <= width) return shortest;
    if (static_cast<int>(shortest.size()) - 1 <= width && v >= 0) return shortest.substr(1);
    // Fewer decimals, as long as the value keeps a significant digit.
    if (std::fabs(v) >= 1e-3f && std::fabs(v) < 1e7f) {
        for (int d = 6; d >= 0; --d) {
            const std::string t = Fixed(v, d);
            if (static_cast<int>(t.size()) <= width && (t != "0" || v == 0)) {
                if (static_cast<int>(t.size()) < width && v >= 0) return " " + t;
                return t;
            }
        }
    }
    for (int digits = 7; digits >= 1; --digits) {
        const std::string t = Exponent(v, digits);
        if (static_cast<int>(t.size()) <= width) return t;
    }
    return Exponent(v, 1);
}

float FieldValue(std::string_view text, std::string_view shown, float value) {
    if (Trim(text) == Trim(shown)) return value;
    return static_cast<float>(ReadFieldNumber(text));
}

std::string PutNumberField(Kit& kit, int n, float value, int width) {
    FldSet(kit, n, FitNumberText(value, width));
    // What the field holds: a text the field had to cut still counts as unedited.
    std::string t;
    FldGet(kit, n, t);
    return t;
}

float GetNumberField(Kit& kit, int n, std::string_view shown, float value) {
    std::string text;
    FldGet(kit, n, text);
    return FieldValue(text, shown, value);
}

} // namespace kvx::plotter
