#include <gtest/gtest.h>

#include <string>

#include "platform/headless_front_end.h"
#include "plotter/plot_data.h"
#include "plotter/settings_windows.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

// The frame fits the screen (639 x 399 pixels) and the sheet (the frame is centred on
// (190, 130) mm: 380 x 260 mm around it); the magnification is cut to three decimals, the
// plot scale raised to the next ten. The largest value is drawn 50 pixels long at the
// suggested magnification and 20 mm long at the suggested plot scale, no longer (value
// scales raised to four significant digits).
TEST(SuggestSettings, FromTheProjectedExtentAndTheLargestValue) {
    struct Case {
        float lx, gx, ly, gy;
        double largest;
        float mag, vscale, pscale, pvscale;
    };
    const Case cases[] = {
        // 640 x 200: the width decides, 639 / 640 = 0.9984 and 1000 x 640 / 380 = 1684.2;
        // 123.456 x 0.998 / 50 = 2.46418 and 123.456 x 1000 / 20 / 1690 = 3.65254.
        {0, 640, 0, 200, 123.456, 0.998f, 2.465f, 1690, 3.653f},
        // A small largest value keeps its digits: 0.0012345 x 0.998 / 50 = 2.464E-05 and
        // 0.0012345 x 50 / 1690 = 3.6524E-05.
        {0, 640, 0, 200, 0.0012345, 0.998f, 2.465E-05f, 1690, 3.653E-05f},
        // 100 x 400: the height decides on both, 399 / 400 and 1000 x 400 / 260 = 1538.5.
        {-50, 50, 0, 400, 0, 0.997f, 0, 1540, 0},
        // 380 wide: exactly 1 : 1000 fits and stays.
        {0, 380, 0, 100, 0, 1.681f, 0, 1000, 0},
        // Seen along its only line: no extent at all; 1000 x 0.00001 goes up to 10.
        {3, 3, -2, -2, 1, 1E+09f, 2E+07f, 10, 5},
    };
    for (const Case& c : cases) {
        ViewState v;
        v.least_x = c.lx, v.greatest_x = c.gx, v.least_y = c.ly, v.greatest_y = c.gy;
        const SettingsSuggestions g = SuggestSettings(v, c.largest);
        EXPECT_FLOAT_EQ(g.magnification, c.mag) << c.gx;
        EXPECT_FLOAT_EQ(g.value_scale, c.vscale) << c.gx;
        EXPECT_FLOAT_EQ(g.plot_scale, c.pscale) << c.gx;
        EXPECT_FLOAT_EQ(g.plot_value_scale, c.pvscale) << c.gx;
    }
}

// A bar of two nodes along x, seen from its own line.
class SettingsWindows : public test::PlotterTest {
  protected:
    void SetUp() override {
        // The base SetUp comes first: it creates s_ and moves into the temporary directory where
        // BAR.CDT is written.
        PlotterTest::SetUp();
        WriteCrLf("BAR.CDT", "BAR\n2,1,1,1,0,0\n1,0,0,0,111111,0\n2,5,0,0,0,0\n"
                             "1,2.05E+08,7.9E+07,1.2E-05\n1,.01,0,0,2E-05,1E-05,1E-05\n"
                             "1,1,2,1,1,0,0\n1,0,0\nCASE\n0,0,0,0,0\n");
        ASSERT_TRUE(ReadAnalysisData(*s_, "BAR.CDT"));
        s_->view.eye = {-10, 0, 0};
        s_->view.view = {0, 0, 0};
    }
    // Queues eye_keys for the eye point window. When they are used up and the program waits for
    // the first time, the handler saves the screen and queues keys for the window then showing.
    // Returns that saved screen; result gets the window's outcome.
    std::string Run(const std::string& eye_keys, const std::string& keys, int16_t& result) {
        std::string screen;
        bool first = true;
        front_->AddKeys(eye_keys);
        front_->SetOnWait([&](Machine& m) {
            // Later waits add nothing, so keys are typed once.
            if (!first) return;
            first = false;
            screen = ScreenDump(m.text());
            front_->AddKeys(keys);
        });
        OutputSettingsWindow(*s_, "TITLE", 0, s_->frame_settings, result);
        // The handler refers to local variables of this call, so it must be removed before they go
        // out of scope.
        front_->SetOnWait(nullptr);
        return screen;
    }
};

TEST_F(SettingsWindows, NoExtentSuggestsTheFarMagnificationAndTheLeastPlotScale) {
    int16_t result = 0;
    const std::string screen = Run("{RET}", "{ESC}", result);
    EXPECT_EQ(result, 2);
    EXPECT_NE(screen.find("[ 1E+09]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[ 10]"), std::string::npos) << screen;
}

