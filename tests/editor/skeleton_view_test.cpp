// The skeleton view driven as a user does: keys in; the form, the status lines and the shown
// graphic page out.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/skeleton_view.h"
#include "editor/support/view_fixture.h"

namespace kvx {
namespace {

using test::LitPixels;
using test::ViewRun;

// Types the values into the form's fields from field 1 on; RETURN on the last field or
// ROLL UP accepts the form.
std::string FormKeys(const std::vector<std::string>& values) {
    std::string keys;
    for (const std::string& v : values)
        keys += v.empty() ? "{TAB}" : v + "{RET}";
    return values.size() < 11 ? keys + "{PGDN}" : keys;
}

std::string Row(const test::Shown& s, int row) {
    std::string r = s.rows.at(static_cast<std::size_t>(row));
    return r.substr(0, r.find_last_not_of(' ') + 1);
}

bool ScreenHas(const test::Shown& s, const std::string& text) {
    for (const std::string& r : s.rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

int Pixel(const test::Shown& s, int x, int y_up) {
    return s.page.at(static_cast<std::size_t>((399 - y_up) * 640 + x));
}

TEST(SkeletonView, FirstCallShowsTheDefaultsAndTheStatusLine) {
    ViewRun run;
    run.Cube();
    run.Run({"{PGDN}", "{ESC}"});
    ASSERT_EQ(run.shown.size(), 2u);
    const test::Shown& form = run.shown[0];
    EXPECT_TRUE(ScreenHas(form, "EYE  POINT X,Y,Z     :  1000      1000      1000"));
    EXPECT_TRUE(ScreenHas(form, "VIEW POINT X,Y,Z     :  100       0         0"));
    EXPECT_TRUE(ScreenHas(form, "SCALE FACTOR         :  1"));
    EXPECT_TRUE(ScreenHas(form, "NODE NO  DRAW  (1/0) :  0"));
    EXPECT_TRUE(ScreenHas(form, "QUIT                 : [ESC]"));
    EXPECT_EQ(LitPixels(form.page), 0); // both pages cleared

    const test::Shown& view = run.shown[1];
    EXPECT_EQ(Row(view, 0), "HIT KEY TO MENU");
    EXPECT_EQ(Row(view, 22), " 1000.00  1000.00  1000.00 ( 10.000) S=   1.0000 M=   0.0000");
    EXPECT_EQ(Row(view, 23),
              "AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT YE:RLUP/DN ZE:UP/DN");
    EXPECT_GT(LitPixels(view.page), 500);
    EXPECT_EQ(run.settings.kind, "  ");
}

// Pictures reviewed once by eye and kept as PNG fixtures.
TEST(SkeletonView, PicturesMatchTheirFixtures) {
    const struct Case {
        const char* name;
        std::vector<std::string> form; // eye, view point, scale, numbers, kind, marks
    } cases[] = {
        {"cube_parallel.png", {"400", "300", "250", "50", "50", "50", "1.5", "1", "1", "I", "1"}},
        {"cube_perspective.png",
         {"250", "200", "180", "50", "50", "50", "1.5", "1", "1", "B", "1"}},
        // The eye inside the cube looking at its face z = 0: the nodes at z = 100 lie behind
        // it and their members are left out; the face is the square (270, 150)-(370, 250).
        {"eye_inside_cube.png", {"50", "50", "60", "50", "50", "0", "1", "1", "0", "B", "1"}},
        // Scale 0.5: the nodes behind the eye go to 10000 x 0.5 + 320 and + 200; their
        // members are drawn towards that point and cut at the screen's edge.
        {"eye_inside_cube_half_scale.png",
         {"50", "50", "60", "50", "50", "0", ".5", "1", "0", "B", "1"}},
    };
    for (const Case& c : cases) {
        ViewRun run;
        run.Cube();
        run.Run({FormKeys(c.form), "{ESC}"});
        ASSERT_EQ(run.shown.size(), 2u) << c.name;
        const std::string diff = test::CompareWithFixture(run.shown[1].page, c.name, run.dir());
        EXPECT_EQ(diff, "") << c.name;
    }
}

// Each drawing pass places its number labels afresh: a picture drawn again from the same
// view equals the first, in both kinds of projection, also when labels crowd together.
TEST(SkeletonView, ARedrawnPictureEqualsTheFirst) {
    const std::vector<std::string> forms[] = {
        {"400", "300", "250", "50", "50", "50", "1.5", "1", "1", "I", "1"},
        {"250", "200", "180", "50", "50", "50", "1.5", "1", "1", "B", "1"},
        {"400", "300", "250", "50", "50", "50", ".4", "1", "1", "I", "1"},
    };
    for (const auto& form : forms) {
        ViewRun run;
        run.Cube();
        run.Run({FormKeys(form), "{RET}", "{RET}", "{ESC}"});
        ASSERT_EQ(run.shown.size(), 4u);
        EXPECT_NE(run.shown[2].version, run.shown[1].version) << "drawn again";
        EXPECT_TRUE(run.shown[2].page == run.shown[1].page) << form[6] << form[9];
        EXPECT_TRUE(run.shown[3].page == run.shown[1].page) << form[6] << form[9];
    }
}

TEST(SkeletonView, EyeInsideTheCubeDrawsOnlyTheFaceBeforeIt) {
    ViewRun run;
    run.Cube();
    run.Run({FormKeys({"50", "50", "60", "50", "50", "0", "1", "0", "0", "B", "0"}), "{ESC}"});
    const test::Shown& v = run.shown[1];
    // Picture point (x - 50, y - 50) for the nodes at z = 0 (k = 1 on the view plane).
    for (int x = 270; x <= 370; x += 10) {
        EXPECT_EQ(Pixel(v, x, 150), 7) << x;
        EXPECT_EQ(Pixel(v, x, 250), 7) << x;
    }
    for (int y = 150; y <= 250; y += 10) {
        EXPECT_EQ(Pixel(v, 270, y), 7) << y;
        EXPECT_EQ(Pixel(v, 370, y), 7) << y;
    }
    EXPECT_EQ(LitPixels(v.page), 4 * 100); // the square's outline and nothing else
}

TEST(SkeletonView, KeysMoveTheEyeOrChangeOnlyTheStatusLine) {
    ViewRun run;
    run.Cube();
    run.Run({FormKeys({"0", "0", "0", "10", "0", "0"}), "{F8}", "{BS}", "{BS}", "{DEL}", "{F9}",
             "{RET}", "{F1}", "{ESC}"});
    ASSERT_EQ(run.shown.size(), 9u);
    const auto& s = run.shown;
    EXPECT_EQ(Row(s[1], 22), "    0.00     0.00     0.00 ( 10.000) S=   1.0000 M=   0.0000");
    // f8: scale + INC in the status line only; the picture stays as it is.
    EXPECT_EQ(Row(s[2], 22), "    0.00     0.00     0.00 ( 10.000) S=  11.0000 M=   0.0000");
    EXPECT_EQ(s[2].version, s[1].version);
    EXPECT_EQ(Row(s[3], 22).substr(27, 9), "( 11.000)"); // BS: INC + 1
    EXPECT_EQ(Row(s[4], 22).substr(27, 9), "( 12.000)");
    EXPECT_EQ(Row(s[5], 22).substr(27, 9), "( 11.000)"); // DEL: INC - 1
    EXPECT_EQ(Row(s[6], 22).substr(37), "S=  11.0000 M= -11.0000");
    EXPECT_EQ(s[6].version, s[1].version);
    // RETURN draws anew with the scale of 11.
    EXPECT_NE(s[7].page, s[1].page);
    // f1 with INC 11 moves E and V 11 ahead along the line of sight.
    EXPECT_EQ(run.settings.eye.x, 11.0f);
    EXPECT_EQ(run.settings.view.x, 21.0f);
    EXPECT_EQ(run.settings.inc, 11.0f);
    EXPECT_EQ(run.settings.scale, 11.0f);
}

TEST(SkeletonView, StatusKeysChangeTheirValueAndNotThePicture) {
    const struct {
        const char* key;
        const char* status; // INC, S and M after the key (INC 10, scale 1, M 0 before)
    } cases[] = {
        {"{F7}", "( 10.000) S=  -9.0000 M=   0.0000"},
        {"{F8}", "( 10.000) S=  11.0000 M=   0.0000"},
        {"{F9}", "( 10.000) S=   1.0000 M= -10.0000"},
        {"{F10}", "( 10.000) S=   1.0000 M=  10.0000"},
        {"{BS}", "( 11.000) S=   1.0000 M=   0.0000"},
        {"{DEL}", "(  9.000) S=   1.0000 M=   0.0000"},
        {"{INS}", "( 10.000) S=   1.0000 M=   0.0000"}, // a key the view does not use
    };
    for (const auto& c : cases) {
        ViewRun run;
        run.Cube();
        run.Run({"{PGDN}", c.key, "{ESC}"});
        ASSERT_EQ(run.shown.size(), 3u) << c.key;
        EXPECT_EQ(Row(run.shown[2], 22).substr(27), c.status) << c.key;
        EXPECT_EQ(run.shown[2].version, run.shown[1].version) << c.key;
    }
}

TEST(SkeletonView, AheadAndBackMoveBothPointsAlongTheLineOfSight) {
    const struct {
        const char* keys;
        Point3f eye, view;
    } cases[] = {
        {"{F1}", {10, 0, 0}, {20, 0, 0}},    {"{F2}", {-10, 0, 0}, {0, 0, 0}},
        {"{LEFT}", {-10, 0, 0}, {10, 0, 0}}, {"{RIGHT}", {10, 0, 0}, {10, 0, 0}},
        {"{PGDN}", {0, 10, 0}, {10, 0, 0}},  {"{PGUP}", {0, -10, 0}, {10, 0, 0}},
        {"{UP}", {0, 0, 10}, {10, 0, 0}},    {"{DOWN}", {0, 0, -10}, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        ViewRun run;
        run.Cube();
        run.Run({FormKeys({"0", "0", "0", "10", "0", "0"}), c.keys, "{ESC}"});
        EXPECT_EQ(run.shown.size(), 3u) << c.keys;
        const Point3f& e = run.settings.eye;
        const Point3f& v = run.settings.view;
        EXPECT_EQ(e.x, c.eye.x) << c.keys;
        EXPECT_EQ(e.y, c.eye.y) << c.keys;
        EXPECT_EQ(e.z, c.eye.z) << c.keys;
        EXPECT_EQ(v.x, c.view.x) << c.keys;
        EXPECT_EQ(v.y, c.view.y) << c.keys;
        EXPECT_EQ(v.z, c.view.z) << c.keys;
    }
}

TEST(SkeletonView, SettingsComeBackAtTheNextCall) {
    ViewRun run;
    run.Cube();
    run.Run({FormKeys({"-300", "200.5", "400", "1", "2", "3", "2", "1", "0", "b", "1"}), "{BS}",
             "{ESC}"});
    run.shown.clear();
    run.Run({"{ESC}"}); // ESC in the form stores nothing
    ASSERT_EQ(run.shown.size(), 1u);
    const test::Shown& form = run.shown[0];
    EXPECT_TRUE(ScreenHas(form, ": -300       200.5     400"));
    EXPECT_TRUE(ScreenHas(form, ":  1         2         3"));
    EXPECT_TRUE(ScreenHas(form, "SCALE FACTOR         :  2"));
    EXPECT_TRUE(ScreenHas(form, "NODE NO  DRAW  (1/0) :  1"));
    EXPECT_TRUE(ScreenHas(form, "MEMBER NO  DRAW(1/0) :  0"));
    EXPECT_TRUE(ScreenHas(form, "Isome/Bird     (I/B) : B"));
    EXPECT_EQ(run.settings.inc, 11.0f);
    EXPECT_TRUE(run.settings.perspective());
}

// The form shows reals in the number text of the files: no 0 before the point, a capital
// E, at most 7 significant digits; one that does not fit with the blank before it drops the
// blank, never a digit.
TEST(SkeletonView, FormShowsRealsInTheirShortestNumberText) {
    ViewRun run;
    run.Cube();
    run.settings.eye = {0.5f, -0.25f, 1e10f};
    run.settings.view = {1234.5f, 0.001f, -3};
    run.settings.scale = 2.0f / 3.0f;
    run.Run({"{ESC}"});
    ASSERT_EQ(run.shown.size(), 1u);
    const test::Shown& form = run.shown[0];
    EXPECT_TRUE(ScreenHas(form, "EYE  POINT X,Y,Z     :  .5       -.25       1E+10"))
        << Row(form, 1);
    EXPECT_TRUE(ScreenHas(form, "VIEW POINT X,Y,Z     :  1234.5    .001     -3")) << Row(form, 2);
    EXPECT_TRUE(ScreenHas(form, "SCALE FACTOR         : .6666667")) << Row(form, 3);
    EXPECT_EQ(run.settings.scale, 2.0f / 3.0f);
}

// A typed number beyond the 4-byte range is refused, as in the tables: the old value stays.
TEST(SkeletonView, ANumberBeyondTheFourByteRangeKeepsTheOldValue) {
    ViewRun run;
    run.Cube();
    run.Run({FormKeys({"1e39", "200", "300", "-1E39", "0", "0", "3e38"}), "{ESC}"});
    ASSERT_EQ(run.shown.size(), 2u);
    EXPECT_EQ(run.settings.eye.x, 1000.0f);
    EXPECT_EQ(run.settings.eye.y, 200.0f);
    EXPECT_EQ(run.settings.view.x, 100.0f);
    EXPECT_EQ(run.settings.scale, 3e38f);
    EXPECT_EQ(Row(run.shown[1], 22).substr(0, 26), " 1000.00   200.00   300.00");
}

TEST(SkeletonView, DefaultsReplaceAnEyeWhoseCoordinatesAddUpToZero) {
    ViewRun run;
    run.Cube();
    run.settings.eye = {5, -5, 0};
    run.settings.view = {1, 2, 3};
    run.settings.scale = 3;
    run.Run({"{ESC}"});
    EXPECT_EQ(run.settings.eye.x, 1000.0f);
    EXPECT_EQ(run.settings.view.x, 100.0f);
    EXPECT_EQ(run.settings.view.y, 0.0f);
    EXPECT_EQ(run.settings.scale, 3.0f);
    EXPECT_EQ(run.settings.inc, 10.0f);
}

TEST(SkeletonView, KindIsTheFirstTwoCharactersTrimmedInUpperCase) {
    const struct {
        const char* typed;
        const char* kind;
        bool perspective;
    } cases[] = {
        {"b", "B ", true},  {"{SPACE}b", "B ", true},
        {"B", "B ", true},  {"{SPACE}{SPACE}B", "  ", false}, // the third column is lost
        {"i", "I ", false}, {"bx", "BX", false},
    };
    for (const auto& c : cases) {
        ViewRun run;
        run.Cube();
        run.Run({"{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}" + std::string(c.typed) + "{PGDN}",
                 "{ESC}"});
        EXPECT_EQ(run.settings.kind, c.kind) << c.typed;
        EXPECT_EQ(run.settings.perspective(), c.perspective) << c.typed;
    }
}

TEST(SkeletonView, KeyTypedDuringTheDrawingIsAnsweredAndTheRestDropped) {
    ViewRun run;
    run.Cube();
    run.machine.headless()->set_type_ahead(true);
    // All keys wait in the buffer from the start: the first f8 is answered after the
    // picture, the two after it are dropped.
    run.machine.headless()->AddKeys("{PGDN}{F8}{F8}{F8}");
    run.Run({"{ESC}"});
    EXPECT_EQ(run.settings.scale, 11.0f);
}

TEST(SkeletonView, EyeOnTheViewPointOrAboveItDrawsWithoutDividingByZero) {
    const struct {
        std::vector<std::string> form;
        int lit_at_least;
    } cases[] = {
        {{"50", "50", "50", "50", "50", "50"}, 100},  // R = 0: f1 and f2 are refused
        {{"50", "500", "50", "50", "0", "50"}, 300},  // straight above: h = 0
        {{"50", "-500", "50", "50", "0", "50"}, 300}, // straight below
    };
    for (const auto& c : cases) {
        ViewRun run;
        run.Cube();
        run.Run({FormKeys(c.form), "{F1}", "{F2}", "{ESC}"});
        ASSERT_GE(run.shown.size(), 2u);
        EXPECT_GE(LitPixels(run.shown[1].page), c.lit_at_least) << c.form[1];
        EXPECT_TRUE(std::isfinite(run.settings.eye.x) && std::isfinite(run.settings.eye.y) &&
                    std::isfinite(run.settings.view.y))
            << c.form[1];
    }
    ViewRun run;
    run.Cube();
    run.Run({FormKeys({"50", "50", "50", "50", "50", "50"}), "{F1}", "{F2}", "{ESC}"});
    ASSERT_EQ(run.shown.size(), 4u);
    EXPECT_EQ(run.shown[2].version, run.shown[1].version); // refused: no new picture
    EXPECT_EQ(run.settings.eye.x, 50.0f);
    EXPECT_EQ(run.settings.view.y, 50.0f);
}

// Seen along -z from (0, 0, 100), picture x is x and picture y is y. A node 10000 or more
// to the right of the centre takes X = 10000 and its members are left out; one as far to
// the left takes X = -10000 and its members are drawn, cut at the left edge.
TEST(SkeletonView, OnlyANodeFarOffToTheRightLeavesItsMembersOut) {
    ViewRun run;
    run.model.node_count = 3;
    run.model.nodes(1) = {1, 0, 0, 0};
    run.model.nodes(2) = {2, 20000, 100, 0};
    run.model.nodes(3) = {3, -20000, 100, 0};
    run.model.member_count = 2;
    run.model.members(1).start = 1;
    run.model.members(1).end = 2;
    run.model.members(2).start = 1;
    run.model.members(2).end = 3;
    run.Run({FormKeys({"0", "0", "100", "0", "0", "0", "1", "0", "0", "I", "0"}), "{ESC}"});
    ASSERT_EQ(run.shown.size(), 2u);
    const test::Shown& v = run.shown[1];
    int left = 0, right = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            (x < 320 ? left : right) += Pixel(v, x, y) != 0;
    // (320, 200) to the left edge at y = 300 - 100 x 10000 / 10320 = 203.1: 321 pixels.
    EXPECT_EQ(left, 320);
    EXPECT_EQ(right, 1); // the centre node's pixel
    EXPECT_EQ(Pixel(v, 0, 203), 7);
    EXPECT_EQ(Pixel(v, 320, 200), 7);
}

TEST(SkeletonView, MemberWithAnEndOutsideTheNodeTablesIsNotDrawn) {
    ViewRun run;
    run.Cube();
    run.model.member_count = 16;
    const int bad[4][2] = {{0, 1}, {1, 201}, {-5, 2}, {32767, 3}};
    for (int k = 0; k < 4; ++k) {
        run.model.members(13 + k).start = bad[k][0];
        run.model.members(13 + k).end = bad[k][1];
    }
    run.Run({FormKeys({"50", "50", "60", "50", "50", "0", "1", "0", "1", "B", "0"}), "{ESC}"});
    ASSERT_EQ(run.shown.size(), 2u);
    // The front face and its member numbers; nothing of the four others.
    ViewRun plain;
    plain.Cube();
    plain.Run({FormKeys({"50", "50", "60", "50", "50", "0", "1", "0", "1", "B", "0"}), "{ESC}"});
    EXPECT_EQ(run.shown[1].page, plain.shown[1].page);
}

TEST(SkeletonView, LeavingKeepsThePictureAndGivesTheTextScreenBack) {
    ViewRun run;
    run.Cube();
    run.machine.ConsoleLocate(3, 4);
    run.machine.ConsoleWrite("MENU");
    const std::vector<std::string> before = ScreenText(run.machine.text());
    run.Run({"{PGDN}", "{ESC}"});
    EXPECT_EQ(ScreenText(run.machine.text()), before);
    const GraphicScreen& g = run.machine.graphics();
    EXPECT_EQ(test::ShownPage(g), run.shown[1].page);
    EXPECT_NE(g.draw_page(), g.shown_page());
    int lit_hidden = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            lit_hidden += g.Pixel(g.draw_page(), x, y) != 0;
    EXPECT_EQ(lit_hidden, 0);
}

TEST(SkeletonView, StatusValuesTooWideShowTheOverflowFormWithinEightyColumns) {
    SkeletonSettings s;
    s.eye = {1234567, -5, 0.126f};
    s.inc = 10;
    s.scale = 1;
    const std::string wide = "%1234567.00    -5.00     0.13 ( 10.000) S=   1.0000 M=   0.0000";
    EXPECT_EQ(SkeletonStatusLine(s, 0), wide + std::string(80 - wide.size(), ' '));
    s.eye = {-1e9f, 1e9f, 1e9f};
    s.inc = -5000;
    s.scale = 1e7f;
    const std::string line = SkeletonStatusLine(s, -1e8f);
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 14), "%-1000000000.0");

    // In the view: the key line below stays whole.
    ViewRun run;
    run.Cube();
    run.Run({FormKeys({"-1e9", "1e9", "1e9"}), "{ESC}"});
    EXPECT_EQ(Row(run.shown[1], 23),
              "AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT YE:RLUP/DN ZE:UP/DN");
    EXPECT_EQ(Row(run.shown[1], 22).substr(0, 15), "%-1000000000.00");
}

TEST(SkeletonView, LocateCellAndMemberLength) {
    ViewRun run;
    LocateCell(run.machine, 2.5f, 3.5f); // columns 3.5 and 4.5 round to 4 (even)
    run.machine.ConsoleWrite("X");
    EXPECT_EQ(ScreenRowText(run.machine.text(), 3).substr(0, 4), "   X");
    run.Cube();
    run.model.nodes(2) = {2, 3, 4, 12};
    float length = 0;
    MemberLength(run.model, 1, 2, length);
    EXPECT_EQ(length, 13.0f); // 3, 4, 12, 13
    // Away from the origin: each difference of its own coordinate.
    run.model.nodes(1) = {1, 1, 2, 3};
    run.model.nodes(2) = {2, 4, 6, 15};
    MemberLength(run.model, 1, 2, length);
    EXPECT_EQ(length, 13.0f);
}

} // namespace
} // namespace kvx
