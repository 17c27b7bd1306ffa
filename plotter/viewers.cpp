// For now each viewer asks for the eye point, draws its picture once at a magnification that
// fits the screen (the largest value drawn a tenth of the frame's size, values written over
// every member) and waits for ESC; the settings windows and the key loop come with the full
// viewers.
#include "plotter/viewers.h"

#include <algorithm>
#include <cmath>

#include "plotter/view_projection.h"

namespace kvx::plotter {

namespace {

constexpr int kEsc = 27;

// Magnification that puts the projected extent on four fifths of the screen.
float FitMagnification(const ViewState& v) {
    const float cx = v.greatest_x == v.least_x ? 1E+09f : 639 / (v.greatest_x - v.least_x);
    const float cy = v.greatest_y == v.least_y ? 1E+09f : 399 / (v.greatest_y - v.least_y);
    return static_cast<float>(std::floor(std::min(cx, cy) * 0.8 * 1000) / 1000);
}

// Value scale that draws the largest value as a tenth of the frame's extent.
float FitValueScale(const ViewState& v, double largest) {
    const double extent = std::max(v.greatest_x - v.least_x, v.greatest_y - v.least_y);
    const double scale = extent > 0 ? largest / (0.1 * extent) : largest;
    return scale > 0 ? static_cast<float>(scale) : 1.0f;
}

template <class Draw> void ShowOnce(PlotterState& s, float m, Draw draw) {
    GraphicScreen& g = s.graphics;
    s.kit.WinOpen(0, 0, 80, 25, kWinSave | kWinClear, 0);
    g.SetDrawPage(0);
    g.SetShownPage(1);
    g.SetWindow(0, 0, 639, 399);
    ProjectNodes(s, m);
    g.ClearPage();
    draw();
    g.SetDrawPage(1);
    g.SetShownPage(0);
    g.SetWindow(0, 0, 639, 399);
    g.Beep();
    int16_t key = 0, scan = 0;
    do {
        s.kit.KeyWait(key, scan);
    } while (key != kEsc);
    g.ClearPage();
}

} // namespace

void ForceViewer(PlotterState& s, std::string_view title, ForceValues& v, int q) {
    int16_t result = 0;
    EyeViewWindow(s, result);
    if (result != 1) return;
    double largest = 0;
    for (int m = 1; m <= s.model.member_count; ++m)
        largest = std::max({largest, std::fabs(v(1, m)), std::fabs(v(2, m))});
    const float mag = FitMagnification(s.view), scale = FitValueScale(s.view, largest);
    s.value_flag = -1;
    if (s.range_start[1] == 0) s.range_start[1] = 1;
    if (s.range_end[1] == 0) s.range_end[1] = s.model.member_count;
    ShowOnce(s, mag, [&] { DrawForceDiagram(s, title, v, mag, scale, 0, q); });
    s.kit.WinClose();
}

void DisplacementViewer(PlotterState& s, std::string_view title, const DisplacementTable& d) {
    int16_t result = 0;
    EyeViewWindow(s, result);
    if (result != 1) return;
    double largest = 0;
    for (int n = 1; n <= s.model.node_count; ++n)
        for (int k = 1; k <= 3; ++k)
            largest = std::max(largest, std::fabs(d(n, k)));
    const float mag = FitMagnification(s.view), scale = FitValueScale(s.view, largest);
    ShowOnce(s, mag, [&] { DrawDisplacement(s, title, d, mag, scale); });
    ClearBothPages(s.graphics);
    s.kit.WinClose();
}

void FrameMenu(PlotterState&, const std::string&) {}

} // namespace kvx::plotter
