#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_front_end.h"
#include "plotter/diagrams.h"
#include "plotter/number_fields.h"
#include "plotter/plot_data.h"
#include "plotter/plotter_program.h"
#include "plotter/settings_windows.h"
#include "plotter/support/plot_check.h"
#include "plotter/support/plotter_fixture.h"
#include "plotter/viewers.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyBytes = 80 * 416 + 5;

// How far a dot-printer stream moves the paper, in 1/120 inch: each LF by the line pitch
// (ESC "T" nn, nn / 120 inch; 1/6 inch at the start and after the reset ESC "c1"), the
// bit-image bytes after ESC "S" nnnn skipped.
int PaperAdvance(const std::string& s) {
    int pitch = 20, advance = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') advance += pitch;
        if (s[i] != '\x1b' || i + 1 >= s.size()) continue;
        const char op = s[++i];
        if (op == 'T') pitch = std::stoi(s.substr(i + 1, 2)), i += 2;
        if (op == 'S') i += 4 + std::stoul(s.substr(i + 1, 4));
        if (op == 'c') pitch = 20, i += 1;
    }
    return advance;
}

// The 16 bytes a hard copy stream prints for the text cell at row and column (from 1):
// the printer line of the column (the rightmost first), the raster lines of the row.
std::string CopiedCell(const std::string& prn, int row, int col) {
    return prn.substr((80 - col) * 416 + 16 + 16 * (row - 1), 16);
}

// A suggestion as the settings window shows it.
std::string Bracketed(float v) {
    return "[" + ShortText(v) + "]";
}

// Row (from 1) of a screen dump.
std::string Row(const std::string& screen, int row) {
    std::istringstream in(screen);
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    return line;
}

