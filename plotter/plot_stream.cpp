/*
 * Builds each plotter command in a line buffer and writes it to the printer when complete.
 * Parameters are set in 14-column zones, with col_ following the length of line_ so that a long
 * command can be carried over to a new line. The pen position remembered between commands lets a
 * pen-down move that goes nowhere be dropped.
 */
#include "plotter/plot_stream.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kvx::plotter {

namespace {

constexpr int kZone = 14;
constexpr int kLineWidth = 80;
constexpr int kMaxDecimals = 8;

// The plain decimal text of |v| rounded to digits significant digits.
std::string PlainDigits(double v, int digits) {
    char buf[64];
    // Scientific form with digits - 1 decimals yields exactly the wanted significant digits; the
    // mantissa and exponent are then taken apart to place the point by hand.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    const std::string sci(buf, res.ptr);
    const auto epos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + epos + 1);
    std::string mant = sci.substr(0, 1) + (epos > 2 ? sci.substr(2, epos - 2) : "");
    while (mant.size() > 1 && mant.back() == '0')
        mant.pop_back();
    const int k = static_cast<int>(mant.size());
    if (exponent >= 0) {
        const int whole = exponent + 1;
        // 1500 has mantissa 15 and exponent 3, so two zeros are added; 123.4 has mantissa 1234 and
        // exponent 2, so the point goes after three digits.
        return k <= whole ? mant + std::string(whole - k, '0')
                          : mant.substr(0, whole) + "." + mant.substr(whole);
    }
    // No zero stands before the point: 0.05 has exponent -2 and becomes .05.
    return "." + std::string(-exponent - 1, '0') + mant;
}

} // namespace

std::string PlotNumberText(const PlotItem& item) {
    double v = item.value;
    // Infinity and NaN have no plotter text, so they print as 0.
    if (!std::isfinite(v)) v = 0;
    std::string text;
    if (item.kind == PlotItem::kInt) {
        text = std::to_string(std::llabs(static_cast<long long>(v)));
    } else {
        text = v == 0 ? "0" : PlainDigits(std::fabs(v), item.kind == PlotItem::kSingle ? 7 : 16);
        const auto point = text.find('.');
        // Too many decimals means rounding again to eight: .0000123456 becomes .00001235. A value
        // that rounds away entirely ends as 0, and loses its minus sign below.
        if (point != std::string::npos && text.size() - point - 1 > kMaxDecimals) {
            char buf[400];
            auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed,
                                     kMaxDecimals);
            text.assign(buf, res.ptr);
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.') text.pop_back();
            if (text.size() > 1 && text[0] == '0') text.erase(0, 1);
            if (text.empty()) text = "0";
        }
    }
    return (v < 0 && text != "0" ? "-" : " ") + text + " ";
}

void PlotStream::Put(std::string_view item) {
    line_.append(item);
    col_ += static_cast<int>(item.size());
}

void PlotStream::Zone() {
    // Always moves on, even from a zone's first column: column 2 goes to 14, and 14 to 28. After
    // column 56 the next zone would end at 84, past the line width, so the parameter starts a new
    // line at column 0.
    const int next = (col_ / kZone + 1) * kZone;
    if (next + kZone > kLineWidth) {
        EndLine();
        return;
    }
    line_.append(static_cast<std::size_t>(next - col_), ' ');
    col_ = next;
}

void PlotStream::EndLine() {
    line_.append("\r\n");
    printer_.DeviceWrite(line_);
    line_.clear();
    col_ = 0;
}

// True only for a single-point PD to the exact place the pen is known to be, as in PU 10,20
// followed by PD 10,20. Otherwise it records the last coordinate pair; IN, or a move without
// coordinates, makes the position unknown.
bool PlotStream::StaysPut(std::string_view mnemonic, std::initializer_list<PlotItem> params) {
    const bool move = mnemonic == "PU" || mnemonic == "PD";
    if (!move || params.size() < 2) {
        if (move || mnemonic == "IN") pen_known_ = false;
        return false;
    }
    const double x = params.end()[-2].value, y = params.end()[-1].value;
    const bool stays =
        mnemonic == "PD" && params.size() == 2 && pen_known_ && x == pen_x_ && y == pen_y_;
    pen_known_ = true;
    pen_x_ = x;
    pen_y_ = y;
    return stays;
}

void PlotStream::Line(std::string_view mnemonic, std::initializer_list<PlotItem> params) {
    if (StaysPut(mnemonic, params)) return;
    Put(mnemonic);
    for (const PlotItem& p : params) {
        Zone();
        Put(PlotNumberText(p));
    }
    EndLine();
}

// Differs from Line in that the first parameter follows the mnemonic directly, without a zone
// step.
void PlotStream::LineDirect(std::string_view mnemonic, std::initializer_list<PlotItem> params) {
    if (StaysPut(mnemonic, params)) return;
    Put(mnemonic);
    bool first = true;
    for (const PlotItem& p : params) {
        if (!first) Zone();
        first = false;
        Put(PlotNumberText(p));
    }
    EndLine();
}

void PlotStream::Label(std::string_view text) {
    pen_known_ = false; // the label leaves the pen at its end
    Put("LB");
    Put(text);
    // The terminator must close the text, or the plotter would take the following commands as part
    // of the label.
    Put(std::string_view(&kLabelEnd, 1));
    EndLine();
}

} // namespace kvx::plotter
