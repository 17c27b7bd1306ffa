// The pen plotter's command stream: HP-GL instructions, one a printer line, sent to the
// printer device. A line is the instruction's mnemonic and its parameters; items are joined
// by the zone separator (blanks up to the next 14-column print zone, or the line's end when
// that zone would not fit in the 80 columns) or by the plain separator (nothing).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace kvx::plotter {

// One parameter: a 16-bit integer, a 4-byte real (7 significant digits) or an 8-byte real
// (16), written with a leading "-" or blank and one trailing blank.
struct PlotItem {
    enum Kind { kInt, kSingle, kDouble } kind;
    double value;
};
inline PlotItem PlotInt(int v) {
    return {PlotItem::kInt, static_cast<double>(v)};
}
inline PlotItem PlotSingle(float v) {
    return {PlotItem::kSingle, v};
}
inline PlotItem PlotDouble(double v) {
    return {PlotItem::kDouble, v};
}

// A parameter's text. Plotters and readers of HP-GL take plain decimals only, so a value
// is never written with an exponent: it is rounded to its significant digits and to at most
// 8 decimals (a value below 0.000000005 is 0). No 0 stands before a leading point.
std::string PlotNumberText(const PlotItem& item);

inline constexpr char kLabelEnd = '\x03'; // ETX ends every label

class PlotStream {
  public:
    explicit PlotStream(Printer& printer) : printer_(printer) {}

    // mnemonic, then each parameter after a zone separator.
    void Line(std::string_view mnemonic, std::initializer_list<PlotItem> params = {});
    // The same with the plain separator after the mnemonic ("PD" directly before a point).
    void LineDirect(std::string_view mnemonic, std::initializer_list<PlotItem> params);
    // A "PD" to the point the pen is at is left out: it would draw nothing, and readers of
    // the stream warn about a line of no length.

    // "LB" + text + ETX.
    void Label(std::string_view text);

  private:
    bool StaysPut(std::string_view mnemonic, std::initializer_list<PlotItem> params);
    void Put(std::string_view item);
    void Zone();
    void EndLine();
    Printer& printer_;
    std::string line_;
    int col_ = 0;
    bool pen_known_ = false;
    double pen_x_ = 0, pen_y_ = 0;
};

} // namespace kvx::plotter