// The portal of the fixture (user numbers): member 1 the column 1-2 at x = 0, member 2 the
// beam 2-3 at y = 4, member 3 the column 3-4 at x = 6; node 5 at (7, 1, 0).
class Viewers : public test::PlotterTest {
  protected:
    void SetUp() override {
        PlotterTest::SetUp();
        CopyFixture("PORTAL.CDT");
        CopyFixture("PORTAL.RNM");
        ASSERT_TRUE(ReadAnalysisData(*s_, "PORTAL.CDT"));
        forces_ = MakeForceValues(s_->model);
        for (int m = 1; m <= s_->model.member_count; ++m) {
            forces_(1, m) = 10.0 * m;
            forces_(2, m) = -5.0 * m;
        }
    }
    // At each wait: the next step's check on the screen, then its keys.
    struct Step {
        std::function<void(const std::string& screen)> check;
        std::string keys;
    };
    void Steps(const std::vector<Step>& steps) {
        checks_.clear();
        screens_.clear();
        std::vector<std::string> keys;
        for (const Step& step : steps) {
            checks_.push_back(step.check);
            keys.push_back(step.keys);
        }
        TypeAtWaits(keys, false, [this](Machine&, int k) {
            if (k < static_cast<int>(checks_.size()) && checks_[k]) checks_[k](screens_.back());
        });
    }
    // Every step was reached, and no wait came after the last.
    bool AllStepsTaken() const { return screens_.size() == checks_.size(); }
    // Settings that leave the settings window at once with RETURN.
    static ViewerSettings Ready(bool plot_flag = false) {
        ViewerSettings st;
        st.magnification = 20;
        st.value_scale = 5;
        st.plot_scale = 50;
        st.plot_value_scale = 2;
        st.plot_flag = plot_flag;
        return st;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    ForceValues forces_;
    std::vector<std::function<void(const std::string&)>> checks_;
};

TEST_F(Viewers, SettingsWindowSuggestsAndKeepsRefusingNonPositiveScales) {
    forces_(1, 2) = -123.456; // the largest value
    ViewerSettings& st = s_->force_settings;
    std::string first, refused, range;
    SettingsSuggestions want;
    Steps({
        {nullptr, "{RET}"}, // the eye point window
        {[&](const std::string& sc) {
             first = sc;
             want = SuggestSettings(s_->view, 123.456);
         },
         "{RET}"},
        {[&](const std::string& sc) { refused = sc; }, "2{TAB}5{TAB}12500{RET}"},
        {nullptr, "{RET}"}, // the plot value scale is still 0
        {[&](const std::string&) {
             EXPECT_EQ(st.magnification, 2);
             EXPECT_EQ(st.value_scale, 5);
             EXPECT_EQ(st.plot_scale, 12500);
             EXPECT_EQ(st.plot_value_scale, 0);
         },
         "3{RET}{RET}"},
        {[&](const std::string& sc) { range = sc; }, "{RET}"},
        {[&](const std::string& sc) {
             EXPECT_NE(Row(sc, 23).find("( 10.000) S=   2.0000 M=   5.0000"), std::string::npos)
                 << sc;
             EXPECT_EQ(Row(sc, 24), "AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT "
                                    "YE:RLUP/DN ZE:UP/DN");
         },
         "{ESC}"},
        {[&](const std::string& sc) { EXPECT_EQ(Row(sc, 1).substr(54), "HARD COPY (Y/N)"); }, "x"},
    });
    ForceViewer(*s_, "Load Case No.  1 Mz", forces_, 6);
    EXPECT_TRUE(AllStepsTaken());
    // The value scales are suggested for the largest value, 123.456; all fields start at
    // 0 / N.
    ASSERT_GT(want.value_scale, 0);
    EXPECT_NE(first.find(Bracketed(want.value_scale)), std::string::npos) << first;
    EXPECT_NE(first.find(Bracketed(want.plot_value_scale)), std::string::npos) << first;
    EXPECT_NE(first.find("Mag    /Scale     0"), std::string::npos) << first;
    EXPECT_NE(first.find("Plot(Y/N) Value(Y/N)"), std::string::npos) << first;
    EXPECT_NE(refused.find("For CRT"), std::string::npos) << refused;
    EXPECT_NE(range.find("Drawing Range"), std::string::npos) << range;
    // A plot scale of 12500 is kept whole, the step starts at 10, range 1 covers the frame.
    EXPECT_EQ(st.plot_scale, 12500);
    EXPECT_EQ(st.plot_value_scale, 3);
    EXPECT_EQ(st.step, 10);
    EXPECT_EQ(s_->range_start[1], 1);
    EXPECT_EQ(s_->range_end[1], 3);
    EXPECT_EQ(Files(), (std::vector<std::string>{"PORTAL.CDT", "PORTAL.RNM"}))
        << "no printer file after any other key";
}

// The value scales are suggested for the largest value at either end of any member.
TEST_F(Viewers, TheSuggestionTakesTheLargestValueAtEitherEnd) {
    struct Case {
        int end, member;
        double value;
    };
    const Case cases[] = {{1, 2, -123.456}, {2, 3, 456.25}, {2, 1, -789.5}};
    for (const Case& c : cases) {
        for (int m = 1; m <= s_->model.member_count; ++m) {
            forces_(1, m) = 10.0 * m;
            forces_(2, m) = -5.0 * m;
        }
        forces_(c.end, c.member) = c.value;
        s_->force_settings = ViewerSettings{};
        std::string shown;
        SettingsSuggestions want;
        Steps({{nullptr, "{RET}"},
               {[&](const std::string& sc) {
                    shown = sc;
                    want = SuggestSettings(s_->view, std::fabs(c.value));
                },
                "{ESC}"}});
        ForceViewer(*s_, "Mz", forces_, 6);
        EXPECT_TRUE(AllStepsTaken()) << c.value;
        EXPECT_NE(shown.find(Bracketed(want.value_scale)), std::string::npos) << c.value << shown;
        EXPECT_NE(shown.find(Bracketed(want.plot_value_scale)), std::string::npos)
            << c.value << shown;
    }
}

// Each viewer starts with the step it was left with, its own, not the others'.
TEST_F(Viewers, EachViewerStartsWithItsOwnStepAsItWasLeft) {
    DisplacementTable d = MakeDisplacementTable(s_->model);
    s_->frame_settings = Ready();
    s_->force_settings = Ready();
    s_->displacement_settings = Ready();
    s_->frame_settings.step = 3;
    s_->force_settings.step = 4;
    s_->displacement_settings.step = 6;
    struct Case {
        const char* name;
        std::function<void()> run;
        const ViewerSettings* settings;
        int windows; // before the picture
        const char* status;
    };
    const Case cases[] = {
        {"frame", [&] { FrameMenu(*s_, "PORTAL.CDT"); }, &s_->frame_settings, 2, "(  3.000)"},
        {"force", [&] { ForceViewer(*s_, "Mz", forces_, 6); }, &s_->force_settings, 3, "(  4.000)"},
        {"displacement", [&] { DisplacementViewer(*s_, "D", d); }, &s_->displacement_settings, 2,
         "(  6.000)"},
    };
    for (const Case& c : cases) {
        const float step = c.settings->step, x0 = s_->view.eye.x;
        std::vector<Step> steps(static_cast<std::size_t>(c.windows), Step{nullptr, "{RET}"});
        steps.push_back({[&](const std::string& sc) {
                             EXPECT_NE(Row(sc, 23).find(c.status), std::string::npos)
                                 << c.name << " " << Row(sc, 23);
                         },
                         "{RIGHT}"});
        steps.push_back(
            {[&](const std::string&) { EXPECT_EQ(s_->view.eye.x, x0 + step) << c.name; }, "{ESC}"});
        steps.push_back({nullptr, "n"});
        Steps(steps);
        c.run();
        EXPECT_TRUE(AllStepsTaken()) << c.name;
        EXPECT_EQ(c.settings->step, step) << c.name;
    }
}

TEST_F(Viewers, KeysMoveTheEyeRedrawOrOnlyChangeTheStatusLine) {
    s_->force_settings = Ready();
    GraphicScreen& g = s_->graphics;
    int shown = -1, beeps = 0;
    uint64_t version = 0;
    const auto remember = [&] {
        shown = g.shown_page();
        beeps = g.beep_count();
        version = g.version();
    };
    const Point3f eye0 = s_->view.eye;
    Steps({
        {nullptr, "{RET}"},
        {nullptr, "{RET}"},
        {nullptr, "{RET}"},
        {[&](const std::string&) { remember(); }, "{RIGHT}"},
        {[&](const std::string&) {
             // Redrawn: the other page is shown; a beep for the key and one for the picture.
             EXPECT_EQ(s_->view.eye.x, eye0.x + 10);
             EXPECT_NE(g.shown_page(), shown);
             EXPECT_EQ(g.beep_count(), beeps + 2);
             remember();
         },
         "{F7}"},
        {[&](const std::string& sc) {
             // f7 alone: the status line shows S = 10, the picture stays.
             EXPECT_NE(Row(sc, 23).find("S=  10.0000"), std::string::npos) << Row(sc, 23);
             EXPECT_EQ(g.version(), version);
         },
         "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}"},
        {[&](const std::string& sc) {
             EXPECT_NE(Row(sc, 23).find("( -1.000)"), std::string::npos) << Row(sc, 23);
             EXPECT_EQ(g.version(), version);
         },
         "{RIGHT}{UP}{PGDN}"},
        {[&](const std::string&) {
             // Step -1 moves the other way.
             EXPECT_EQ(s_->view.eye.x, eye0.x + 9);
             EXPECT_EQ(s_->view.eye.z, eye0.z - 1);
             EXPECT_EQ(s_->view.eye.y, eye0.y - 1); // ROLL UP: Y + step
             EXPECT_EQ(s_->force_settings.magnification, 10);
             remember();
         },
         "{BS}{BS}{BS}{BS}{BS}{BS}{F9}{RET}"},
        {[&](const std::string&) {
             // f9 with step 5 took the value scale to 0: RETURN's redraw is refused with a
             // beep, the old picture stays.
             EXPECT_EQ(s_->force_settings.value_scale, 0);
             EXPECT_EQ(g.shown_page(), shown);
             EXPECT_GE(g.beep_count(), beeps + 1);
         },
         "{ESC}"},
        {nullptr, "n"},
    });
    ForceViewer(*s_, "Mz", forces_, 6);
    EXPECT_TRUE(AllStepsTaken());
}

// Each setting key alone, from magnification 20, value scale 5 and step 10.
TEST_F(Viewers, SettingKeysStepTheirSettingTheRightWay) {
    struct Case {
        const char* key;
        float magnification, value_scale, step;
    };
    const Case cases[] = {
        {"{F7}", 10, 5, 10},   {"{F8}", 30, 5, 10}, {"{F9}", 20, -5, 10},
        {"{F10}", 20, 15, 10}, {"{DEL}", 20, 5, 9}, {"{BS}", 20, 5, 11},
    };
    for (const Case& c : cases) {
        s_->frame_settings = Ready();
        s_->frame_settings.step = 10;
        Steps({{nullptr, "{RET}"},
               {nullptr, "{RET}"},
               {nullptr, c.key},
               {nullptr, "{ESC}"},
               {nullptr, "n"}});
        FrameMenu(*s_, "PORTAL.CDT");
        EXPECT_TRUE(AllStepsTaken()) << c.key;
        const ViewerSettings& st = s_->frame_settings;
        EXPECT_EQ(st.magnification, c.magnification) << c.key;
        // The frame view starts its value scale at 1.
        EXPECT_EQ(st.value_scale, c.value_scale - 4) << c.key;
        EXPECT_EQ(st.step, c.step) << c.key;
        s_->force_settings = Ready();
        s_->force_settings.step = 10;
        Steps({{nullptr, "{RET}"},
               {nullptr, "{RET}"},
               {nullptr, "{RET}"},
               {nullptr, c.key},
               {nullptr, "{ESC}"},
               {nullptr, "n"}});
        ForceViewer(*s_, "Mz", forces_, 6);
        EXPECT_TRUE(AllStepsTaken()) << c.key;
        EXPECT_EQ(s_->force_settings.magnification, c.magnification) << c.key;
        EXPECT_EQ(s_->force_settings.value_scale, c.value_scale) << c.key;
        EXPECT_EQ(s_->force_settings.step, c.step) << c.key;
    }
}

// The frame view beeps once for each picture; its keys do not beep on their own (the
// viewers beep for the key too).
TEST_F(Viewers, TheFrameViewsKeysGiveOneBeepAPicture) {
    s_->frame_settings = Ready();
    GraphicScreen& g = s_->graphics;
    int beeps = 0;
    Steps({{nullptr, "{RET}"},
           {nullptr, "{RET}"},
           {[&](const std::string&) { beeps = g.beep_count(); }, "{RIGHT}"},
           {[&](const std::string&) { EXPECT_EQ(g.beep_count(), beeps + 1); }, "{F7}"},
           {[&](const std::string&) { EXPECT_EQ(g.beep_count(), beeps + 1); }, "{RET}"},
           {[&](const std::string&) { EXPECT_EQ(g.beep_count(), beeps + 2); }, "{ESC}"},
           {nullptr, "n"}});
    FrameMenu(*s_, "PORTAL.CDT");
    EXPECT_TRUE(AllStepsTaken());
}

TEST_F(Viewers, KeysTypedAheadCountAsOne) {
    s_->frame_settings = Ready();
    front_->set_type_ahead(true);
    const float x0 = s_->view.eye.x;
    Steps({{nullptr, "{RET}"},
           {nullptr, "{RET}"},
           {nullptr, "{RIGHT}{RIGHT}{RIGHT}"},
           {[&](const std::string&) { EXPECT_EQ(s_->view.eye.x, x0 + 10); }, "{ESC}"},
           {nullptr, "n"}});
    FrameMenu(*s_, "PORTAL.CDT");
    EXPECT_TRUE(AllStepsTaken());
}

TEST_F(Viewers, TheLineOfSightMoveIsRefusedWithTheEyeOnTheViewPoint) {
    s_->displacement_settings = Ready();
    s_->view.eye = s_->view.view;
    DisplacementTable d = MakeDisplacementTable(s_->model);
    int beeps = 0;
    Steps({
        {nullptr, "{RET}"},
        {nullptr, "{RET}"},
        {[&](const std::string&) { beeps = s_->graphics.beep_count(); }, "{F1}"},
        {[&](const std::string&) {
             EXPECT_EQ(s_->graphics.beep_count(), beeps + 1);
             EXPECT_EQ(s_->view.eye.x, s_->view.view.x);
             EXPECT_EQ(s_->view.eye.y, s_->view.view.y);
         },
         "{UP}{F2}"},
        {[&](const std::string&) {
             // Eye 10 above the view point: f2 moves both 10 away from the view direction.
             EXPECT_FLOAT_EQ(s_->view.eye.z, s_->view.view.z + 10);
         },
         "{ESC}"},
        {nullptr, "n"},
    });
    const Point3f view0 = s_->view.view;
    DisplacementViewer(*s_, "DISPLACEMENT", d);
    EXPECT_TRUE(AllStepsTaken());
    EXPECT_FLOAT_EQ(s_->view.view.z, view0.z + 10);
}

TEST_F(Viewers, PlotFlagDrawsOncePlotsAndNamesTheFile) {
    if (!test::Hp2xxInstalled()) GTEST_SKIP() << "hp2xx is not installed";
    s_->force_settings = Ready(true);
    s_->value_flag = true;
    Steps({{nullptr, "{RET}"}, {nullptr, "{RET}"}, {nullptr, "{RET}"}});
    ForceViewer(*s_, "Mz CASE 1", forces_, 6);
    EXPECT_TRUE(AllStepsTaken());
    EXPECT_EQ(front_->waits(), 3) << "no key loop and no question";
    EXPECT_GE(s_->graphics.beep_count(), 1);
    ASSERT_TRUE(fs::exists("PLOT0001.plt"));
    const std::string plt = ReadBytes("PLOT0001.plt");
    EXPECT_EQ(plt.rfind("LW4,1\r\n", 0), 0u);
    EXPECT_EQ(plt.substr(plt.size() - 4), "AF\r\n");
    EXPECT_NE(plt.find("LBFRAME SCALE = 1 : 50\x03"), std::string::npos);
    EXPECT_NE(plt.find("LB30.0 \x03"), std::string::npos); // member 3's end-i value
    EXPECT_NE(Row(test::Screen(*s_), 25).find("PRINTER: PLOT0001.plt"), std::string::npos)
        << test::Screen(*s_);
    test::TempDir render;
    const test::Hp2xxResult r = test::RenderHpgl(plt, render.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log.find("arning"), std::string::npos) << r.log;
}

TEST_F(Viewers, TheDisplacedShapeSheetRendersWithoutWarning) {
    if (!test::Hp2xxInstalled()) GTEST_SKIP() << "hp2xx is not installed";
    s_->displacement_settings = Ready();
    DisplacementTable d = MakeDisplacementTable(s_->model);
    d(3, 1) = 0.5; // the beam end over the right column moves 0.5 along x
    Steps({{nullptr, "{RET}"}, {nullptr, "{RET}"}, {nullptr, "{ESC}"}, {nullptr, "p"}});
    DisplacementViewer(*s_, "DISPLACEMENT", d);
    const std::string plt = ReadBytes("PLOT0001.plt");
    EXPECT_NE(plt.find("LBVALUE SCALE = 1 : 2\x03"), std::string::npos);
    EXPECT_EQ(plt.substr(plt.size() - 4), "AF\r\n");
    test::TempDir render;
    const test::Hp2xxResult r = test::RenderHpgl(plt, render.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log.find("arning"), std::string::npos) << r.log;
}

TEST_F(Viewers, HardCopyAnswerWritesTheStreamAndItsPage) {
    s_->displacement_settings = Ready();
    DisplacementTable d = MakeDisplacementTable(s_->model);
    Steps({{nullptr, "{RET}"}, {nullptr, "{RET}"}, {nullptr, "{ESC}"}, {nullptr, "y"}});
    DisplacementViewer(*s_, "DISPLACEMENT", d);
    const std::string prn = ReadBytes("COPY0001.prn");
    ASSERT_EQ(prn.size(), kCopyBytes + 2 * kFeedLines);
    std::string feed;
    for (int k = 0; k < kFeedLines; ++k)
        feed += "\r\n";
    EXPECT_EQ(prn.substr(kCopyBytes), feed); // the paper feed after the copy
    // The copy and the feed move the paper one 11-inch sheet of continuous paper: the next
    // copy starts where this one did.
    EXPECT_EQ(PaperAdvance(prn), 11 * 120);
    // The question is gone from the copy; the displacement viewer keeps its key line.
    EXPECT_EQ(CopiedCell(prn, 1, 55), std::string(16, '\0'));
    EXPECT_NE(CopiedCell(prn, 24, 1), std::string(16, '\0')) << "the A of AHEAD";
    test::PngPicture page;
    ASSERT_TRUE(test::ReadPngFile("COPY0001.png", page));
    EXPECT_EQ(page.width, 400);
    EXPECT_EQ(page.height, 640);
    EXPECT_NE(Row(test::Screen(*s_), 25).find("PRINTER: COPY0001.prn"), std::string::npos);
}

// The force viewer's hard copy leaves out the question and the first 36 columns of the key
// line (to "INC:BS"); the rest of the key line stays.
TEST_F(Viewers, TheForceViewersHardCopyLeavesOutTheQuestionAndTheKeysBeforeDel) {
    s_->force_settings = Ready();
    Steps({{nullptr, "{RET}"},
           {nullptr, "{RET}"},
           {nullptr, "{RET}"},
           {nullptr, "{ESC}"},
           {nullptr, "y"}});
    ForceViewer(*s_, "Mz", forces_, 6);
    EXPECT_TRUE(AllStepsTaken());
    const std::string prn = ReadBytes("COPY0001.prn");
    ASSERT_EQ(prn.size(), kCopyBytes + 2 * kFeedLines);
    const std::string blank(16, '\0');
    for (int col = 55; col <= 73; ++col)
        EXPECT_EQ(CopiedCell(prn, 1, col), blank) << "question, column " << col;
    for (int col = 1; col <= 36; ++col)
        EXPECT_EQ(CopiedCell(prn, 24, col), blank) << "key line, column " << col;
    EXPECT_NE(CopiedCell(prn, 24, 37), blank) << "the / of BS/DEL";
}

TEST_F(Viewers, AJobThatCannotBeWrittenIsNamedAndTheViewGoesOn) {
    s_->force_settings = Ready(true);
    s_->data_directory = (dir_ / "no such dir").string();
    Steps({{nullptr, "{RET}"}, {nullptr, "{RET}"}, {nullptr, "{RET}"}});
    ForceViewer(*s_, "Mz", forces_, 6);
    EXPECT_NE(Row(test::Screen(*s_), 25).find("PRINTER: nothing written (no such directory)"),
              std::string::npos)
        << test::Screen(*s_);
    EXPECT_FALSE(s_->printer.job_pending());
    // The next plot is written once the directory is there.
    fs::create_directory(s_->data_directory);
    Steps({{nullptr, "{RET}"}, {nullptr, "{RET}"}, {nullptr, "{RET}"}});
    ForceViewer(*s_, "Mz", forces_, 6);
    EXPECT_TRUE(fs::exists(fs::path(s_->data_directory) / "PLOT0001.plt"));
}

// The frame seen from (3, 2, 0) towards (6, 2, 3), parallel: the line of sight is
// (1, 0, 1) / sqrt 2, level, so picture y is Y - 2. Nodes 1 and 2 (x = 0) lie behind the
// eye (along the sight -6.36 from the view point, the eye -4.24), nodes 3, 4 and 5 before
// it. Across the sight (1, 0, -1) / sqrt 2, the column 3-4 lies 3 / sqrt 2 = 2.1213 from the
// view point, the column 1-2 as far the other side; the
// extent of the member ends is +-2.1213 by +-2, so its middle is the view point.
class FrameView : public Viewers {
  protected:
    void SetUp() override {
        Viewers::SetUp();
        s_->view.eye = {3, 2, 0};
        s_->view.view = {6, 2, 3};
        s_->view.kind = "I";
        s_->frame_settings = Ready();
        s_->frame_settings.magnification = 50;
        s_->frame_settings.plot_scale = 100;
    }
};

TEST_F(FrameView, MembersBehindTheEyeAreLeftOutOnTheScreenAndOnBothSheets) {
    std::vector<int> front_cols;
    int behind_pixels = 0;
    const auto screen_check = [&](const std::string&) {
        const GraphicScreen& g = s_->graphics;
        // At magnification 50 the columns stand 106 pixels either side of x = 320, from
        // y = 100 to 300 (rows 99 to 299 from the top).
        for (int col : {320 - 106, 320 + 106}) {
            int on = 0;
            for (int row = 110; row <= 290; ++row)
                on += g.Pixel(g.shown_page(), col, row) == 2;
            if (on > 170)
                front_cols.push_back(col);
            else
                behind_pixels += on;
        }
    };
    Steps({{nullptr, "{RET}"}, {nullptr, "{RET}"}, {screen_check, "{ESC}"}, {nullptr, "P"}});
    FrameMenu(*s_, "PORTAL.CDT");
    EXPECT_TRUE(AllStepsTaken());
    ASSERT_EQ(front_cols.size(), 1u) << "exactly one column is drawn";
    EXPECT_EQ(behind_pixels, 0);
    const std::string plt = ReadBytes("PLOT0001.plt");
    const std::size_t split = plt.find("AF\r\n");
    ASSERT_NE(split, std::string::npos);
    const std::string sheet1 = plt.substr(0, split + 4), sheet2 = plt.substr(split + 4);
    EXPECT_EQ(sheet2.substr(sheet2.size() - 4), "AF\r\n");
    const auto count = [](const std::string& t, const std::string& what) {
        int n = 0;
        for (std::size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1))
            ++n;
        return n;
    };
    for (const std::string* sheet : {&sheet1, &sheet2}) {
        EXPECT_EQ(count(*sheet, "\r\nPD "), 2) << "the border and one member line";
        EXPECT_EQ(count(*sheet, "CI "), 3) << "circles of nodes 3, 4 and 5";
    }
    EXPECT_NE(sheet1.find("LBNODE No.  (PORTAL.CDT)\x03"), std::string::npos) << sheet1;
    for (const char* n : {"LB3 \x03", "LB4 \x03", "LB5 \x03"})
        EXPECT_NE(sheet1.find(n), std::string::npos) << n;
    for (const char* n : {"LB1 \x03", "LB2 \x03"})
        EXPECT_EQ(sheet1.find(n), std::string::npos) << n;
    EXPECT_EQ(sheet1.find("DI             0             0"), std::string::npos);
    // Sheet 2: member 3 (3 -> 4, straight down the sheet) is numbered along it.
    EXPECT_EQ(count(sheet2, "\r\nLB"), 7); // title block 6 + member 3
    EXPECT_NE(sheet2.find("LB3 \x03"), std::string::npos);
    EXPECT_NE(sheet2.find("DI             0             .999 \r\n"), std::string::npos) << sheet2;

