// The view: eye point window, projection of nodes, member axes and the two screen pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "plotter/diagrams.h"
#include "plotter/plot_output.h"
#include "plotter/support/plotter_fixture.h"
#include "plotter/view_projection.h"
#include "plotter/viewers.h"

namespace kvx::plotter {
namespace {

// The pen-down commands of a pen-plotter job, each at the start of a line.
int PenDownLines(const std::string& job) {
    int pd = 0;
    for (std::size_t at = job.find("\r\nPD"); at != std::string::npos;
         at = job.find("\r\nPD", at + 1))
        ++pd;
    return pd;
}

class View : public test::PlotterTest {
  protected:
    // Nodes at the given points, members joining consecutive pairs of node numbers.
    void Model(std::initializer_list<Point3f> nodes, std::initializer_list<int> ends) {
        PlotModel& m = s_->model;
        int n = 0;
        for (const Point3f& p : nodes) {
            ++n;
            m.x(n) = p.x, m.y(n) = p.y, m.z(n) = p.z;
        }
        m.node_count = static_cast<int16_t>(n);
        int k = 0;
        std::vector<int> e(ends);
        for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
            ++k;
            m.start(k) = static_cast<int16_t>(e[i]);
            m.end(k) = static_cast<int16_t>(e[i + 1]);
        }
        m.member_count = static_cast<int16_t>(k);
    }
    // Pixels of colour c on the drawing page.
    int Count(int colour) {
        int n = 0;
        GraphicScreen& g = s_->graphics;
        for (int r = 0; r < GraphicScreen::kHeight; ++r)
            for (int c = 0; c < GraphicScreen::kWidth; ++c)
                n += g.Pixel(g.draw_page(), c, r) == colour;
        return n;
    }
    void Extent(float lx, float gx, float ly, float gy) {
        s_->view.least_x = lx, s_->view.greatest_x = gx;
        s_->view.least_y = ly, s_->view.greatest_y = gy;
    }
};

TEST_F(View, ProjectionGuardsAndTheFarPoint) {
    Model({{1, 2, 3}, {0, 0, -50}}, {});
    // Eye on the view point: picture x = w, picture y = v, nothing divides by zero.
    s_->view.eye = s_->view.view = {0, 0, 0};
    ProjectNodes(s_->view, s_->model, 2.0f);
    EXPECT_FLOAT_EQ(s_->view.projected(1).x, 6.0f);
    EXPECT_FLOAT_EQ(s_->view.projected(1).y, 4.0f);
    EXPECT_FLOAT_EQ(s_->view.projected(1).depth, 2.0f);
    // Eye straight above: h = 0 takes cos a = 1, sin a = 0.
    s_->view.eye = {0, 100, 0};
    ProjectNodes(s_->view, s_->model, 1.0f);
    EXPECT_TRUE(std::isfinite(s_->view.projected(1).x));
    EXPECT_FLOAT_EQ(s_->view.eye_distance, 100.0f);
    // Perspective, eye at z = -40 looking along +z: node 2 at z = -50 lies behind the eye and
    // is thrown off by the far-point factor with depth 10000; it is not in front of the eye.
    s_->view.kind = "B";
    s_->view.eye = {0, 0, -40};
    Model({{1, 2, 3}, {3, 0, -50}}, {});
    ProjectNodes(s_->view, s_->model, 1.0f);
    EXPECT_FLOAT_EQ(s_->view.projected(2).depth, 10000.0f);
    EXPECT_FLOAT_EQ(s_->view.projected(2).x, -3.0f * 99999.0f);
    float x = 0, y = 0, e = -40;
    ProjectPoint(s_->view, x, y, e);
    EXPECT_FLOAT_EQ(e, -40.0f);
    EXPECT_FALSE(InFrontOfEye(s_->view, 2, e));
    EXPECT_TRUE(InFrontOfEye(s_->view, 1, e));
    // Perspective halves a point as far beyond the view point as the eye is before it.
    Model({{4, 2, 40}}, {});
    ProjectNodes(s_->view, s_->model, 1.0f);
    EXPECT_FLOAT_EQ(s_->view.projected(1).y, 1.0f);
}

TEST_F(View, MemberAxesFollowTheSolverReadingOfTheMemberAngle) {
    Model({{0, 0, 0}, {4, 0, 0}, {0, -3, 0}, {0, 5, 0}}, {1, 2, 1, 4, 1, 1});
    MemberAxesTable a{};
    // Roll angle 0: local y up.
    ASSERT_TRUE(MemberAxes(s_->model, 1, a));
    EXPECT_NEAR(a[5], 1.0, 1e-12);
    // Roll angle 90 degrees turns local y about local x (+X) from +Y to +Z.
    s_->model.angle(1) = 90;
    ASSERT_TRUE(MemberAxes(s_->model, 1, a));
    EXPECT_NEAR(a[6], 1.0, 1e-6);
    EXPECT_NEAR(a[8], -1.0, 1e-6);
    // A reference node below the member: local y points towards it.
    s_->model.angle(1) = -1;
    s_->model.reference(1) = 3;
    ASSERT_TRUE(MemberAxes(s_->model, 1, a));
    EXPECT_NEAR(a[5], -1.0, 1e-12);
    // A vertical member takes the vertical rule.
    ASSERT_TRUE(MemberAxes(s_->model, 2, a));
    EXPECT_NEAR(a[2], 1.0, 1e-12);
    EXPECT_NEAR(a[4], -1.0, 1e-12);
    EXPECT_NEAR(a[9], 1.0, 1e-12);
    // No direction: zero length, or a reference node on the member's line.
    EXPECT_FALSE(MemberAxes(s_->model, 3, a));
    s_->model.reference(1) = 2;
    EXPECT_FALSE(MemberAxes(s_->model, 1, a));
}

TEST_F(View, EyeViewWindowKeepsUneditedValuesAndNormalisesTheKind) {
    Model({{0, 0, 0}, {10, 0, 0}}, {1, 2});
    s_->view.eye = {12345.5f, 500, 500};
    // -1.5E-10 has no 5-character form: the field cuts its text, which is still unedited.
    s_->view.view = {-1.5E-10f, 0, 0};
    struct Case {
        const char* keys;
        int16_t result;
        const char* kind;
        float view_y;
    };
    const Case cases[] = {
        {"{RET}", 1, "I", 0},
        {"{TAB}{TAB}{TAB}{TAB}7{TAB}{TAB}b{RET}", 1, "B", 7},
        {"{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}x{RET}", 1, "I", 7},
        {"{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}x{ESC}", 2, "x", 7},
    };
    for (const Case& c : cases) {
        Keys(c.keys);
        int16_t result = 0;
        EyeViewWindow(s_->kit, s_->view, s_->model, result);
        EXPECT_EQ(result, c.result) << c.keys;
        EXPECT_EQ(s_->view.kind, c.kind) << c.keys;
        EXPECT_EQ(s_->view.eye.x, 12345.5f) << c.keys; // shown as 12346, never edited
        EXPECT_EQ(s_->view.view.x, -1.5E-10f) << c.keys;
        EXPECT_EQ(s_->view.view.y, c.view_y) << c.keys;
    }
}

TEST_F(View, EyeViewWindowRefusesANumberBeyondTheFourByteRange) {
    Model({{0, 0, 0}, {10, 0, 0}}, {1, 2});
    s_->view.eye = {100, 200, 300};
    s_->view.view = {0, 0, 0};
    Keys("7E51{TAB}-4E38{TAB}3E38{TAB}1E39{ESC}");
    int16_t result = 0;
    EyeViewWindow(s_->kit, s_->view, s_->model, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(s_->view.eye.x, 100);
    EXPECT_EQ(s_->view.eye.y, 200);
    EXPECT_EQ(s_->view.eye.z, 3E38f);
    EXPECT_EQ(s_->view.view.x, 0);
    // Shown again: the window opens on what it holds.
    Keys("{ESC}");
    EyeViewWindow(s_->kit, s_->view, s_->model, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(s_->view.eye.x, 100);
}

TEST_F(View, EyeViewWindowComputesTheExtentOfTheMemberEnds) {
    Model({{0, 0, 0}, {10, 0, 0}, {0, 4, 0}, {99, 99, 0}}, {1, 2, 1, 3});
    s_->view.eye = {0, 0, 100};
    s_->view.view = {0, 0, 0};
    Keys("{RET}");
    int16_t result = 0;
    EyeViewWindow(s_->kit, s_->view, s_->model, result);
    // Looking along -z: picture x = x, picture y = y; node 4 is on no member.
    EXPECT_FLOAT_EQ(s_->view.least_x, 0.0f);
    EXPECT_FLOAT_EQ(s_->view.greatest_x, 10.0f);
    EXPECT_FLOAT_EQ(s_->view.greatest_y, 4.0f);
    // Without members the extent stays at its start values.
    s_->model.member_count = 0;
    Keys("{RET}");
    EyeViewWindow(s_->kit, s_->view, s_->model, result);
    EXPECT_EQ(s_->view.least_x, 9E+10f);
    EXPECT_EQ(s_->view.greatest_y, -9E+10f);
}

TEST_F(View, ChainedLabelsAreKeptApart) {
    LoadDigitFont(*s_);
    s_->graphics.ClearPage();
    float x = 100, y = 200;
    s_->labels.Reset();
    auto columns = [&](int& lo, int& hi) {
        lo = 640, hi = -1;
        GraphicScreen& g = s_->graphics;
        for (int c = 0; c < 640; ++c)
            for (int r = 0; r < 400; ++r)
                if (g.Pixel(g.draw_page(), c, r) == 7) lo = std::min(lo, c), hi = std::max(hi, c);
    };
    DrawValueLabel(*s_, x, y, 12, 1, 0, 7);
    int first_lo, first_hi;
    columns(first_lo, first_hi);
    EXPECT_LT(first_hi, 100 - 10); // "12.0" ends before the point
    float x2 = 104, y2 = 197;      // less than 8 pixels below the first
    DrawValueLabel(*s_, x2, y2, 15, 1, 0, 7);
    EXPECT_FLOAT_EQ(x2, 108.0f); // moved to its mirror image 2x - first x
    int all_lo, all_hi;
    columns(all_lo, all_hi);
    // "15.0" is pushed left by 6 x 4 + 15 more, clear of the first label.
    EXPECT_EQ(all_hi, first_hi);
    EXPECT_LT(all_lo + 4 * 6, first_lo);
}

TEST_F(View, AJointValueWithinOneIsWrittenOnce) {
    LoadDigitFont(*s_);
    Model({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {1, 2, 2, 3});
    s_->view.eye = {0, 0, 100};
    s_->view.view = {10, 0, 0};
    Extent(-10, 10, 0, 0);
    s_->value_flag = true;
    s_->range_start[1] = 1;
    s_->range_end[1] = 2;
    struct Case {
        double joint_j, joint_i; // member 1 at end j, member 2 at end i
        float before_last;       // value of the label placed before the last one
    };
    const Case cases[] = {{10, 10.5, 10}, {10, 12, 12}, {-3, -3.9, -3}, {10, 11, 10}};
    for (const Case& c : cases) {
        ForceValues f = MakeForceValues(s_->model);
        f(1, 1) = 5, f(2, 1) = c.joint_j, f(1, 2) = c.joint_i, f(2, 2) = 7;
        ProjectNodes(s_->view, s_->model, 20);
        s_->graphics.ClearPage();
        DrawForceDiagram(*s_, "T", f, 20, 1, 0, 6);
        EXPECT_FLOAT_EQ(s_->labels.entry[1].value, c.before_last) << c.joint_i;
        EXPECT_FLOAT_EQ(s_->labels.entry[0].value, 7.0f);
    }
}

TEST_F(View, MembersOutsideTheScreenOrTheRangesGetNoOrdinates) {
    LoadDigitFont(*s_);
    Model({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {1, 2, 2, 3});
    s_->view.eye = {0, 0, 100};
    s_->view.view = {10, 0, 0};
    Extent(-10, 10, 0, 0);
    ForceValues f = MakeForceValues(s_->model);
    f(1, 1) = f(2, 1) = f(1, 2) = f(2, 2) = 2;
    s_->range_start[1] = 2;
    s_->range_end[1] = 2;
    ProjectNodes(s_->view, s_->model, 20);
    s_->graphics.ClearPage();
    DrawForceDiagram(*s_, "T", f, 20, 1, 0, 2);
    const int one_range = Count(7);
    EXPECT_GT(one_range, 0);
    EXPECT_GT(Count(2), 0); // both members dashed
    s_->range_start[1] = 1;
    s_->graphics.ClearPage();
    DrawForceDiagram(*s_, "T", f, 20, 1, 0, 2);
    EXPECT_GT(Count(7), one_range);
    // Far off the screen: the member and its ordinates are left out.
    s_->graphics.ClearPage();
    Extent(1000, 1010, 0, 0);
    DrawForceDiagram(*s_, "T", f, 20, 1, 0, 2);
    EXPECT_EQ(Count(7), 0);
    EXPECT_EQ(Count(2), 0);
}

TEST_F(View, TheDisplacedShapeComparesDepthsWithoutTheMagnification) {
    // Eye at z = -100 looking along +z; the frame lies at z = -90, just in front of the eye.
    Model({{-1, 0, -90}, {1, 0, -90}}, {1, 2});
    s_->view.eye = {0, 0, -100};
    s_->view.view = {0, 0, 0};
    Extent(-1, 1, 0, 0);
    DisplacementTable d = MakeDisplacementTable(s_->model);
    d(2, 2) = 0.5;
    ProjectNodes(s_->view, s_->model, 100);
    s_->graphics.ClearPage();
    DrawDisplacement(*s_, "T", d, 100, 1);
    EXPECT_GT(Count(2), 0);
    EXPECT_GT(Count(7), 0);
    EXPECT_GT(Count(1), 0);
}

// The frame view draws a member only when both ends lie strictly inside -50 < x < 690,
// -50 < y < 450 on the screen. Seen along -z with the extent's middle at the origin, a
// node's screen point is (320 + X, 200 + Y) at magnification 1; node 1 sits at the centre.
TEST_F(View, TheFrameViewDrawsOnlyMembersNearTheScreen) {
    struct Case {
        float x, y; // node 2, on the screen
        bool drawn;
    };
    const Case cases[] = {{689.5f, 200, true}, {690, 200, false},   {-49.5f, 200, true},
                          {-50, 200, false},   {320, 449.5f, true}, {320, 450, false},
                          {320, -49.5f, true}, {320, -50, false}};
    for (const Case& c : cases) {
        Model({{0, 0, 0}, {c.x - 320, c.y - 200, 0}}, {1, 2});
        s_->view.eye = {0, 0, 100};
        s_->view.view = {0, 0, 0};
        Extent(0, 0, 0, 0);
        ProjectNodes(s_->view, s_->model, 1);
        s_->graphics.ClearPage();
        DrawFrame(*s_, 1);
        EXPECT_EQ(Count(2) > 0, c.drawn) << c.x << ", " << c.y;
    }
}

// Every hidden-line decision compares a node's depth d with the eye's own horizontal
// distance along the line of sight, s1 of the eye point. Eye (0, 10, 10) looking down at
// the origin at 45 degrees: s1 of the eye is -10 (its d would be -14.14); a point (x, y, z)
// has s1 = -z and d = (-z - y) / sqrt 2.
TEST_F(View, TheDepthTestTakesTheEyesHorizontalDistance) {
    Model({{0, 0, 0}, {0, 0, 12}, {0, 0, 16}}, {1, 2, 1, 3});
    s_->view.eye = {0, 10, 10};
    s_->view.view = {0, 0, 0};
    struct Point {
        float x, y, z, s1;
    };
    const Point points[] = {{0, 10, 10, -10}, {3, 5, 2, -2}, {0, 0, 16, -16}, {-4, 0, 0, 0}};
    for (const Point& p : points) {
        float x = p.x, y = p.y, z = p.z;
        ProjectPoint(s_->view, x, y, z);
        EXPECT_FLOAT_EQ(z, p.s1) << p.x << "," << p.y << "," << p.z;
    }
    // Node 2 (d = -8.49) is before the eye, node 3 (d = -11.31) behind it: member 1-2 is
    // drawn, member 1-3 is not, on the screen and on the sheet.
    ProjectNodes(s_->view, s_->model, 1);
    EXPECT_TRUE(InFrontOfEye(s_->view, 2, -10));
    EXPECT_FALSE(InFrontOfEye(s_->view, 3, -10));
    Extent(0, 0, -12, 0);
    for (int shown : {1, 2}) {
        s_->model.member_count = static_cast<int16_t>(shown);
        if (shown == 2) s_->model.start(1) = 1, s_->model.end(1) = 3;
        ProjectNodes(s_->view, s_->model, 10);
        s_->graphics.ClearPage();
        DrawFrame(*s_, 10);
        EXPECT_EQ(Count(2) > 0, shown == 1) << "member 1-" << shown + 1;
        s_->printer.DiscardJob();
        PlotFrameSheets(*s_, "M", 100);
        // Pen-down lines on the two sheets: the border's, and the member's when drawn.
        const int pd = PenDownLines(s_->printer.job());
        EXPECT_EQ(pd, shown == 1 ? 4 : 2) << "member 1-" << shown + 1;
    }
}

// A node in the eye's own plane (its depth equal to the eye's) is not before the eye: a
// member ending there is left out on the screen and on the sheets. Seen level along -z from
// (0, 0, 10), parallel: the eye's depth is -10, node 2's -9, node 3's -10.
TEST_F(View, ANodeInTheEyesOwnPlaneIsNotBeforeIt) {
    Model({{0, 0, 0}, {5, 0, 9}, {5, 0, 10}}, {1, 2});
    s_->view.eye = {0, 0, 10};
    s_->view.view = {0, 0, 0};
    s_->view.kind = "I";
    Extent(0, 5, 0, 0);
    float x = 0, y = 0, e = 10;
    ProjectPoint(s_->view, x, y, e);
    ASSERT_EQ(e, -10);
    for (int end : {2, 3}) {
        s_->model.end(1) = static_cast<int16_t>(end);
        ProjectNodes(s_->view, s_->model, 10);
        EXPECT_EQ(InFrontOfEye(s_->view, end, e), end == 2);
        s_->graphics.ClearPage();
        DrawFrame(*s_, 10);
        EXPECT_EQ(Count(2) > 0, end == 2) << "member 1-" << end;
        s_->printer.DiscardJob();
        PlotFrameSheets(*s_, "M", 100);
        const int pd = PenDownLines(s_->printer.job());
        EXPECT_EQ(pd, end == 2 ? 4 : 2) << "member 1-" << end;
    }
}

// The force sheet stands an ordinate off its member by -value / V along the local axis, as
// the screen does: seen along -z, parallel, at 1 : 100 the bar 0-10 on x (local y = +Y) lies
// on y = 130 mm from x = 140 to 240; Mz 4 at end i and -2 at end j (V = 1) put the tips at
// (140, 90) and (240, 150).
TEST_F(View, TheForceSheetPutsEachOrdinateOnTheSideOfItsSign) {
    Model({{0, 0, 0}, {10, 0, 0}}, {1, 2});
    s_->view.eye = {5, 0, 100};
    s_->view.view = {5, 0, 0};
    Extent(-5, 5, 0, 0);
    s_->range_start[1] = 1;
    s_->range_end[1] = 1;
    ProjectNodes(s_->view, s_->model, 1);
    ForceValues f = MakeForceValues(s_->model);
    f(1, 1) = 4;
    f(2, 1) = -2;
    PlotForceDiagram(*s_, "T", f, 100, 1, 6);
    std::istringstream job(s_->printer.job());
    std::string line;
    std::vector<std::pair<double, double>> pen_down;
    while (std::getline(job, line)) {
        if (line.rfind("PD", 0) != 0) continue;
        std::istringstream in(line.substr(2));
        double x, y;
        while (in >> x >> y)
            pen_down.push_back({x, y});
    }
    for (const auto& [x, y] : {std::pair{140.0, 90.0}, std::pair{240.0, 150.0}}) {
        bool found = false;
        for (const auto& p : pen_down)
            found = found || (std::fabs(p.first - x) < 1e-4 && std::fabs(p.second - y) < 1e-4);
        EXPECT_TRUE(found) << "tip (" << x << ", " << y << ")\n" << s_->printer.job();
    }
}

// The displacement sheet takes each member's displaced ends from its own end nodes. Seen
// along -z from above (5, 0), parallel, at 1 : 100 the bar 0-10 on x lies on y = 130 mm from
// x = 140 to 240; node 1 moves 0.2 up, node 2 0.3 down (value scale 1): Q(i) = (140, 132),
// Q(j) = (240, 127).
TEST_F(View, TheDisplacementSheetMovesEachEndByItsOwnNode) {
    Model({{0, 0, 0}, {10, 0, 0}}, {1, 2});
    s_->view.eye = {5, 0, 100};
    s_->view.view = {5, 0, 0};
    Extent(-5, 5, 0, 0);
    ProjectNodes(s_->view, s_->model, 1);
    DisplacementTable d = MakeDisplacementTable(s_->model);
    d(1, 2) = 0.2;
    d(2, 2) = -0.3;
    PlotDisplacement(*s_, "T", d, 100, 1);
    std::istringstream job(s_->printer.job());
    std::string line;
    std::vector<std::pair<double, double>> moves;
    bool body = false;
    while (std::getline(job, line)) {
        if (line.rfind("LT2", 0) == 0) body = true; // the member's dashed line starts it
        if (!body || (line.rfind("PU", 0) != 0 && line.rfind("PD", 0) != 0)) continue;
        std::istringstream in(line.substr(2));
        double x, y;
        in >> x >> y;
        moves.push_back({x, y});
    }
    const std::vector<std::pair<double, double>> want = {{140, 130}, {240, 130}, {140, 130},
                                                         {140, 132}, {240, 127}, {240, 130}};
    ASSERT_EQ(moves.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(moves[k].first, want[k].first, 1e-4) << k;
        EXPECT_NEAR(moves[k].second, want[k].second, 1e-4) << k;
    }
}

// Which local axis a force diagram draws each component along, on the screen and on the
// sheet. Seen along -z, parallel: picture (X - 15, Y). Member 1 (0-10 on x, angle 0) has
// local y = +Y and local z = +Z; member 2 (20-30, roll angle 90) local y = +Z and
// local z = -Y. An ordinate along Z stays on the member in the picture, one along Y stands
// across it: Fy, Fx, Mx and Mz (local y) show on member 1 only, Fz and My (local z) on
// member 2 only.
TEST_F(View, EachComponentIsDrawnAlongItsOwnLocalAxis) {
    Model({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {1, 2, 3, 4});
    s_->model.angle(2) = 90;
    s_->view.eye = {15, 0, 100};
    s_->view.view = {15, 0, 0};
    Extent(-15, 15, 0, 0);
    s_->range_start[1] = 1;
    s_->range_end[1] = 2;
    struct Case {
        int q;
        bool on_member1, on_member2;
    };
    const Case cases[] = {{1, true, false}, {2, true, false}, {3, false, true},
                          {4, true, false}, {5, false, true}, {6, true, false}};
    for (const Case& c : cases) {
        ForceValues f = MakeForceValues(s_->model);
        for (int m = 1; m <= 2; ++m)
            f(1, m) = f(2, m) = 4; // 4 model units at value scale 1
        // The screen at magnification 10: node i of member 1 in column 170, of member 2 in
        // column 370; an ordinate across the member is 40 pixels long.
        ProjectNodes(s_->view, s_->model, 10);
        GraphicScreen& g = s_->graphics;
        g.ClearPage();
        DrawForceDiagram(*s_, "T", f, 10, 1, 0, c.q);
        const auto rows_in_column = [&](int col) {
            int rows = 0;
            for (int r = 0; r < GraphicScreen::kHeight; ++r) {
                bool on = false;
                for (int dc = -1; dc <= 1; ++dc)
                    on = on || g.Pixel(g.draw_page(), col + dc, r) == 7;
                rows += on;
            }
            return rows;
        };
        EXPECT_EQ(rows_in_column(170) > 30, c.on_member1) << "screen, q " << c.q;
        EXPECT_EQ(rows_in_column(370) > 30, c.on_member2) << "screen, q " << c.q;
        EXPECT_LE(std::min(rows_in_column(170), rows_in_column(370)), 3) << "q " << c.q;

        // The sheet at 1 : 100: the members on y = 130 mm, member 1 left of x = 190, member 2
        // right of it; an ordinate across a member ends 40 mm off it.
        s_->printer.DiscardJob();
        PlotForceDiagram(*s_, "T", f, 100, 1, c.q);
        std::istringstream job(s_->printer.job());
        std::string line;
        bool off1 = false, off2 = false;
        while (std::getline(job, line)) {
            if (line.rfind("PD", 0) != 0) continue;
            std::istringstream in(line.substr(2));
            double x, y;
            while (in >> x >> y)
                if (std::fabs(y - 130) > 39 && std::fabs(y - 130) < 41)
                    (x < 190 ? off1 : off2) = true;
        }
        EXPECT_EQ(off1, c.on_member1) << "sheet, q " << c.q;
        EXPECT_EQ(off2, c.on_member2) << "sheet, q " << c.q;
    }
}

} // namespace
} // namespace kvx::plotter
