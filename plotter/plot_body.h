// The bodies of the pen-plotter sheets, on points already placed on the sheet: the force
// diagram with its value labels, the displaced shape, and the frame's node and member
// number sheets.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "plotter/plot_stream.h"

namespace kvx::plotter {

struct SheetPoint {
    double x = 0, y = 0;
};

// Inside the area a sheet takes a point from: -50 < x < 690 and -50 < y < 450.
bool OnSheet(const SheetPoint& p);

// One member of a force plot, in member order: its base points P1, P2 at the nodes, the
// ordinate tips T1, T2 and the end values; visible when it passes the sheet's visibility
// test.
struct ForcePlotMember {
    int number = 0;
    int i = 0, j = 0;
    bool visible = false;
    SheetPoint p1, p2, t1, t2;
    double f1 = 0, f2 = 0;
};

// The member numbers of the drawing ranges that hold member m, once per range.
using RangeCount = std::function<int(int member)>;

// A value is labelled unless it prints as zero in the label's picture (one decimal).
bool LabelWanted(double value);

// The label text of a value: its "######.#" text without blanks, and one blank.
std::string PlotValueText(double value);

void PlotForceBody(PlotStream& out, std::span<const ForcePlotMember> members,
                   const RangeCount& ranges, bool values, float value_scale);

// One member of a displaced-shape plot: base points and the displaced end points.
struct DisplacementPlotMember {
    bool visible = false;
    SheetPoint p1, p2, q1, q2;
};
void PlotDisplacementBody(PlotStream& out, std::span<const DisplacementPlotMember> members);

// The frame on its sheets: nodes by number, members with their end nodes.
struct FramePlotNode {
    int number = 0;
    bool visible = false;
    SheetPoint p;
};
struct FramePlotMember {
    int number = 0;
    bool visible = false;
    SheetPoint start, end;
};
// Sheet 1 numbers the nodes, sheet 2 the members.
void PlotFrameBody(PlotStream& out, int sheet, std::span<const FramePlotNode> nodes,
                   std::span<const FramePlotMember> members);

} // namespace kvx::plotter
