// The viewers: settings windows first, then the picture on two graphic pages (one drawn
// while the other is shown) with a key loop that walks the eye around the frame, and at the
// end a hard copy or a pen plot.
#include "plotter/viewers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "kit/eye_viewer.h"
#include "model/picture.h"
#include "model/projection.h"
#include "platform/graphic_console.h"
#include "plotter/hard_copy.h"
#include "plotter/plot_output.h"
#include "plotter/settings_windows.h"
#include "plotter/view_projection.h"

namespace kvx::plotter {

namespace {

constexpr float kDefaultStep = 10;
constexpr int kMemberColour = 2;
constexpr const char* kStatusPicture =
    "#####.## #####.## #####.## (###.###) S=####.#### M=####.####";
constexpr const char* kKeyLine =
    "AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT YE:RLUP/DN ZE:UP/DN";
constexpr const char* kHardCopyQuestion = "HARD COPY (Y/N)";
constexpr int kQuestionRow = 1, kQuestionCol = 55, kStatusRow = 23, kKeyRow = 24;

std::string StatusLine(const PlotterState& s, const ViewerSettings& st) {
    const Point3f& e = s.view.eye;
    return FormatPicture(kStatusPicture, {Real4(e.x), Real4(e.y), Real4(e.z), Real4(st.step),
                                          Real4(st.magnification), Real4(st.value_scale)});
}

// How one view draws and what it wants of the loop.
struct ViewPicture {
    std::function<void()> draw; // onto the drawing page, cleared before
    // False when the picture cannot be drawn with the settings (a value scale of 0 or
    // less would divide by zero): the redraw is refused with a beep.
    std::function<bool()> can_draw = [] { return true; };
    bool beep_on_key = true; // the viewers beep as they take a redraw key
};

// Draws, runs the key loop and returns the answer of the output question: 'P' when the
// plot flag is on (no key loop, no question), else the key typed at it in upper case.
char ViewLoop(PlotterState& s, ViewerSettings& st, const ViewPicture& view) {
    GraphicScreen& g = s.graphics;
    int draw_page = 0, shown_page = 1;
    const auto select = [&] {
        g.SetDrawPage(draw_page);
        g.SetShownPage(shown_page);
        g.SetWindow(0, 0, 639, 399);
    };
    select();
    bool plot = false;
    EyeViewer v;
    v.values = {&st.magnification, &st.value_scale, &st.step,
                &s.view.eye.x,     &s.view.eye.y,   &s.view.eye.z};
    // f1 / f2 in 8-byte reals; refused with a beep when there is no line of sight.
    v.ahead = [&](float step) {
        if (MoveAlongSight<double>(s.view.eye, s.view.view, step)) return true;
        g.Beep();
        return false;
    };
    v.draw = [&](bool first) {
        if (!first && view.beep_on_key) g.Beep();
        ProjectNodes(s.view, s.model, st.magnification);
        if (!view.can_draw()) {
            g.Beep();
            return true;
        }
        g.ClearPage();
        view.draw();
        draw_page = 1 - draw_page;
        shown_page = 1 - shown_page;
        select();
        g.Beep();
        plot = st.plot_flag;
        return !plot;
    };
    v.status = [&] { return StatusLine(s, st); };
    v.key_line = kKeyLine;
    v.status_row = kStatusRow;
    v.key_row = kKeyRow;
    RunEyeViewer(s.machine(), v);
    if (plot) return 'P';
    ConsolePrintAt(s.machine(), kQuestionRow, kQuestionCol, kHardCopyQuestion);
    return static_cast<char>(
        std::toupper(static_cast<unsigned char>(ReadViewerKey(s.machine())[0])));
}

void HardCopyScreen(PlotterState& s) {
    if (!s.hard_copy_font.loaded()) s.hard_copy_font.Load();
    HardCopy(s.machine().text(), s.graphics, s.hard_copy_font, s.printer, 7, 0);
    FeedPaper(s.printer);
}

void EraseQuestion(PlotterState& s) {
    ConsolePrintAt(s.machine(), kQuestionRow, kQuestionCol, std::string(19, ' '));
}

// The output the answer asks for: 'Y' a hard copy of the screen (blank_key_line: the key
// line goes too), 'P' the pen plot. False when there is no printer job.
bool Output(PlotterState& s, char answer, bool blank_key_line, PrinterJobKind& kind,
            const std::function<void()>& plot) {
    if (answer == 'Y') {
        EraseQuestion(s);
        if (blank_key_line) ConsolePrintAt(s.machine(), kKeyRow, 1, std::string(36, ' '));
        HardCopyScreen(s);
        kind = PrinterJobKind::kHardCopy;
        return true;
    }
    if (answer != 'P') return false;
    plot();
    kind = PrinterJobKind::kPenPlotter;
    return true;
}

void StartStep(ViewerSettings& st) {
    if (st.step == 0) st.step = kDefaultStep;
}

} // namespace

void ForceViewer(PlotterState& s, std::string_view title, ForceValues& v, int q) {
    ViewerSettings& st = s.force_settings;
    StartStep(st);
    v(2, 0) = 999;
    double largest = 0;
    for (int m = 1; m <= s.model.member_count; ++m)
        largest = std::max({largest, std::fabs(v(1, m)), std::fabs(v(2, m))});
    int16_t result = 0;
    OutputSettingsWindow(s, title, largest, st, result);
    if (result == 2) return;
    DrawingRangeWindow(s, title, result);
    if (result != 1) return;
    s.kit.WinOpen(0, 0, 80, 25, kWinSave | kWinClear, 0);
    ViewPicture view;
    view.draw = [&] { DrawForceDiagram(s, title, v, st.magnification, st.value_scale, 0, q); };
    view.can_draw = [&] { return st.value_scale > 0; };
    PrinterJobKind kind;
    const bool job = Output(s, ViewLoop(s, st, view), true, kind, [&] {
        PlotForceDiagram(s, title, v, st.plot_scale, st.plot_value_scale, q);
        EndSheet(s.printer);
    });
    s.graphics.ClearPage();
    s.kit.WinClose();
    if (job) EndPrinterJob(s, kind);
}

void DisplacementViewer(PlotterState& s, std::string_view title, const DisplacementTable& d) {
    ViewerSettings& st = s.displacement_settings;
    StartStep(st);
    double largest = 0;
    for (int n = 1; n <= s.model.node_count; ++n)
        for (int k = 1; k <= 3; ++k)
            largest = std::max(largest, std::fabs(d(n, k)));
    int16_t result = 0;
    OutputSettingsWindow(s, title, largest, st, result);
    if (result != 1) return;
    s.kit.WinOpen(0, 0, 80, 25, kWinSave | kWinClear, 0);
    ViewPicture view;
    view.draw = [&] { DrawDisplacement(s, title, d, st.magnification, st.value_scale); };
    view.can_draw = [&] { return st.value_scale > 0; };
    PrinterJobKind kind;
    const bool job = Output(s, ViewLoop(s, st, view), false, kind, [&] {
        PlotDisplacement(s, title, d, st.plot_scale, st.plot_value_scale);
        EndSheet(s.printer);
    });
    s.graphics.ClearBothPages();
    s.kit.WinClose();
    if (job) EndPrinterJob(s, kind);
}

void DrawFrame(PlotterState& s, float m) {
    GraphicScreen& g = s.graphics;
    float ex = s.view.eye.x, ey = s.view.eye.y, e = s.view.eye.z;
    ProjectPoint(s.view, ex, ey, e);
    float cx, cy;
    PictureOffset(s.view, m, cx, cy);
    ConsolePrintAt(s.machine(), 1, 1, s.frame_name);
    const auto near_screen = [](float x, float y) {
        return -50 < x && x < 690 && -50 < y && y < 450;
    };
    for (int mem = 1; mem <= s.model.member_count; ++mem) {
        const int i = s.model.start(mem), j = s.model.end(mem);
        const ProjectedNode &a = s.view.projected(i), &b = s.view.projected(j);
        const float x1 = a.x + cx, y1 = a.y + cy, x2 = b.x + cx, y2 = b.y + cy;
        if (InFrontOfEye(s.view, i, e) && InFrontOfEye(s.view, j, e) && near_screen(x1, y1) &&
            near_screen(x2, y2))
            g.Line(x1, y1, x2, y2, kMemberColour);
    }
}

void FrameMenu(PlotterState& s, const std::string& model_name) {
    ViewerSettings& st = s.frame_settings;
    StartStep(st);
    st.value_scale = 1.0f;
    st.plot_value_scale = 1.0f;
    int16_t result = 0;
    OutputSettingsWindow(s, "", 0, st, result);
    if (result != 1) return;
    s.kit.WinOpen(0, 0, 80, 25, kWinSave | kWinClear, 0);
    ViewPicture view;
    view.draw = [&] { DrawFrame(s, st.magnification); };
    view.beep_on_key = false;
    PrinterJobKind kind;
    const bool job = Output(s, ViewLoop(s, st, view), false, kind,
                            [&] { PlotFrameSheets(s, model_name, st.plot_scale); });
    s.graphics.ClearBothPages();
    s.kit.WinClose();
    if (job) EndPrinterJob(s, kind);
}

} // namespace kvx::plotter
