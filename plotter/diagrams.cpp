#include "plotter/diagrams.h"

#include <charconv>
#include <cmath>

#include "model/format_field.h"
#include "model/number_text.h"
#include "platform/graphic_console.h"
#include "plotter/number_fields.h"
#include "plotter/view_projection.h"

namespace kvx::plotter {

namespace {

constexpr uint16_t kDashed = 0xAAAA;
constexpr uint16_t kDottedA = 0x1111;
constexpr uint16_t kDottedB = 0x8888;
constexpr uint16_t kSolid = 0xFFFF;
constexpr int kMemberColour = 2;
constexpr int kOrdinateColour = 7;
constexpr int kDisplacementColour = 1;
constexpr float kLabelWidth = 54; // nine characters of six pixels
// Two end values no further apart than this count as one, so a joint between members gets a single
// label.
constexpr double kSameValue = 1.0;
constexpr double kNoPreviousValue = -9E+10;
constexpr const char* kLabelPicture = "#######.#";

struct Pt {
    float x = 0, y = 0;
};

// Draws the part of a-b inside the screen; false when none is.
bool ClipLine(GraphicScreen& g, Pt a, Pt b, int colour, uint16_t style) {
    int16_t X[6], Y[6], n = 0;
    ClipToScreen(a.x, a.y, b.x, b.y, X, Y, n);
    // Fewer than two points leave no line to draw.
    if (n < 2) return false;
    g.Line(X[0], Y[0], X[1], Y[1], colour, style);
    return true;
}

void PrintHeadings(PlotterState& s, std::string_view title) {
    ConsolePrintAt(s.machine(), 1, 1, s.frame_name);
    ConsolePrintAt(s.machine(), 2, 1, title);
}

// Label direction from a base point to its ordinate end: across the ordinate, turned so
// that the text never runs down and to the left.
void LabelDirection(Pt base, Pt tip, float& ux, float& uy) {
    const float vx = tip.x - base.x, vy = tip.y - base.y;
    const float l = std::sqrt(vx * vx + vy * vy);
    // A zero ordinate has no direction, and dividing by its length would give NaN.
    if (l == 0) {
        ux = 0, uy = 1;
    } else {
        ux = -vx / l, uy = vy / l;
    }
    // A tip 3 right of and 4 above its base (vx 3, vy -4) gives -0.6, -0.8, which is turned to
    // 0.6, 0.8.
    if (ux < 0 && uy < 0) ux = -ux, uy = -uy;
}

bool InRange(const PlotterData& d, int m, int k) {
    return d.range_start[k] <= m && m <= d.range_end[k];
}

} // namespace

ForceValues MakeForceValues(const PlotModel& model) {
    return ForceValues(0, 2, 0, model.member_count);
}

Point3f OrdinateOffset(const MemberAxesTable& a, int q, double factor, double value) {
    const int axis = (q == 3 || q == 5) ? 7 : 4; // local z for Fz and My, else local y
    const double k = factor * value;
    return {static_cast<float>(k * a[axis]), static_cast<float>(k * a[axis + 1]),
            static_cast<float>(k * a[axis + 2])};
}

void PictureOffset(const ViewState& view, float m, float& cx, float& cy) {
    cx = 320 - (view.least_x + view.greatest_x) * m / 2;
    cy = 200 - (view.least_y + view.greatest_y) * m / 2;
}

void DrawForceDiagram(PlotterState& s, std::string_view title, ForceValues& f, float m, float v,
                      int shift, int q) {
    GraphicScreen& g = s.graphics;
    f(2, 0) = kNoPreviousValue;
    float cx, cy;
    PictureOffset(s.view, m, cx, cy);
    s.labels.Reset();
    PrintHeadings(s, title);
    const float factor = -1 / v;
    int previous_end = 0;
    const float sh = static_cast<float>(shift) * kLabelWidth;
    for (int mem = 1; mem <= s.model.member_count; ++mem) {
        const int i = s.model.start(mem), j = s.model.end(mem);
        MemberAxesTable a{};
        if (!MemberAxes(s.model, mem, a)) continue; // refused before drawing; no NaN picture
        auto ordinate = [&](int node, double value) {
            Point3f d = OrdinateOffset(a, q, factor, value);
            ProjectOffsetNode(s.view, s.model, node, d.x, d.y, d.z);
            return Pt{m * d.x + cx, m * d.y + cy};
        };
        const Pt t1 = ordinate(i, f(1, mem)), t2 = ordinate(j, f(2, mem));
        if (i != previous_end) s.labels.Reset();
        const Pt p1{s.view.projected(i).x + cx, s.view.projected(i).y + cy};
        const Pt p2{s.view.projected(j).x + cx, s.view.projected(j).y + cy};
        if (ClipLine(g, p1, p2, kMemberColour, kDashed)) {
            for (int k = 1; k <= kDrawingRanges; ++k) {
                if (!InRange(s, mem, k)) continue;
                float ux, uy;
                if (s.value_flag && std::fabs(f(2, mem - 1) - f(1, mem)) > kSameValue) {
                    LabelDirection(p1, t1, ux, uy);
                    float x = t1.x + uy - sh * ux, y = t1.y + ux + sh * uy;
                    DrawValueLabel(s, x, y, f(1, mem), -ux, uy, kOrdinateColour);
                }
                ClipLine(g, p1, t1, kOrdinateColour, kSolid);
                ClipLine(g, t2, t1, kOrdinateColour, kSolid);
                ClipLine(g, t2, p2, kOrdinateColour, kSolid);
                if (s.value_flag) {
                    LabelDirection(p2, t2, ux, uy);
                    const float gap = (p2.x - p1.x) * m * uy < 6 ? 1.0f : 7.0f;
                    float x = t2.x - gap * uy + sh * ux, y = t2.y - gap * ux - sh * uy;
                    DrawValueLabel(s, x, y, f(2, mem), -ux, uy, kOrdinateColour);
                }
            }
        }
        previous_end = j;
    }
}

void DrawDisplacement(PlotterState& s, std::string_view title, const DisplacementTable& d, float m,
                      float v) {
    GraphicScreen& g = s.graphics;
    float ex = s.view.eye.x, ey = s.view.eye.y, e = s.view.eye.z;
    ProjectPoint(s.view, ex, ey, e);
    const int nodes = s.model.node_count;
    Table<Pt> moved(1, nodes);
    for (int n = 1; n <= nodes; ++n) {
        float dx = static_cast<float>(d(n, 1) / v), dy = static_cast<float>(d(n, 2) / v);
        float dz = static_cast<float>(d(n, 3) / v);
        ProjectOffsetNode(s.view, s.model, n, dx, dy, dz);
        moved(n) = {dx, dy};
    }
    PrintHeadings(s, title);
    float cx, cy;
    PictureOffset(s.view, m, cx, cy);
    for (int mem = 1; mem <= s.model.member_count; ++mem) {
        const int i = s.model.start(mem), j = s.model.end(mem);
        if (!InFrontOfEye(s.view, i, e) || !InFrontOfEye(s.view, j, e)) continue;
        const Pt p1{s.view.projected(i).x + cx, s.view.projected(i).y + cy};
        const Pt p2{s.view.projected(j).x + cx, s.view.projected(j).y + cy};
        const Pt q1{m * moved(i).x + cx, m * moved(i).y + cy};
        const Pt q2{m * moved(j).x + cx, m * moved(j).y + cy};
        if (!ClipLine(g, p1, p2, kMemberColour, kDashed)) continue;
        ClipLine(g, p1, q1, kDisplacementColour, kDottedA);
        ClipLine(g, q1, q2, kOrdinateColour, kSolid);
        ClipLine(g, p2, q2, kDisplacementColour, kDottedB);
    }
}

void DrawValueLabel(PlotterScreen& s, float& x, float& y, double value, float c, float sn,
                    float colour) {
    float v = static_cast<float>(value);
    const std::string label = Trim(FormatFixed(v, kLabelPicture));
    PlaceLabelText(s.graphics, s.glyphs, s.labels, x, y, value, label, c, sn, colour,
                   GlyphForm::kPlotter);
}

void LoadDigitFont(PlotterScreen& s) {
    LoadGlyphCache(s.graphics, s.glyphs);
}

std::string FormatFixed(float& value, std::string_view picture) {
    const FieldPicture shape = ParseFieldPicture(picture);
    const int length = shape.width, decimals = shape.decimals;
    const bool trailing_point = shape.trailing_point;
    const double scale = std::pow(10.0, decimals);
    // The rounded value in units of the last decimal, a whole number in 8 bytes.
    const double units = std::floor(static_cast<double>(value) * scale + 0.5);
    value = static_cast<float>(units / scale);
    const std::string blanks(static_cast<std::size_t>(length), ' ');
    auto right = [](const std::string& t, int n) {
        return n <= 0 ? std::string() : t.substr(t.size() - std::min<std::size_t>(t.size(), n));
    };
    if (decimals == 0)
        return right(blanks + ShortText(value) + (trailing_point ? "." : ""), length);
    // Whole part and decimals come from the rounded units, not from the 4-byte value: its
    // fraction is short of the rounded one (12345.6 is 12345.5996 in 4 bytes).
    double fraction = std::isfinite(units) ? std::fmod(std::fabs(units), scale) : 0;
    const float whole = static_cast<float>((std::fabs(units) - fraction) / scale);
    std::string whole_text = ShortText(whole);
    if (value < 0) whole_text = "-" + whole_text.substr(1);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, fraction, std::chars_format::fixed, 0);
    std::string digits(buf, r.ptr);
    digits.insert(
        0, static_cast<std::size_t>(decimals) - std::min<std::size_t>(digits.size(), decimals),
        '0');
    return right(blanks + whole_text, length - decimals - 1) + "." +
           digits.substr(0, static_cast<std::size_t>(decimals));
}

std::string NumberText(float value) {
    // The qualifier is needed: a plain NumberText here would call this function again without end.
    return kvx::NumberText(value);
}

} // namespace kvx::plotter