    if (!test::Hp2xxInstalled()) GTEST_SKIP() << "hp2xx is not installed";
    {
        test::TempDir render;
        const test::Hp2xxResult r = test::RenderHpgl(plt, render.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.log.find("arning"), std::string::npos) << "the whole file: " << r.log;
    }
    // On the sheet at 1 : 100 (f = 0.1): the column 3-4 at x = 190 +- 21.213, from
    // y = 130 + 2 / 0.1 = 150 down to 110.
    for (const std::string* sheet : {&sheet1, &sheet2}) {
        test::TempDir render;
        const test::Hp2xxResult r = test::RenderHpgl(*sheet, render.path());
        EXPECT_EQ(r.log.find("arning"), std::string::npos) << r.log;
        const double front = front_cols[0] > 320 ? 190 + 21.213 : 190 - 21.213;
        const double back = 380 - front;
        int on = 0, off = 0;
        for (double y = 114; y <= 146; y += 1) {
            on += r.picture.DarkNear(r.Col(front), r.Row(y), 1);
            off += r.picture.DarkNear(r.Col(back), r.Row(y), 1);
        }
        EXPECT_EQ(on, 33);
        EXPECT_EQ(off, 0);
        EXPECT_FALSE(r.picture.DarkNear(r.Col(190), r.Row(150), 2)) << "no beam";
    }
}

