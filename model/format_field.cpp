#include "model/format_field.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "model/number_text.h"
#include "platform/names.h"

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

// The number a text of this rule holds: blanks, then a number to the end; false for any
// other text (a field of "*").
bool ReadText(std::string_view text, double& v) {
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    const std::size_t e = text.find_last_not_of(' ') + 1;
    const auto r = std::from_chars(text.data() + b, text.data() + e, v);
    return r.ec == std::errc() && r.ptr == text.data() + e;
}

// v with decimals places, trailing zeros and a zero before the point dropped ("-.25").
std::string PlainText(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string t(buf, r.ptr);
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    if (t == "-0") t = "0";
    if (t.starts_with("0.")) t.erase(0, 1);
    if (t.starts_with("-0.")) t.erase(1, 1);
    return t;
}

// v with digits significant digits in the scaled form: "d.ddE+xx" as the model file writes
// the exponent, or "d.ddEx" in its short form.
std::string ScaledText(double v, int digits, bool short_exponent) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    const std::string t(buf, r.ptr);
    const std::size_t e = t.find('e');
    std::string mantissa = t.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    int exponent = 0;
    const char* at = t.data() + e + 1;
    if (*at == '+') ++at;
    std::from_chars(at, t.data() + t.size(), exponent);
    std::string digits_text = std::to_string(std::abs(exponent));
    if (short_exponent) return mantissa + "E" + (exponent < 0 ? "-" : "") + digits_text;
    if (digits_text.size() < 2) digits_text.insert(0, "0");
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits_text;
}

// The largest magnitude that a double rounds to a finite 4-byte real below: half a unit of
// the last place above the largest one.
constexpr double kRealLimit = 0x1.ffffffp127;

} // namespace

std::string FormatField(const float& value, const FieldPicture& picture) {
    const std::size_t w = static_cast<std::size_t>(picture.width);
    if (w == 0) return {};
    const int d = picture.decimals;

    const double scale = std::pow(10.0, static_cast<double>(d));
    double x = static_cast<double>(value);
    x = std::floor(x * scale + 0.5) / scale;

    if (d == 0) {
        std::string text = (x < 0 ? "-" : " ") + WholeDigits(x);
        if (picture.trailing_point) text += ".";
        return RightAligned(text, w);
    }
    const double i = std::trunc(x);
    const double f = std::fabs(x - i);
    const std::string whole = (x < 0 ? "-" : "") + WholeDigits(i);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, 1.0 + f, std::chars_format::general, 16);
    std::string one_plus(buf, res.ptr);
    const std::size_t dot = one_plus.find('.');
    std::string decimals = dot == std::string::npos ? std::string() : one_plus.substr(dot + 1);
    if (decimals.size() > static_cast<std::size_t>(d)) decimals.resize(static_cast<std::size_t>(d));
    decimals.append(static_cast<std::size_t>(d) - decimals.size(), '0');
    return RightAligned(whole, w - static_cast<std::size_t>(d) - 1) + "." + decimals;
}

std::string FormatField(const float& value, std::string_view picture) {
    return FormatField(value, ParseFieldPicture(picture));
}

NumberField::NumberField(std::string_view picture, int width, FieldSlot slot,
                         int zero_padded_digits)
    : picture_(ParseFieldPicture(picture)), width_(width), slot_(slot),
      zero_padded_digits_(zero_padded_digits) {}

NumberField NumberField::Free(int width, FieldSlot slot) {
    NumberField f;
    f.free_ = true;
    f.width_ = width;
    f.slot_ = slot;
    return f;
}

bool NumberField::ReadsBack(std::string_view text, double value) const {
    double v = 0;
    if (!ReadText(text, v)) return false;
    if (slot_ == FieldSlot::kInteger) return v == value;
    return std::fabs(v) < kRealLimit && static_cast<float>(v) == static_cast<float>(value);
}

// The picture's own text of value: a code zero-padded, or with no picture the number text
// after a blank in the sign's place.
std::string NumberField::PictureText(double value) const {
    if (free_) {
        const std::string t = slot_ == FieldSlot::kInteger ? IntegerText(static_cast<long>(value))
                                                           : NumberText(static_cast<float>(value));
        return value < 0 ? t : " " + t;
    }
    const float v = static_cast<float>(value);
    if (zero_padded_digits_ == 0) return FormatField(v, picture_);
    const std::size_t n = static_cast<std::size_t>(zero_padded_digits_);
    std::string t = Trim(FormatField(v, FieldPicture{zero_padded_digits_, 0, false}));
    t = std::string(n, '0') + t;
    return t.substr(t.size() - n);
}

std::string NumberField::Aligned(std::string text, double value) const {
    const std::size_t w = static_cast<std::size_t>(width_);
    if (free_) return text.size() < w && value >= 0 ? " " + text : text;
    const std::size_t shown = std::min(std::max<std::size_t>(picture_.width, text.size()), w);
    return std::string(shown - text.size(), ' ') + text;
}

// The text of at most the field's width nearest value; empty when none fits.
std::string NumberField::Nearest(double value) const {
    const std::size_t w = static_cast<std::size_t>(width_);
    const std::string own = slot_ == FieldSlot::kInteger ? IntegerText(static_cast<long>(value))
                                                         : NumberText(static_cast<float>(value));
    if (own.size() <= w && ReadsBack(own, value)) return own;
    if (slot_ == FieldSlot::kInteger) return {};
    // Candidates in order of preference at equal distance from value: plain, then scaled
    // with the exponent as the model file writes it, then in its short form; fewer digits
    // first.
    std::vector<std::string> candidates;
    for (int d = 0; d < width_; ++d)
        candidates.push_back(PlainText(value, d));
    for (bool short_exponent : {false, true})
        for (int digits = 1; digits <= 9; ++digits)
            candidates.push_back(ScaledText(value, digits, short_exponent));
    std::string best;
    double best_error = 0;
    for (const std::string& t : candidates) {
        double v = 0;
        if (t.size() > w || !ReadText(t, v)) continue;
        if (v == 0 && value != 0) continue; // a value is never shown as zero
        const double error = ReadsBack(t, value) ? 0 : std::fabs(v - value);
        if (best.empty() || error < best_error) best = t, best_error = error;
    }
    return best;
}

std::string NumberField::Text(double value) const {
    const std::size_t w = static_cast<std::size_t>(width_);
    if (!std::isfinite(value)) return std::string(w, '*');
    const std::string own = PictureText(value);
    if (own.size() <= w && ReadsBack(own, value)) return own;
    const std::string t = Nearest(value);
    if (t.empty()) return std::string(w, '*');
    return Aligned(t, value);
}

double NumberField::Stored(std::string_view text, std::string_view shown, double typed,
                           double value) const {
    if (Trim(text) == Trim(shown)) return value;
    if (slot_ == FieldSlot::kInteger) {
        const double r = std::nearbyint(typed); // halves to the even neighbour
        return r >= -32768.0 && r <= 32767.0 ? r : value;
    }
    return std::fabs(typed) < kRealLimit ? static_cast<double>(static_cast<float>(typed)) : value;
}

} // namespace kvx
