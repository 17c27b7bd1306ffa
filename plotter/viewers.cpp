// The viewers: settings windows first, then the picture on two graphic pages (one drawn
// while the other is shown) with a key loop that walks the eye around the frame, and at the
// end a hard copy or a pen plot.
#include "plotter/viewers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "model/picture.h"
#include "platform/graphic_console.h"
#include "plotter/hard_copy.h"
#include "plotter/plot_output.h"
#include "plotter/settings_windows.h"
#include "plotter/view_projection.h"

namespace kvx::plotter {

namespace {

constexpr int kEsc = 27, kBs = 8, kReturn = 13;
constexpr int kF1 = 59, kF2 = 60;
constexpr float kDefaultStep = 10;
constexpr int kMemberColour = 2;
constexpr const char* kStatusPicture =
    "#####.## #####.## #####.## (###.###) S=####.#### M=####.####";
constexpr const char* kKeyLine =
    "AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT YE:RLUP/DN ZE:UP/DN";
constexpr const char* kHardCopyQuestion = "HARD COPY (Y/N)";
constexpr int kQuestionRow = 1, kQuestionCol = 55, kStatusRow = 23, kKeyRow = 24;

// Special keys that move the eye point: PC key code, axis (0 X, 1 Y, 2 Z), direction.
struct EyeKey {
    int code, axis, sign;
};
constexpr EyeKey kEyeKeys[] = {{81, 1, +1}, {73, 1, -1}, {72, 2, +1},
                               {80, 2, -1}, {75, 0, -1}, {77, 0, +1}};

// Special keys that change a setting by the step (DEL changes the step itself by 1).
struct SettingKey {
    int code;
    float ViewerSettings::*setting;
    int sign;
    bool by_one;
};
constexpr SettingKey kSettingKeys[] = {
    {65, &ViewerSettings::magnification, -1, false},
    {66, &ViewerSettings::magnification, +1, false},
    {67, &ViewerSettings::value_scale, -1, false},
    {68, &ViewerSettings::value_scale, +1, false},
    {83, &ViewerSettings::step, -1, true},
};

enum class Then { kRedraw, kStatus, kLeave };

float& Axis(Point3f& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// f1 and f2: eye and view point move together along the line of sight. Refused when the
// eye is on the view point (no line of sight).
bool MoveAlongSight(ViewState& v, float step, int sign) {
    const double dx = static_cast<double>(v.view.x) - v.eye.x;
    const double dy = static_cast<double>(v.view.y) - v.eye.y;
    const double dz = static_cast<double>(v.view.z) - v.eye.z;
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (l == 0) return false;
    const double k = sign * static_cast<double>(step) / l;
    for (Point3f* p : {&v.eye, &v.view}) {
        p->x = static_cast<float>(p->x + k * dx);
        p->y = static_cast<float>(p->y + k * dy);
        p->z = static_cast<float>(p->z + k * dz);
    }
    return true;
}

// One key of the viewers' key table.
Then ActOnKey(PlotterState& s, ViewerSettings& st, const std::string& key) {
    if (key.empty()) return Then::kStatus;
    if (key[0] != 0) {
        const int c = static_cast<unsigned char>(key[0]);
        if (c == kEsc) return Then::kLeave;
        if (c == kReturn) return Then::kRedraw;
        if (c == kBs) st.step += 1;
        return Then::kStatus;
    }
    const int code = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
    for (const EyeKey& k : kEyeKeys)
        if (k.code == code) {
            Axis(s.view.eye, k.axis) += k.sign * st.step;
            return Then::kRedraw;
        }
    if (code == kF1 || code == kF2) {
        if (MoveAlongSight(s.view, st.step, code == kF1 ? +1 : -1)) return Then::kRedraw;
        s.graphics.Beep();
        return Then::kStatus;
    }
    for (const SettingKey& k : kSettingKeys)
        if (k.code == code) {
            st.*k.setting += k.sign * (k.by_one ? 1.0f : st.step);
            break;
        }
    return Then::kStatus;
}

// Waits for a key and discards the keys typed after it.
std::string NextKey(Machine& m) {
    std::string key;
    while (key.empty()) {
        m.WaitForKey();
        key = m.Inkey();
    }
    while (!m.Inkey().empty()) {
    }
    return key;
}

void StatusLines(PlotterState& s, const ViewerSettings& st) {
    const Point3f& e = s.view.eye;
    ConsolePrintAt(
        s.machine(), kStatusRow, 1,
        FormatPicture(kStatusPicture, {Real4(e.x), Real4(e.y), Real4(e.z), Real4(st.step),
                                       Real4(st.magnification), Real4(st.value_scale)}));
    ConsolePrintAt(s.machine(), kKeyRow, 1, kKeyLine);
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
    ProjectNodes(s.view, s.model, st.magnification);
    bool redraw = true;
    for (;;) {
        if (redraw) {
            if (view.can_draw()) {
                g.ClearPage();
                view.draw();
                draw_page = 1 - draw_page;
                shown_page = 1 - shown_page;
                select();
                g.Beep();
                if (st.plot_flag) return 'P';
            } else {
                g.Beep();
            }
        }
        StatusLines(s, st);
        const Then then = ActOnKey(s, st, NextKey(s.machine()));
        if (then == Then::kLeave) break;
        redraw = then == Then::kRedraw;
        if (redraw) {
            if (view.beep_on_key) g.Beep();
            ProjectNodes(s.view, s.model, st.magnification);
        }
    }
    ConsolePrintAt(s.machine(), kQuestionRow, kQuestionCol, kHardCopyQuestion);
    return static_cast<char>(std::toupper(static_cast<unsigned char>(NextKey(s.machine())[0])));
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