// One bay of a space frame: four columns 3.5 high on a 6 x 4 plan and four beams.
constexpr const char* kOneBay =
    "ONE BAY\n8,1,1,8,0,0\n1,0,0,0,111111,0\n2,6,0,0,111111,0\n3,6,0,4,111111,0\n"
    "4,0,0,4,111111,0\n5,0,3.5,0,0,0\n6,6,3.5,0,0,0\n7,6,3.5,4,0,0\n8,0,3.5,4,0,0\n"
    "1,2.05E+08,7.9E+07,1.2E-05\n1,.01,0,0,2E-05,1E-05,1E-05\n1,1,5,1,1,0,0\n2,2,6,1,1,0,0\n"
    "3,3,7,1,1,0,0\n4,4,8,1,1,0,0\n5,5,6,1,1,0,0\n6,6,7,1,1,0,0\n7,7,8,1,1,0,0\n"
    "8,8,5,1,1,0,0\n1,0,0\nCASE\n0,0,0,0,0\n";

// The frame view's two sheets plotted at the scale the settings window suggests lie inside
// their border: every point the stream moves to, and every dot hp2xx draws.
class SuggestedScale : public test::PlotterTest {
  protected:
    // Reads model (default eye), opens the frame view with the eye as it is and types the
    // suggested plot scale with the plot switch on; returns the plotted sheets.
    std::string PlotAtTheSuggestion(const std::string& model) {
        [&] { ASSERT_TRUE(ReadAnalysisData(*s_, model)); }();
        std::string suggestion;
        TypeAtWaits({"{RET}", ""}, false, [&](Machine&, int wait) {
            if (wait != 1) return;
            const std::string screen = test::Screen(*s_);
            const std::size_t at = screen.find("Mag    /Scale");
            const std::string row = screen.substr(at, screen.find('\n', at) - at);
            const std::size_t open = row.find('[', 30), close = row.find(']', 30);
            suggestion = row.substr(open + 1, close - open - 1);
            front_->AddKeys("20{TAB}{TAB}" + suggestion + "{TAB}{TAB}Y{TAB}{RET}");
        });
        FrameMenu(*s_, model);
        EXPECT_FALSE(suggestion.empty());
        suggestion_ = std::stof(suggestion);
        return ReadBytes("PLOT0001.plt");
    }
    float suggestion_ = 0;
};

