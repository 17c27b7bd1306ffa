#include "plotter/plot_output.h"

#include <vector>

#include "platform/graphic_console.h"
#include "plotter/plot_body.h"
#include "plotter/plot_sheet.h"
#include "plotter/view_projection.h"

namespace kvx::plotter {

namespace {

// Where the sheet puts picture points at magnification 1: the frame at 1 : p with model
// metres as plot millimetres, its projected extent centred on the sheet's middle.
struct SheetPlacement {
    double f = 1, ox = 0, oy = 0;
    // With p = 100, f is 0.1, so 5 model units become 50 on the sheet. An extent from 0 to 20 then
    // gives ox = 190 - 20 / 0.2 = 90, and its middle, 10, lands on 100 + 90 = 190. p must not be
    // zero, since every placement divides by f.
    SheetPlacement(const ViewState& v, float p) : f(p / 1000.0) {
        ox = kSheetMiddleX - (static_cast<double>(v.least_x) + v.greatest_x) / (2 * f);
        oy = kSheetMiddleY - (static_cast<double>(v.least_y) + v.greatest_y) / (2 * f);
    }
    SheetPoint Place(float x, float y) const { return {x / f + ox, y / f + oy}; }
};

float EyeDistance(PlotterState& s) {
    float x = s.view.eye.x, y = s.view.eye.y, z = s.view.eye.z;
    ProjectPoint(s.view, x, y, z);
    return z;
}

SheetPoint NodeOnSheet(PlotterState& s, const SheetPlacement& at, int node, float dx = 0,
                       float dy = 0, float dz = 0) {
    ProjectOffsetNode(s.view, s.model, node, dx, dy, dz);
    return at.Place(dx, dy);
}

// A null value_scale leaves the value scale line out of the title block.
void BeginSheet(PlotterState& s, PlotStream& out, const std::string& title, float p,
                const float* value_scale) {
    PlotSheetSetup(out);
    PlotBorder(out);
    TitleBlock b;
    b.title = title;
    b.frame_scale = p;
    b.has_value_scale = value_scale != nullptr;
    b.value_scale = value_scale ? *value_scale : 0;
    b.frame_name = s.frame_name;
    b.eye = s.view.eye;
    b.view = s.view.view;
    b.bird = Perspective(s.view);
    PlotTitleBlock(out, b);
}

// The pen widths and the sheet of a force or displacement plot, with its value scale.
void BeginResultSheet(PlotterState& s, PlotStream& out, std::string_view title, float p, float v) {
    PlotPenWidths(out);
    BeginSheet(s, out, std::string(title), p, &v);
}

// Member m's end points on the sheet; true when it passes the sheets' visibility test: both
// ends before the eye and on the sheet's area.
bool MemberOnSheet(PlotterState& s, const SheetPlacement& at, float e, int m, SheetPoint& p1,
                   SheetPoint& p2) {
    const int i = s.model.start(m), j = s.model.end(m);
    p1 = NodeOnSheet(s, at, i);
    p2 = NodeOnSheet(s, at, j);
    return InFrontOfEye(s.view, i, e) && InFrontOfEye(s.view, j, e) && OnSheet(p1) && OnSheet(p2);
}

} // namespace

void PlotForceDiagram(PlotterState& s, std::string_view title, ForceValues& f, float p, float v,
                      int q) {
    PlotStream out(s.printer);
    BeginResultSheet(s, out, title, p, v);
    const SheetPlacement at(s.view, p);
    const float e = EyeDistance(s);
    const double factor = -1.0 / v;
    std::vector<ForcePlotMember> members;
    for (int m = 1; m <= s.model.member_count; ++m) {
        ForcePlotMember pm;
        pm.number = m;
        pm.i = s.model.start(m);
        pm.j = s.model.end(m);
        pm.f1 = f(1, m);
        pm.f2 = f(2, m);
        const bool visible = MemberOnSheet(s, at, e, m, pm.p1, pm.p2);
        MemberAxesTable a{};
        const bool axes = MemberAxes(s.model, m, a);
        const auto tip = [&](int node, double value) {
            const Point3f d = OrdinateOffset(a, q, factor, value);
            return NodeOnSheet(s, at, node, d.x, d.y, d.z);
        };
        pm.t1 = tip(pm.i, pm.f1);
        pm.t2 = tip(pm.j, pm.f2);
        pm.visible = axes && visible;
        members.push_back(pm);
    }
    const auto ranges = [&](int m) {
        int n = 0;
        for (int k = 1; k <= kDrawingRanges; ++k)
            n += s.range_start[k] <= m && m <= s.range_end[k];
        return n;
    };
    PlotForceBody(out, members, ranges, s.value_flag, v);
}

void PlotDisplacement(PlotterState& s, std::string_view title, const DisplacementTable& d, float p,
                      float v) {
    PlotStream out(s.printer);
    BeginResultSheet(s, out, title, p, v);
    const SheetPlacement at(s.view, p);
    const float e = EyeDistance(s);
    // Indexed by user node number, with slot 0 unused. Each node is projected once and shared by
    // the members that meet there.
    std::vector<SheetPoint> moved(static_cast<std::size_t>(s.model.node_count) + 1);
    // A displacement of 0.02 at v = 0.01 shifts the node by 2 model units before projection, so a
    // smaller v exaggerates the shape.
    for (int n = 1; n <= s.model.node_count; ++n)
        moved[n] = NodeOnSheet(s, at, n, static_cast<float>(d(n, 1) / v),
                               static_cast<float>(d(n, 2) / v), static_cast<float>(d(n, 3) / v));
    std::vector<DisplacementPlotMember> members;
    for (int m = 1; m <= s.model.member_count; ++m) {
        DisplacementPlotMember pm;
        // Visibility rests on the undisplaced ends alone; q1 and q2 take no part in the test.
        pm.visible = MemberOnSheet(s, at, e, m, pm.p1, pm.p2);
        pm.q1 = moved.at(static_cast<std::size_t>(s.model.start(m)));
        pm.q2 = moved.at(static_cast<std::size_t>(s.model.end(m)));
        members.push_back(pm);
    }
    PlotDisplacementBody(out, members);
}

void PlotFrameSheets(PlotterState& s, const std::string& model_name, float p) {
    PlotStream out(s.printer);
    const float e = EyeDistance(s);
    PlotPenWidths(out);
    const SheetPlacement at(s.view, p);
    std::vector<FramePlotNode> nodes;
    for (int n = 1; n <= s.model.node_count; ++n) {
        FramePlotNode pn;
        pn.number = n;
        pn.p = NodeOnSheet(s, at, n);
        pn.visible = InFrontOfEye(s.view, n, e) && OnSheet(pn.p);
        nodes.push_back(pn);
    }
    std::vector<FramePlotMember> members;
    for (int m = 1; m <= s.model.member_count; ++m) {
        FramePlotMember pm;
        pm.number = m;
        pm.visible = MemberOnSheet(s, at, e, m, pm.start, pm.end);
        members.push_back(pm);
    }
    for (int sheet = 1; sheet <= 2; ++sheet) {
        BeginSheet(s, out, (sheet == 1 ? "NODE No.  (" : "MEMBER No.  (") + model_name + ")", p,
                   nullptr);
        PlotFrameBody(out, sheet, nodes, members);
        out.Line("AF");
    }
}

void EndSheet(Printer& printer) {
    PlotStream(printer).Line("AF");
}

void EndPrinterJob(PlotterState& s, PrinterJobKind kind) {
    std::string note = PrinterJobNote(s.printer.EndJob(s.data_directory, kind));
    // Padding with blanks wipes what an earlier, longer note left on the row; a note that is too
    // long is cut one column short of the screen width.
    note.resize(TextScreen::kCols - 1, ' ');
    ConsolePrintAt(s.machine(), TextScreen::kRows, 1, note);
}

} // namespace kvx::plotter
