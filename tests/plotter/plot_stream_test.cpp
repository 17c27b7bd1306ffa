#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "plotter/plot_body.h"
#include "plotter/plot_sheet.h"
#include "plotter/support/plot_check.h"

namespace kvx::plotter {
namespace {

// Splits a job at CR LF and drops the line ends. Text left without a line end fails the test and
// is not returned; an empty job gives no lines.
std::vector<std::string> Lines(const std::string& job) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < job.size()) {
        const auto end = job.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // EXPECT_NE records the failure and carries on, so the loop has to stop here: npos + 2
        // wraps round to 1 and the scan would start over for ever.
        if (end == std::string::npos) break;
        lines.push_back(job.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Skips the two-letter command and reads the blank-separated values after it, so a PU line with
// 181 and 20 gives {181, 20}. A continuation line has no command letters and would lose its first
// two characters; a line shorter than two makes substr throw.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line.substr(2));
    std::string item;
    while (in >> item) {
        double d = 0;
        // from_chars ignores the locale and accepts ".2" without a leading zero. An item it cannot
        // read leaves d at 0, so it turns up as a wrong value in the comparison.
        std::from_chars(item.data(), item.data() + item.size(), d);
        v.push_back(d);
    }
    return v;
}

// The first column holds the minus or a blank, and one blank closes the number. Singles keep 7
// significant digits and doubles 16, so 98765432.123456789 has 8 digits left for decimals. A value
// that rounds away completely loses its sign as well: -1.5e-12 becomes " 0 ".
TEST(PlotNumberText, PlainDecimalsWithSignOrBlankAndATrailingBlank) {
    struct Case {
        PlotItem item;
        const char* text;
    };
    const Case cases[] = {
        {PlotInt(0), " 0 "},
        {PlotInt(-16422), "-16422 "},
        {PlotSingle(390.55f), " 390.55 "},
        {PlotSingle(-20), "-20 "},
        {PlotSingle(0.15f), " .15 "},
        {PlotSingle(1e9f), " 1000000000 "},    // the shortest form would be 1E+09
        {PlotSingle(1e-5f), " .00001 "},       // and 1E-05
        {PlotSingle(1234567.8f), " 1234568 "}, // 7 digits
        {PlotDouble(1.0 / 3), " .33333333 "},  // 8 decimals at most
        {PlotDouble(-1234.5678901234567), "-1234.56789012 "},
        {PlotDouble(98765432.123456789), " 98765432.12345679 "}, // 16 digits
        {PlotDouble(-2.5e-7), "-.00000025 "},
        {PlotDouble(1.5e-12), " 0 "}, // below the 8 decimals
        {PlotDouble(-1.5e-12), " 0 "},
        {PlotDouble(2.0e17), " 200000000000000000 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlotNumberText(c.item), c.text) << c.item.value;
}

// A pen-down move to where the pen already is draws nothing and is left out; after a label
// the pen stands at the label's end, so the move is kept.
TEST(PlotStream, APenDownMoveToThePenItselfIsLeftOut) {
    struct Case {
        const char* name;
        std::function<void(PlotStream&)> send;
        int pen_down_lines;
    };
    const Case cases[] = {
        {"PU, PD there",
         [](PlotStream& o) {
             o.Line("PU", {PlotInt(1), PlotInt(2)});
             o.Line("PD", {PlotInt(1), PlotInt(2)});
         },
         0},
        {"PD twice",
         [](PlotStream& o) {
             o.Line("PU", {PlotInt(1), PlotInt(2)});
             // LineDirect has to update the remembered pen position too, and the next move is
             // matched by value: the doubles 3 and 4 equal the integers 3 and 4.
             o.LineDirect("PD", {PlotInt(3), PlotInt(4)});
             o.Line("PD", {PlotDouble(3), PlotDouble(4)});
         },
         1},
        {"after a label",
         [](PlotStream& o) {
             o.Line("PU", {PlotInt(1), PlotInt(2)});
             o.Label("12 ");
             o.Line("PD", {PlotInt(1), PlotInt(2)});
         },
         1},
        {"several points",
         [](PlotStream& o) {
             o.Line("PU", {PlotInt(1), PlotInt(2)});
             // The first point is where the pen stands, but the line goes on to (5, 5) and so must
             // stay.
             o.Line("PD", {PlotInt(1), PlotInt(2), PlotInt(5), PlotInt(5)});
         },
         1},
        {"pen not known",
         [](PlotStream& o) {
             // No position has been sent after IN. A stream that took (0, 0) as the starting place
             // would drop the move below.
             o.Line("IN");
             o.Line("PD", {PlotInt(0), PlotInt(0)});
         },
         1},
    };
    for (const Case& c : cases) {
        // A new printer and stream for each case, so that neither the pen position nor earlier
        // lines carry over.
        Printer printer;
        PlotStream out(printer);
        c.send(out);
        int pd = 0;
        for (const std::string& line : Lines(printer.job()))
            pd += line.rfind("PD", 0) == 0;
        EXPECT_EQ(pd, c.pen_down_lines) << c.name;
    }
}

TEST(PlotSheet, SetUpAndBorderLinesSplitAtTheZones) {
    Printer printer;
    PlotStream out(printer);
    PlotPenWidths(out);
    PlotSheetSetup(out);
    PlotBorder(out);
    const std::vector<std::string> expected = {
        "LW4,1",
        "LW2,2",
        "LW1,3",
        "LW5,4",
        "LW2,5",
        "LW1,6",
        "IN",
        "RO" + std::string(12, ' ') + " 0 ",
        "IW",
        "IP             0             0             16422         11342 ",
        "CS0",
        "SS",
        "SL0",
        "DI",
        "SC" + std::string(12, ' ') + "-20 " + std::string(10, ' ') + " 390.55 " +
            std::string(6, ' ') + "-10 " + std::string(10, ' ') + " 273.55 ",
        "SP             4 ",
        "PU             0             0 ",
        // The fifth zone would pass column 80: the line ends after 263.55.
        "PD             380.55        0             380.55        263.55 ",
        " 0             263.55        0             0 ",
    };
    EXPECT_EQ(Lines(printer.job()), expected);
}

// HP-GL draws label text up to the ETX character \x03, so each label must carry it; without it the
// CR LF and the following commands would be taken as text.
TEST(PlotSheet, TitleBlockLinesAndLabelsEndWithEtx) {
    Printer printer;
    PlotStream out(printer);
    TitleBlock b;
    b.title = "Mz CASE 2";
    b.frame_scale = 12500;
    b.value_scale = 6.1728f;
    b.frame_name = "PORTAL";
    b.eye = {-500, 500, 500};
    b.view = {0, 3.5f, 0};
    b.bird = true;
    PlotTitleBlock(out, b);
    // 340 - 2 * 23 = 294, where 23 is the length of "FRAME SCALE = 1 : 12500". The value scale
    // text has 24 characters and still starts at the same x, so the longest line does not decide
    // the column.
    const std::string x = "PU             " + std::to_string(340 - 2 * 23) + "           ";
    const std::vector<std::string> expected = {
        "SP             1 ",
        "SI             .2            .2 ",
        "DR             1             0 ",
        "PU             181           20 ",
        "LBMz CASE 2\x03",
        x + "5 ",
        "LBFRAME SCALE = 1 : 12500\x03",
        x + "10 ",
        "LBVALUE SCALE = 1 : 6.1728\x03",
        x + "15 ",
        "LBPORTAL\x03",
        x + "255 ",
        "LBEye  :(-500, 500, 500,)\x03",
        x + "250 ",
        "LBView :( 0, 3.5, 0,)\x03",
        x + "245 ",
        "LBBird view\x03",
    };
    EXPECT_EQ(Lines(printer.job()), expected);
}

// Three members in a row along y = 100 and one away from them; member 1 lies in two ranges,
// member 4 in none.
std::vector<ForcePlotMember> Chain() {
    // Each entry holds the member number, its two nodes, the sheet flag, both ends on the sheet,
    // both ordinate ends and both end values. Members 1 and 2 meet at (200, 100) with the nearly
    // equal values -20 and -20.5, which is what lets the second label there be left out.
    std::vector<ForcePlotMember> m(4);
    m[0] = {1, 1, 2, true, {100, 100}, {200, 100}, {100, 90}, {200, 80}, 12345.5, -20};
    m[1] = {2, 2, 3, true, {200, 100}, {300, 100}, {200, 80}, {300, 100}, -20.5, 0.04};
    m[2] = {3, 3, 4, false, {300, 100}, {800, 100}, {300, 90}, {800, 90}, 50, 50};
    m[3] = {4, 5, 6, true, {100, 200}, {200, 200}, {100, 190}, {200, 190}, 70, 70};
    return m;
}

int Ranges(int member) {
    return member == 1 ? 2 : member <= 3 ? 1 : 0;
}

TEST(PlotForceBody, LabelsOrdinatesAndChains) {
    Printer printer;
    PlotStream out(printer);
    const auto members = Chain();
    PlotForceBody(out, members, Ranges, true, 2);
    const auto lines = Lines(printer.job());
    std::vector<std::vector<double>> label_at;
    std::vector<std::string> labels;
    int ordinates = 0, dashed = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].rfind("LB", 0) == 0) {
            labels.push_back(lines[k]);
            // The pen move directly before a label gives its position, so the preceding line is
            // read as its coordinates.
            label_at.push_back(Numbers(lines[k - 1]));
        }
        // An ordinate is recognised by pen 6 followed at once by a bare LT, which returns to solid
        // lines; LT2 starts a dashed one.
        if (lines[k] == "SP             6 " && lines[k + 1] == "LT") ++ordinates;
        if (lines[k].rfind("LT2", 0) == 0) ++dashed;
    }
    // Member 3 fails the sheet test; 1, 2 and 4 get their dashed lines, member 1 its
    // ordinates twice, member 4 none.
    EXPECT_EQ(dashed, 3);
    EXPECT_EQ(ordinates, 3);
    // Member 1, end i (twice): "12345.5 " is 8 characters, sA = 1.2 * 8 + 3 = 12.6; a new
    // chain, sB = 0; direction (0, 0.999) down the ordinate; the label at
    // T1 + (1.8 - 12.6) (0, 0.999) = (100, 79.2108).
    // End j: -20 after the label of a positive value resets sB; sA = -4.2; direction
    // s = 0.999 (80 - 100) / 20 = -0.999, c = 0; at T2 - sA (0, -0.999) = (200, 75.8042).
    // Member 2: its start value -20.5 is within 1.0 of -20 and no new chain: no label; its
    // end value 0.04 prints as 0.0: no label.
    const std::vector<std::string> texts = {"LB12345.5 \x03", "LB-20.0 \x03", "LB12345.5 \x03",
                                            "LB-20.0 \x03"};
    EXPECT_EQ(labels, texts);
    // Stops the test on a wrong count, because the checks below index label_at.
    ASSERT_EQ(label_at.size(), 4u);
    EXPECT_NEAR(label_at[0][0], 100, 1e-9);
    EXPECT_NEAR(label_at[0][1], 79.2108, 1e-9);
    EXPECT_NEAR(label_at[1][0], 200, 1e-9);
    EXPECT_NEAR(label_at[1][1], 75.8042, 1e-9);

    // The same members with the label argument false: no LB may appear anywhere in the job.
    Printer quiet;
    PlotStream q(quiet);
    PlotForceBody(q, members, Ranges, false, 2);
    EXPECT_EQ(quiet.job().find("LB"), std::string::npos);
}

// The limit is what one decimal can show: 0.05 gets a label, -0.049 does not. The text of a
// refused value may also be "-0.0 ", so comparing with "0.0 " alone would not replace LabelWanted.
TEST(PlotLabelTest, AValueIsLabelledUnlessItPrintsAsZero) {
    struct Case {
        double v;
        bool labelled;
    };
    const Case cases[] = {{0, false},    {0.04, false}, {0.05, true}, {-0.049, false},
                          {-0.06, true}, {-0.45, true}, {-0.4, true}, {123.4, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(LabelWanted(c.v), c.labelled) << c.v;
        if (c.labelled)
            EXPECT_NE(PlotValueText(c.v), "0.0 ") << c.v;
        else
            EXPECT_TRUE(PlotValueText(c.v) == "0.0 " || PlotValueText(c.v) == "-0.0 ") << c.v;
    }
}

// Sheet 2 writes each member's number along it, centred, never falling: direction
// c = 0.999 dx / L, s = 0.999 sqrt(1 - c^2); the text "7 " (w = 1) starts at
// mid + (0.1, 0.1) - 0.1 (s, -c) - w (c, s).
TEST(PlotFrameBody, MemberNumbersRunAlongTheirMembers) {
    struct Case {
        SheetPoint start, end;
        double c, s;
    };
    const double diag = 0.999 / std::sqrt(2.0);
    // Since s comes from a square root it is never negative, so both vertical cases give the same
    // direction. For the horizontal member c = 0.999 leaves s = 0.999 * sqrt(1 - 0.998001) =
    // 0.0447: its number rises very slightly instead of lying flat.
    const Case cases[] = {
        {{0, 10}, {0, 0}, 0, 0.999},                                   // vertical, drawn down
        {{0, 0}, {0, 10}, 0, 0.999},                                   // vertical, drawn up
        {{10, 0}, {0, 10}, -diag, 0.999 * std::sqrt(1 - diag * diag)}, // right to left
        {{0, 0}, {10, 0}, 0.999, 0.999 * std::sqrt(1 - 0.999 * 0.999)},
        {{5, 5}, {5, 5}, 1, 0}, // no length: horizontal
    };
    for (const Case& k : cases) {
        Printer printer;
        PlotStream out(printer);
        const std::vector<FramePlotMember> members = {{7, true, k.start, k.end}};
        PlotFrameBody(out, 2, {}, members);
        const auto lines = Lines(printer.job());
        // The number is written last, as DI, PU and LB. With fewer than three lines the unsigned
        // size() - 3 would wrap round to a huge index.
        ASSERT_GE(lines.size(), 3u);
        ASSERT_EQ(lines.back(), "LB7 \x03");
        const auto di = Numbers(lines[lines.size() - 3]);
        const auto pu = Numbers(lines[lines.size() - 2]);
        ASSERT_EQ(lines[lines.size() - 3].substr(0, 2), "DI");
        ASSERT_EQ(di.size(), 2u);
        ASSERT_EQ(pu.size(), 2u);
        EXPECT_NEAR(di[0], k.c, 1e-8) << k.start.x << "," << k.start.y;
        EXPECT_NEAR(di[1], k.s, 1e-8) << k.start.x << "," << k.start.y;
        // First case: the midpoint (0, 5) moves to (0.1, 5.1), and with c = 0, s = 0.999 the text
        // starts at (0.1 - 0.0999, 5.1 - 0.999) = (0.0001, 4.101).
        const double mx = (k.start.x + k.end.x) / 2 + 0.1, my = (k.start.y + k.end.y) / 2 + 0.1;
        EXPECT_NEAR(pu[0], mx - 0.1 * k.s - k.c, 1e-8);
        EXPECT_NEAR(pu[1], my + 0.1 * k.c - k.s, 1e-8);
    }
}

// A sent label: its pen, direction and position.
struct SentLabel {
    int pen = 0;
    double c = 0, s = 0, x = 0, y = 0;
    std::string text;
};
// The value and number labels of a stream (those after a character size line), with the
// pen and direction set before each.
std::vector<SentLabel> SentLabels(const std::string& job) {
    const auto lines = Lines(job);
    std::vector<SentLabel> out;
    for (std::size_t k = 5; k < lines.size(); ++k) {
        if (lines[k].rfind("LB", 0) != 0) continue;
        SentLabel l;
        bool sized = false;
        for (std::size_t b = k - 1; b + 6 > k; --b) {
            const std::string op = lines[b].substr(0, 2);
            const auto v = Numbers(lines[b]);
            if (op == "PU" && b == k - 1) l.x = v.at(0), l.y = v.at(1);
            if (op == "DI" && v.size() == 2) l.c = v[0], l.s = v[1];
            if (op == "SI") sized = true;
            if (op == "SP") {
                l.pen = static_cast<int>(v.at(0));
                break;
            }
        }
        l.text = lines[k].substr(2, lines[k].size() - 3);
        if (sized && lines[k - 1].rfind("PU", 0) == 0) out.push_back(l);
    }
    return out;
}

// One member from (100, 100) to (100 + length, 100), both ordinates 10 mm down. The end-i
// label starts a chain; the end-j label (pen 5, direction (0, -0.999) down its ordinate) is
// moved back along it by sA + sB from T2 = (100 + length, 90): sA = 1.2 n + 3 for a value
// above 0, -4.2 else (n the text's length with its blank). sB grows when the label follows
// one at most g0 + 1.56 = 3.06 mm away with a value of the same sign: by 1.2 n + 6 (n and the
// 6 negative for a negative value) when that is larger than the value's own step
// (value - w0) / V, else by that step.
TEST(PlotForceBody, EndJLabelsMoveAlongAChainByTheGrowthRule) {
    struct Case {
        double length, f1, f2;
        float value_scale;
        double back; // sA + sB of the end-j label
    };
    const Case cases[] = {
        {2, 10, 12, 1, 9 + 12},        // "12.0 ": 12 > (12 - 10) / 1
        {2, 10, 40, 1, 9 + 30},        // the values' step 30 > 12
        {2, 10, 12, 0.1f, 9 + 20},     // (12 - 10) / 0.1 = 20 > 12
        {2.5, 10, 12, 1, 9 + 12},      // beyond 1.56 but within g0 + 1.56
        {3.2, 10, 12, 1, 9},           // beyond 3.06: sB starts again
        {2, -10, -12, 1, -4.2 - 13.2}, // "-12.0 ": -(1.2 x 6 + 6), larger than -2
        {2, 10, -12, 1, -4.2},         // the sign changes: sB starts again
    };
    for (const Case& c : cases) {
        Printer printer;
        PlotStream out(printer);
        const std::vector<ForcePlotMember> members = {{1,
                                                       1,
                                                       2,
                                                       true,
                                                       {100, 100},
                                                       {100 + c.length, 100},
                                                       {100, 90},
                                                       {100 + c.length, 90},
                                                       c.f1,
                                                       c.f2}};
        PlotForceBody(
            out, members, [](int) { return 1; }, true, c.value_scale);
        const auto labels = SentLabels(printer.job());
        ASSERT_EQ(labels.size(), 2u) << c.length << " " << c.f2;
        const SentLabel& j = labels[1];
        EXPECT_EQ(j.pen, 5);
        EXPECT_NEAR(j.c, 0, 1e-12);
        EXPECT_NEAR(j.s, -0.999, 1e-12);
        // The stream writes 8 decimals.
        EXPECT_NEAR(j.x, 100 + c.length, 1e-6) << c.length << " " << c.f2;
        EXPECT_NEAR(j.y, 90 + 0.999 * c.back, 1e-6) << c.length << " " << c.f2;
    }
}

// The end-j label's direction: s = 0.999 dy / L, c = 0.999 sgn(dx) sqrt(1 - s^2) for the
// ordinate (dx, dy) from P2 to T2; negated when c < 0, then again when c s < 0, so that it
// never runs left.
TEST(PlotForceBody, EndJLabelsTurnToReadFromTheLeft) {
    struct Case {
        double dx, dy, c, s;
    };
    const double c3 = 0.600464122625;
    const Case cases[] = {{0, -10, 0, -0.999},  {3, -4, -c3, 0.7992}, {-3, 4, -c3, 0.7992},
                          {-3, -4, c3, 0.7992}, {3, 4, c3, 0.7992},   {-10, 0, 0.999, 0}};
    for (const Case& k : cases) {
        Printer printer;
        PlotStream out(printer);
        const std::vector<ForcePlotMember> members = {
            {1, 1, 2, true, {100, 100}, {200, 100}, {100, 90}, {200 + k.dx, 100 + k.dy}, 10, 12}};
        PlotForceBody(
            out, members, [](int) { return 1; }, true, 1);
        const auto labels = SentLabels(printer.job());
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_NEAR(labels[1].c, k.c, 1e-8) << k.dx << "," << k.dy;
        EXPECT_NEAR(labels[1].s, k.s, 1e-8) << k.dx << "," << k.dy;
    }
}

// Member 2 follows member 1 at node 2: its end-i value is labelled only when it differs from
// member 1's end-j value by more than 1.0.
TEST(PlotForceBody, AJointValueWithinOneIsLabelledOnce) {
    struct Case {
        double joint_j, joint_i;
        std::size_t labels;
    };
    const Case cases[] = {
        {10, 10.5, 2}, {10, 11, 2}, {10, 9, 2}, {10, 11.5, 3}, {10, 8.9, 3}, {-3, -4, 2},
    };
    for (const Case& c : cases) {
        Printer printer;
        PlotStream out(printer);
        const std::vector<ForcePlotMember> members = {
            {1, 1, 2, true, {100, 100}, {200, 100}, {100, 90}, {200, 90}, 5, c.joint_j},
            {2, 2, 3, true, {200, 100}, {300, 100}, {200, 90}, {300, 90}, c.joint_i, 0}};
        PlotForceBody(
            out, members, [](int) { return 1; }, true, 1);
        EXPECT_EQ(SentLabels(printer.job()).size(), c.labels) << c.joint_j << " " << c.joint_i;
    }
}

// A member that does not start where the one before ended starts a new chain: its end-i
// label is not shifted for the label before, even at the same base point.
TEST(PlotForceBody, ANewChainStartsItsLabelsUnshifted) {
    Printer printer;
    PlotStream out(printer);
    const std::vector<ForcePlotMember> members = {
        {1, 1, 2, true, {100, 100}, {200, 100}, {100, 90}, {200, 90}, 5, 0},
        {2, 1, 3, true, {100, 100}, {0, 100}, {100, 90}, {0, 90}, 5, 0}};
    PlotForceBody(
        out, members, [](int) { return 1; }, true, 1);
    const auto labels = SentLabels(printer.job());
    ASSERT_EQ(labels.size(), 2u);
    // "5.0 ": sA = 1.2 x 4 + 3 = 7.8, sB = 0; at T1 + (1.8 - 7.8) (0, 0.999).
    for (const SentLabel& l : labels) {
        EXPECT_NEAR(l.x, 100, 1e-9);
        EXPECT_NEAR(l.y, 90 - 6 * 0.999, 1e-9);
    }
}

// A point is taken onto a sheet strictly inside -50 < x < 690, -50 < y < 450.
TEST(PlotSheet, OnSheetIsTheOpenAreaAroundTheSheet) {
    struct Case {
        double x, y;
        bool on;
    };
    const Case cases[] = {{0, 0, true},    {-49.9, 449.9, true}, {689.9, -49.9, true},
                          {-50, 0, false}, {690, 0, false},      {0, -50, false},
                          {0, 450, false}, {100, 420, true},     {660, 100, true}};
    for (const Case& c : cases)
        EXPECT_EQ(OnSheet({c.x, c.y}), c.on) << c.x << "," << c.y;
}

// Sheet 1 writes each node's number ending 1 mm left of it: "7 " (w = 2 + 1) from
// (x + 0.1 - w, y + 0.1).
TEST(PlotFrameBody, NodeNumbersStandLeftOfTheirNodes) {
    Printer printer;
    PlotStream out(printer);
    const std::vector<FramePlotNode> nodes = {
        {7, true, {50, 60}}, {123, true, {10, 20}}, {9, false, {80, 80}}};
    PlotFrameBody(out, 1, nodes, {});
    const auto labels = SentLabels(printer.job());
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "7 ");
    EXPECT_NEAR(labels[0].x, 50.1 - 3, 1e-9);
    EXPECT_NEAR(labels[0].y, 60.1, 1e-9);
    EXPECT_EQ(labels[1].text, "123 ");
    EXPECT_NEAR(labels[1].x, 10.1 - 5, 1e-9);
    EXPECT_NEAR(labels[1].y, 20.1, 1e-9);
}

// The displaced member: the member dashed P1 to P2 (pen 3), then pen 6 from P1 to Q(i),
// pen 5 on to Q(j), pen 6 back to P2.
TEST(PlotDisplacementBody, TheDisplacedMemberRunsFromEndIToEndJ) {
    Printer printer;
    PlotStream out(printer);
    const std::vector<DisplacementPlotMember> members = {
        {true, {10, 20}, {30, 20}, {11, 25}, {32, 18}}, {false, {0, 0}, {1, 1}, {2, 2}, {3, 3}}};
    PlotDisplacementBody(out, members);
    struct Move {
        int pen;
        std::string op;
        double x, y;
        bool operator==(const Move&) const = default;
    };
    std::vector<Move> moves;
    int pen = 0;
    for (const std::string& line : Lines(printer.job())) {
        const std::string op = line.substr(0, 2);
        if (op == "SP") pen = static_cast<int>(Numbers(line).at(0));
        if (op == "PU" || op == "PD") {
            const auto v = Numbers(line);
            moves.push_back({pen, op, v.at(0), v.at(1)});
        }
    }
    const std::vector<Move> want = {{3, "PU", 10, 20}, {3, "PD", 30, 20}, {6, "PU", 10, 20},
                                    {6, "PD", 11, 25}, {5, "PD", 32, 18}, {6, "PD", 30, 20}};
    EXPECT_TRUE(moves == want);
}

TEST(PlotSheet, AWholeForceSheetRendersWithoutWarning) {
    if (!test::Hp2xxInstalled()) GTEST_SKIP() << "hp2xx is not installed";
    test::TempDir dir;
    Printer printer;
    PlotStream out(printer);
    PlotPenWidths(out);
    PlotSheetSetup(out);
    PlotBorder(out);
    TitleBlock b;
    b.title = "Mz CASE 1";
    b.frame_scale = 100;
    b.value_scale = 2;
    b.frame_name = "CHAIN";
    PlotTitleBlock(out, b);
    const auto members = Chain();
    PlotForceBody(out, members, Ranges, true, 2);
    std::vector<FramePlotNode> nodes = {{1, true, {100, 100}}, {2, false, {200, 100}}};
    std::vector<FramePlotMember> bars = {{1, true, {100, 100}, {100, 200}}};
    PlotFrameBody(out, 1, nodes, bars);
    PlotFrameBody(out, 2, nodes, bars);
    out.Line("AF");
    const test::Hp2xxResult r = test::RenderHpgl(printer.job(), dir.path());
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.status, 0) << r.log;
    // Leaving out the first letter matches both "Warning" and "warning".
    EXPECT_EQ(r.log.find("arning"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Unexpected event(s):  0"), std::string::npos) << r.log;
    // A picture that could not be opened has width 0 and reports no dark pixel, so the check for
    // an empty spot at the end would pass without proving anything.
    ASSERT_GT(r.picture.width, 0);
    // The dashed member along y = 100, the solid frame member along x = 100, the border's
    // corners.
    int dashes = 0;
    // From 110 to 190 mm there are 80 * 5 = 400 pixel columns. The gaps between dashes stay light,
    // so only more than 400 / 3 = 133 of them need ink within 2 pixels.
    for (int x = r.Col(110); x < r.Col(190); ++x)
        dashes += r.picture.DarkNear(x, r.Row(100), 2);
    EXPECT_GT(dashes, (r.Col(190) - r.Col(110)) / 3);
    for (double y : {120, 150, 180})
        EXPECT_TRUE(r.picture.DarkNear(r.Col(100), r.Row(y), 2)) << y;
    EXPECT_TRUE(r.picture.DarkNear(r.Col(0), r.Row(0), 2));
    EXPECT_TRUE(r.picture.DarkNear(r.Col(380.55), r.Row(263.55), 2));
    EXPECT_FALSE(r.picture.DarkNear(r.Col(150), r.Row(150), 3));
}

} // namespace
} // namespace kvx::plotter