void ExpectInsideTheBorder(const std::string& plt, const std::string& what) {
    // The stream's own points: every PU and PD after each sheet's border.
    const std::string border_end = "0             263.55        0             0 \r\n";
    int sheets = 0, points = 0;
    for (std::size_t at = plt.find(border_end); at != std::string::npos;
         at = plt.find(border_end, at + 1)) {
        ++sheets;
        std::istringstream body(
            plt.substr(at + border_end.size(), plt.find("AF\r\n", at) - at - border_end.size()));
        std::string line;
        while (std::getline(body, line)) {
            if (line.rfind("PU", 0) != 0 && line.rfind("PD", 0) != 0) continue;
            std::istringstream in(line.substr(2));
            double x, y;
            while (in >> x >> y) {
                ++points;
                EXPECT_TRUE(0 <= x && x <= 380.55 && 0 <= y && y <= 263.55) << what << ": " << line;
            }
        }
    }
    EXPECT_EQ(sheets, 2) << what;
    EXPECT_GT(points, 20) << what;
    if (!test::Hp2xxInstalled()) GTEST_SKIP() << "hp2xx is not installed";
    test::TempDir render;
    const test::Hp2xxResult r = test::RenderHpgl(plt, render.path());
    ASSERT_EQ(r.status, 0) << r.log;
    const int left = r.Col(0) - 2, right = r.Col(380.55) + 2;
    const int top = r.Row(263.55) - 2, bottom = r.Row(0) + 2;
    int outside = 0, inside = 0;
    for (int row = 0; row < r.picture.height; ++row)
        for (int col = 0; col < r.picture.width; ++col) {
            if (!r.picture.Dark(col, row)) continue;
            (col < left || col > right || row < top || row > bottom ? outside : inside)++;
        }
    EXPECT_EQ(outside, 0) << what;
    EXPECT_GT(inside, 1000) << what;
}

