/*
 * Writes the pen commands for three drawings: force diagrams, displaced shapes and the numbered
 * frame. The points arrive in sheet coordinates with a visible flag, and hidden items are skipped.
 * Order matters in the force plot: each member is compared with the one before it in the list, and
 * a LabelState carried from label to label spreads out those that would overlap.
 */
#include "plotter/plot_body.h"

#include <cmath>

#include "plotter/diagrams.h"
#include "plotter/plot_sheet.h"

namespace kvx::plotter {

namespace {

constexpr double kFirstEndValue = -999; // F(2, 0): the first member's start is always new
constexpr double kChainGap = 1.56;      // labels closer than this are shifted apart
constexpr int kNodeMarkChordAngle = 15;

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

double Distance(const SheetPoint& a, const SheetPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void MoveTo(PlotStream& out, const char* op, const SheetPoint& p) {
    out.Line(op, {PlotDouble(p.x), PlotDouble(p.y)});
}

double Sign(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// The label state of one force plot.
struct LabelState {
    double w0 = 0;               // value labelled last
    SheetPoint base{9999, 9999}; // base point labelled last
    double g0 = 0;               // spacing pad after it
    double sB = 0;               // accumulated shift along the chain
};

// The shift of a label along its direction: sA for its own text, sB grown along a chain
// of labels close together.
void LabelShift(LabelState& st, double value, const SheetPoint& base, double limit, int n,
                float value_scale, double& sA) {
    // The text "12.5 " has n = 5, so a positive value gets 1.2 * 5 + 3 = 9; a negative one gets
    // -4.2 whatever its length.
    sA = value > 0 ? 1.2 * n + 3 : -4.2;
    // A change of sign puts the label on the other side, and a distant base leaves room, so in
    // both cases the chain's shift starts again at 0.
    if (value * st.w0 < 0 || Distance(st.base, base) > limit) {
        st.sB = 0;
        return;
    }
    const double signed_n = value < 0 ? -n : n;
    const double step = 1.2 * signed_n + 6 * Sign(signed_n);
    const double gap = (value - st.w0) / value_scale;
    // The larger of text room and tip distance is added. With n = 5 the step is 12 (-12 for a
    // negative value), so tips 2.5 apart still move the label by 12.
    st.sB += std::fabs(step) > std::fabs(gap) ? step : gap;
}

// A value label: pen, size, direction (c, s) and the text from at.
void SendLabel(PlotStream& out, int pen, double c, double s, const SheetPoint& at,
               const std::string& text) {
    out.Line("SP", {PlotInt(pen)});
    out.Line("SI", {PlotSingle(0.12f), PlotSingle(0.132f)});
    out.Line("DI", {PlotDouble(c), PlotDouble(s)});
    MoveTo(out, "PU", at);
    out.Label(text);
}

// The diagram of one member: ordinate from the base point p1 to its tip t1, the diagram line
// on to t2, and back down to p2.
void DiagramLine(PlotStream& out, const SheetPoint& p1, const SheetPoint& t1, const SheetPoint& t2,
                 const SheetPoint& p2) {
    out.Line("SP", {PlotInt(kPenOrdinate)});
    // LT without a parameter returns to a solid line after the dashed member axis.
    out.Line("LT");
    MoveTo(out, "PU", p1);
    MoveTo(out, "PD", t1);
    out.Line("SP", {PlotInt(kPenDiagram)});
    out.Line("LT");
    MoveTo(out, "PD", t2);
    out.Line("SP", {PlotInt(kPenOrdinate)});
    MoveTo(out, "PD", p2);
}

void Labelled(LabelState& st, const SheetPoint& base, double value, double pad) {
    // The next LabelShift measures from these values, so this must follow every label sent.
    st.base = base;
    st.w0 = value;
    st.g0 = pad;
}

} // namespace

bool OnSheet(const SheetPoint& p) {
    // The limits leave a margin of 50 around a 640 by 400 picture. A NaN coordinate fails the
    // comparisons and counts as off the sheet.
    return -50 < p.x && p.x < 690 && -50 < p.y && p.y < 450;
}

bool LabelWanted(double value) {
    // The label's own rounding: its 4-byte value to one decimal.
    return std::floor(10 * static_cast<double>(static_cast<float>(value)) + 0.5) != 0;
}

std::string PlotValueText(double value) {
    float v = static_cast<float>(value);
    // The closing blank is part of the text's size, so the label shifts count it too.
    return WithoutBlanks(FormatFixed(v, "######.#")) + " ";
}

void PlotForceBody(PlotStream& out, std::span<const ForcePlotMember> members,
                   const RangeCount& ranges, bool values, float value_scale) {
    LabelState st;
    int previous_end = 0;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const ForcePlotMember& m = members[k];
        if (!m.visible) continue;
        out.Line("SP", {PlotInt(kPenMember)});
        out.Line("LT");
        MoveTo(out, "PU", m.p1);
        out.Line("LT2", {PlotSingle(0.15f)});
        out.LineDirect("PD", {PlotDouble(m.p2.x), PlotDouble(m.p2.y)});
        out.Line("LT");
        const bool new_chain = m.i != previous_end;
        // A base this far away makes the next LabelShift exceed its limit and restart the
        // accumulated shift.
        if (new_chain) st.base.x = -999;
        // The comparison uses the previous list entry even if that member was hidden.
        const double before = k == 0 ? kFirstEndValue : members[k - 1].f2;
        // The member is drawn once for each range containing it, and not at all when the count is
        // 0.
        for (int r = ranges(m.number); r > 0; --r) {
            if (values && (new_chain || std::fabs(before - m.f1) > 1.0) && LabelWanted(m.f1)) {
                const std::string text = PlotValueText(m.f1);
                double sA;
                LabelShift(st, m.f1, m.p1, kChainGap, static_cast<int>(text.size()), value_scale,
                           sA);
                const double L = Distance(m.t1, m.p1);
                double c = 1, s = 0;
                if (L != 0) {
                    // The factor 0.999 keeps c below 1 in size, so rounding cannot make the root's
                    // argument negative. For an ordinate of 3 across and 4 up, c is 0.599 and s
                    // 0.800; s is never negative.
                    c = 0.999 * (m.t1.x - m.p1.x) / L;
                    s = 0.999 * std::sqrt(1 - c * c);
                }
                // A positive value with five characters and no chain shift gives 1.8 - 9 = -7.2,
                // so its text starts before the tip; a negative one gives 6.0 and starts beyond
                // it.
                const double along = 1.8 - sA - st.sB;
                SendLabel(out, kPenLabelI, c, s, {m.t1.x + along * c, m.t1.y + along * s}, text);
                Labelled(st, m.p1, m.f1, 1.5);
            }
            DiagramLine(out, m.p1, m.t1, m.t2, m.p2);
            if (values && LabelWanted(m.f2)) {
                const std::string text = PlotValueText(m.f2);
                double sA;
                // After this member's own start label g0 is 1.5, so bases up to 3.06 apart still
                // count as close; after an end label it is 0.
                LabelShift(st, m.f2, m.p2, st.g0 + kChainGap, static_cast<int>(text.size()),
                           value_scale, sA);
                const double L = Distance(m.t2, m.p2);
                double c = 1, s = 0;
                if (L != 0) {
                    s = 0.999 * (m.t2.y - m.p2.y) / L;
                    c = 0.999 * Sign(m.t2.x - m.p2.x) * std::sqrt(1 - s * s);
                    // The two turns together leave s positive for any slanted ordinate: 3 across
                    // and 4 down gives c 0.600, s -0.799, which the second turn makes -0.600,
                    // 0.799. A vertical ordinate has c = 0 and is not turned.
                    if (c < 0) c = -c, s = -s;
                    if (c * s < 0) c = -c, s = -s;
                }
                const double back = sA + st.sB;
                SendLabel(out, kPenDiagram, c, s, {m.t2.x - back * c, m.t2.y - back * s}, text);
                Labelled(st, m.p2, m.f2, 0);
            }
            // Set only when the member was drawn, so the member after one outside all ranges
            // starts a new chain.
            previous_end = m.j;
        }
    }
}

void PlotDisplacementBody(PlotStream& out, std::span<const DisplacementPlotMember> members) {
    for (const DisplacementPlotMember& m : members) {
        if (!m.visible) continue;
        out.Line("SP", {PlotInt(kPenMember)});
        out.Line("LT2", {PlotSingle(0.15f)});
        MoveTo(out, "PU", m.p1);
        out.LineDirect("PD", {PlotDouble(m.p2.x), PlotDouble(m.p2.y)});
        out.Line("LT");
        // The displaced ends take the place of the ordinate tips: the lines run from p1 to q1, on
        // to q2 and back to p2.
        DiagramLine(out, m.p1, m.q1, m.q2, m.p2);
    }
}

void PlotFrameBody(PlotStream& out, int sheet, std::span<const FramePlotNode> nodes,
                   std::span<const FramePlotMember> members) {
    for (const FramePlotMember& m : members) {
        if (!m.visible) continue;
        out.Line("SP", {PlotInt(kPenOrdinate)});
        out.Line("LT");
        MoveTo(out, "PU", m.start);
        out.LineDirect("PD", {PlotDouble(m.end.x), PlotDouble(m.end.y)});
    }
    for (const FramePlotNode& n : nodes) {
        if (!n.visible) continue;
        out.Line("SP", {PlotInt(kPenOrdinate)});
        out.Line("LT");
        MoveTo(out, "PU", n.p);
        // A chord angle of 15 degrees: readers that draw the default 5-degree circle of this
        // size leave a zero-length chord.
        out.Line("CI", {PlotSingle(0.3f), PlotInt(kNodeMarkChordAngle)});
    }
    // FormatFixed writes to its argument, hence the local copy.
    const auto number_text = [](int n) {
        float v = static_cast<float>(n);
        return WithoutBlanks(FormatFixed(v, "#######")) + " ";
    };
    if (sheet == 1) {
        for (const FramePlotNode& n : nodes) {
            if (!n.visible) continue;
            const std::string text = number_text(n.number);
            // Each character is taken as one unit wide: "12 " gives w = 4, so the number starts
            // 3.9 left of the node and 0.1 above it.
            const double w = text.size() * 1.0 + 1.0;
            out.Line("SP", {PlotInt(kPenOrdinate)});
            out.Line("SI", {PlotSingle(0.1f), PlotSingle(0.11f)});
            out.Line("SL", {PlotInt(0)});
            // The set-up's horizontal direction: a direction of 0, 0 has no meaning.
            out.Line("DI", {PlotInt(1), PlotInt(0)});
            MoveTo(out, "PU", {n.p.x + 0.1 - w, n.p.y + 0.1});
            out.Label(text);
        }
        return;
    }
    for (const FramePlotMember& m : members) {
        if (!m.visible) continue;
        const SheetPoint mid{(m.start.x + m.end.x) / 2 + 0.1, (m.start.y + m.end.y) / 2 + 0.1};
        const std::string text = number_text(m.number);
        // Half the text length, taken back along the member, centres the number on its middle: "12
        // " starts 1.5 before it.
        const double w = text.size() * 1.0 / 2;
        const double L = Distance(m.start, m.end);
        double c = 1, s = 0;
        // A member seen end on has length 0 on the sheet and keeps the horizontal direction.
        if (L > 0) {
            c = 0.999 * (m.end.x - m.start.x) / L;
            s = 0.999 * std::sqrt(1 - c * c);
        }
        out.Line("SP", {PlotInt(kPenOrdinate)});
        out.Line("SI", {PlotSingle(0.1f), PlotSingle(0.11f)});
        // Member numbers are slanted, while node numbers are upright.
        out.Line("SL", {PlotSingle(0.5f)});
        out.Line("DI", {PlotDouble(c), PlotDouble(s)});
        // The 0.1 terms move the text off the member at right angles to its direction.
        MoveTo(out, "PU", {mid.x - 0.1 * s - w * c, mid.y + 0.1 * c - w * s});
        out.Label(text);
    }
}

} // namespace kvx::plotter