TEST_F(SettingsWindows, FieldsKeepWhatWasNotEditedAndWhatWasTypedBeforeEsc) {
    ViewerSettings& st = s_->frame_settings;
    st.magnification = 12345.5f;
    st.value_scale = 1;
    st.plot_scale = 12500;
    st.plot_value_scale = 0.0001234f;
    int16_t result = 0;
    std::string screen = Run("{RET}", "{RET}", result);
    EXPECT_EQ(result, 1);
    EXPECT_NE(screen.find("12346"), std::string::npos) << screen;
    EXPECT_NE(screen.find("12500"), std::string::npos) << screen;
    EXPECT_EQ(st.magnification, 12345.5f);
    EXPECT_EQ(st.plot_scale, 12500);
    EXPECT_EQ(st.plot_value_scale, 0.0001234f);
    EXPECT_FALSE(st.plot_flag);

    // Typed before ESC: kept, with the plot switch.
    screen = Run("{RET}", "7{TAB}{TAB}{TAB}{TAB}y{ESC}", result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(st.magnification, 7);
    EXPECT_TRUE(st.plot_flag);
    EXPECT_EQ(st.plot_scale, 12500);

    // ESC in the eye point window changes nothing.
    front_->AddKeys("9{ESC}");
    OutputSettingsWindow(*s_, "TITLE", 0, st, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(st.magnification, 7);
}

// RETURN leaves the window only when the value scale, the plot scale and the plot value
// scale are all above 0; ESC leaves it as it is.
TEST_F(SettingsWindows, ReturnIsRefusedUntilEveryScaleIsAboveZero) {
    struct Case {
        float value_scale, plot_scale, plot_value_scale;
        bool taken;
    };
    const Case cases[] = {{0, 100, 1, false},  {-1, 100, 1, false}, {1, 0, 1, false},
                          {1, -100, 1, false}, {1, 100, 0, false},  {1, 100, -1, false},
                          {1, 100, 1, true}};
    for (const Case& c : cases) {
        ViewerSettings& st = s_->frame_settings;
        st.magnification = 0;
        st.value_scale = c.value_scale;
        st.plot_scale = c.plot_scale;
        st.plot_value_scale = c.plot_value_scale;
        int16_t result = 0;
        Run("{RET}", c.taken ? "{RET}" : "{RET}{ESC}", result);
        EXPECT_EQ(result, c.taken ? 1 : 2)
            << c.value_scale << " " << c.plot_scale << " " << c.plot_value_scale;
    }
}

// The plot and value switches are on for Y or y only.
TEST_F(SettingsWindows, TheSwitchesAreOnForYAlone) {
    struct Case {
        const char* typed;
        bool on;
    };
    const Case cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"X", false}, {" ", false}};
    for (const Case& c : cases) {
        ViewerSettings& st = s_->frame_settings;
        st.value_scale = st.plot_scale = st.plot_value_scale = 1;
        st.plot_flag = !c.on;
        s_->value_flag = !c.on;
        int16_t result = 0;
        Run("{RET}", std::string("{TAB}{TAB}{TAB}{TAB}") + c.typed + "{TAB}" + c.typed + "{RET}",
            result);
        EXPECT_EQ(result, 1) << c.typed;
        EXPECT_EQ(st.plot_flag, c.on) << c.typed;
        EXPECT_EQ(s_->value_flag, c.on) << c.typed;
    }
}

TEST_F(SettingsWindows, DrawingRangesDefaultToTheWholeFrame) {
    s_->range_end[1] = 0;
    // Two TABs pass over the first range, then 5 and 3 fill the second. The start may be greater
    // than the end; both are kept as typed.
    front_->AddKeys("{TAB}{TAB}5{TAB}3{RET}{RET}");
    int16_t result = 0;
    DrawingRangeWindow(*s_, "TITLE", result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(s_->range_start[1], 1);
    EXPECT_EQ(s_->range_end[1], 1); // the member count
    EXPECT_EQ(s_->range_start[2], 5);
    EXPECT_EQ(s_->range_end[2], 3);
    // Shown again as they are; ESC keeps them.
    front_->AddKeys("{ESC}");
    DrawingRangeWindow(*s_, "TITLE", result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(s_->range_start[2], 5);
}

// A character typed into a full five-character field is refused with a beep.
TEST_F(SettingsWindows, TheSixthCharacterIsRefusedNotWrittenOverTheFifth) {
    struct Case {
        const char* typed;
        int insert;
        float magnification;
        int beeps;
    } cases[] = {
        {"0.0001", 0, 0.0f, 1}, // once read as 0.001
        {"0.0001", 1, 0.0f, 1},    {"123456", 0, 12345.0f, 1},
        {"12345", 0, 12345.0f, 0}, {"9.5", 0, 9.5f, 0},
    };
    for (const Case& c : cases) {
        ViewerSettings& st = s_->frame_settings;
        st.magnification = 1;
        s_->kit.insert_mode = c.insert;
        const int before = s_->graphics.beep_count();
        // The eye point window first, then the output settings: magnification first.
        Keys(std::string("{RET}") + c.typed + "{ESC}");
        int16_t result = 0;
        OutputSettingsWindow(*s_, "TITLE", 0, st, result);
        EXPECT_EQ(result, 2) << c.typed;
        EXPECT_EQ(st.magnification, c.magnification) << c.typed;
        EXPECT_EQ(s_->graphics.beep_count() - before, c.beeps) << c.typed;
    }
}

} // namespace
} // namespace kvx::plotter