TEST_F(SuggestedScale, TheBundledSampleFitsItsSheets) {
    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data" / "samples" / "PORTAL.CDT", "PORTAL.CDT");
    const std::string plt = PlotAtTheSuggestion("PORTAL.CDT");
    EXPECT_NE(
        plt.find("LBFRAME SCALE = 1 : " + std::to_string(static_cast<int>(suggestion_)) + "\x03"),
        std::string::npos);
    ExpectInsideTheBorder(plt, "the bundled sample");
}

TEST_F(SuggestedScale, AOneBaySpaceFrameFitsItsSheets) {
    WriteCrLf("BAY.CDT", kOneBay);
    ExpectInsideTheBorder(PlotAtTheSuggestion("BAY.CDT"), "one bay");
}

} // namespace
} // namespace kvx::plotter

namespace kvx::plotter {
namespace {

// Through the main menu on a model solved by the solver: a force plot with the plot switch
// on, then a hard copy of the same diagram; both land in new files of the data directory.
class PrinterRuns : public test::PlotterTest {
  protected:
    void SetUp() override {
        PlotterTest::SetUp();
        ASSERT_TRUE(SolvePortal());
    }
};

TEST_F(PrinterRuns, APlotAndAHardCopyFromTheMainMenu) {
    const std::vector<std::string> steps = {
        "R",
        "{RET}",
        "H",
        "{RET}",
        "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}", // case 1, Mz
        "{RET}",
        "50{TAB}10{TAB}100{TAB}1{TAB}Y{TAB}Y{RET}",
        "{RET}", // plotted at once
        "{RET}",
        "{RET}",
        "{TAB}{TAB}{TAB}{TAB}N{RET}{RET}",
        "{RET}", // Mz again, plot off
        "{ESC}",
        "Y",
        "{ESC}",
        "{ESC}",
        "Q{RET}"};
    TypeAtWaits(steps);
    PlotterMain(*s_);
    const std::vector<std::string>& screens = screens_;
    ASSERT_EQ(screens.size(), steps.size());
    // Back in the component window after the plot, the file named on the last row.
    EXPECT_NE(screens[8].find("SECTIONAL FORCE"), std::string::npos) << screens[8];
    EXPECT_NE(screens[8].find("PRINTER: PLOT0001.plt"), std::string::npos) << screens[8];
    EXPECT_NE(screens[13].find("HARD COPY (Y/N)"), std::string::npos) << screens[13];
    EXPECT_NE(screens[14].find("PRINTER: COPY0001.prn"), std::string::npos) << screens[14];

    const std::string plt = ReadBytes("PLOT0001.plt");
    EXPECT_NE(plt.find("LBLoad Case No.  1     VERTICAL                  Mz\x03"),
              std::string::npos);
    const std::string prn = ReadBytes("COPY0001.prn");
    EXPECT_EQ(prn.size(), kCopyBytes + 2 * kFeedLines);
    // The force viewer blanks its key line before the copy ("AHEAD:f1/2" stood where no
    // graphics are).
    for (int col = 1; col <= 10; ++col)
        EXPECT_EQ(CopiedCell(prn, 24, col), std::string(16, '\0')) << col;
    EXPECT_TRUE(fs::exists("COPY0001.png"));
    if (!test::Hp2xxInstalled()) GTEST_SKIP() << "hp2xx is not installed";
    test::TempDir render;
    const test::Hp2xxResult r = test::RenderHpgl(plt, render.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log.find("arning"), std::string::npos) << r.log;
}

} // namespace
} // namespace kvx::plotter

namespace kvx::plotter {
namespace {

// The force viewer through the main menu on a frame the solver solved: the column 1-2
// (x = 0, y = 0 to 3, fixed at 1) and the beam 2-3 (y = 3, x = 0 to 4), pulled along x at
// node 3 by 123.456. The beam carries N = 123.456 at both ends and the column none, so the
// largest value of component Fx is 123.456, which the value scales are suggested for.
class ForceViewerRun : public test::PlotterTest {
  protected:
    void SetUp() override {
        PlotterTest::SetUp();
        CopyFixture("ANGLE.CDT");
        CopyFixture("ANGLE.RNM");
        ASSERT_TRUE(Solve("ANGLE.CDT"));
    }
};

TEST_F(ForceViewerRun, SettingsKeysAndThePlotSwitchThroughTheMainMenu) {
    GraphicScreen& g = s_->graphics;
    int shown = -1, beeps = 0;
    uint64_t version = 0;
    float eye_x = 0;
    const auto remember = [&] {
        shown = g.shown_page();
        beeps = g.beep_count();
        version = g.version();
        eye_x = s_->view.eye.x;
    };
    // At wait k: the check, then the keys.
    const std::vector<std::pair<std::function<void(const std::string&)>, std::string>> steps = {
        {nullptr, "R"},
        {nullptr, "{RET}"}, // ANGLE.CDT
        {nullptr, "H"},     //
        {nullptr, "{RET}"}, // load case 1
        {nullptr, "{RET}"}, // Fx
        {nullptr, "{RET}"}, // the eye point as it is
        {[&](const std::string& sc) {
             const SettingsSuggestions want = SuggestSettings(s_->view, 123.456);
             EXPECT_NE(sc.find(Bracketed(want.value_scale)), std::string::npos) << sc;
             EXPECT_NE(sc.find(Bracketed(want.plot_value_scale)), std::string::npos) << sc;
             EXPECT_NE(sc.find("Mag    /Scale     0"), std::string::npos) << sc;
         },
         "20{TAB}5{TAB}100{RET}{RET}"}, // the plot value scale still 0: refused
        {[&](const std::string& sc) {
             // Read back, and the window stays.
             EXPECT_EQ(s_->force_settings.plot_scale, 100);
             EXPECT_NE(sc.find("For Plot"), std::string::npos) << sc;
             EXPECT_EQ(sc.find("Drawing Range"), std::string::npos) << sc;
         },
         "1{RET}{RET}"},
        {[](const std::string& sc) { EXPECT_NE(sc.find("Drawing Range"), std::string::npos); },
         "{RET}"},
        {[&](const std::string& sc) {
             EXPECT_NE(Row(sc, 23).find("( 10.000) S=  20.0000 M=   5.0000"), std::string::npos)
                 << Row(sc, 23);
             remember();
         },
         "{RIGHT}"},
        {[&](const std::string&) {
             EXPECT_EQ(s_->view.eye.x, eye_x + 10);
             EXPECT_NE(g.shown_page(), shown) << "redrawn on the other page";
             remember();
         },
         "{F7}"},
        {[&](const std::string& sc) {
             EXPECT_NE(Row(sc, 23).find("S=  10.0000"), std::string::npos) << Row(sc, 23);
             EXPECT_EQ(g.version(), version) << "f7 changes only the status line";
             EXPECT_EQ(g.shown_page(), shown);
         },
         "{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}"},
        {[&](const std::string& sc) {
             EXPECT_NE(Row(sc, 23).find("( -1.000)"), std::string::npos) << Row(sc, 23);
             EXPECT_EQ(g.version(), version);
         },
         "{RIGHT}"},
        {[&](const std::string&) {
             EXPECT_EQ(s_->view.eye.x, eye_x - 1) << "step -1 moves the other way";
             EXPECT_NE(g.shown_page(), shown);
         },
         "{ESC}"},
        {[](const std::string& sc) { EXPECT_EQ(Row(sc, 1).substr(54), "HARD COPY (Y/N)"); }, "n"},
        {[](const std::string& sc) {
             EXPECT_NE(sc.find("SECTIONAL FORCE"), std::string::npos) << sc;
         },
         "{RET}"},          // Fx again
        {nullptr, "{RET}"}, // the eye point
        {[](const std::string& sc) {
             EXPECT_NE(sc.find("Mag    /Scale     10"), std::string::npos) << sc;
         },
         "{TAB}{TAB}{TAB}{TAB}Y{RET}{RET}"},
        {[&](const std::string&) { remember(); }, "{RET}"}, // the drawing ranges
        {[&](const std::string& sc) {
             // Drawn once (one beep, one page exchange) and plotted: no key loop, no question.
             EXPECT_NE(sc.find("SECTIONAL FORCE"), std::string::npos) << sc;
             EXPECT_NE(Row(sc, 25).find("PRINTER: PLOT0001.plt"), std::string::npos) << sc;
             EXPECT_EQ(g.beep_count(), beeps + 1);
         },
         "{ESC}"},
        {nullptr, "{ESC}"},
        {nullptr, "Q{RET}"},
    };
    std::vector<std::string> keys;
    for (const auto& step : steps)
        keys.push_back(step.second);
    TypeAtWaits(keys, false, [&](Machine& m, int k) {
        if (k < static_cast<int>(steps.size()) && steps[k].first)
            steps[k].first(ScreenDump(m.text()));
    });
    PlotterMain(*s_);
    EXPECT_EQ(screens_.size(), steps.size());
    const std::string plt = ReadBytes("PLOT0001.plt");
    EXPECT_NE(plt.find("LBFRAME SCALE = 1 : 100\x03"), std::string::npos);
    EXPECT_NE(plt.find("LBVALUE SCALE = 1 : 1\x03"), std::string::npos);
    EXPECT_EQ(plt.substr(plt.size() - 4), "AF\r\n");
    EXPECT_FALSE(fs::exists("PLOT0002.plt"));
    EXPECT_FALSE(fs::exists("COPY0001.prn"));
}

} // namespace
} // namespace kvx::plotter
