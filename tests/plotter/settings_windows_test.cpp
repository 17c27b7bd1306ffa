/*
 * Tests the suggested magnification and scales, and the windows in which the user changes them or
 * sets drawing ranges. SuggestSettings is called directly with made-up extents; the windows run on
 * a headless front end that is fed with scripted keys. The fixture loads a one-bar frame seen end
 * on, so its projection has no extent. In these tests a result of 1 follows RET and 2 follows ESC.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless_front_end.h"
#include "plotter/plot_data.h"
#include "plotter/settings_windows.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

TEST(SuggestSettings, FromTheProjectedExtentAndTheLargestValue) {
    struct Case {
        float lx, gx, ly, gy;
        double largest;
        float mag, vscale, pscale, pvscale;
    };
    // The magnification takes the smaller of 639 / width and 399 / height, the plot scale the
    // larger of width / 380.55 and height / 263.55, times 1000. The value scales are 0.02 and 0.05
    // times the largest value: 123.456 gives 2.4691 and 6.1728.
    const Case cases[] = {
        // 640 x 200: the width decides, 639 / 640; the sheet takes 640 / 380.55 per mm.
        {0, 640, 0, 200, 123.456, 0.9984375f, 2.4691f, 1000 * 640 / 380.55f, 6.1728f},
        // 100 x 400: the height decides on both.
        {-50, 50, 0, 400, 0, 399 / 400.0f, 0, 1000 * 400 / 263.55f, 0},
        // Seen along its only line: no extent at all.
        {3, 3, -2, -2, 1, 1E+09f, 0.02f, 0.01f, 0.05f},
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

TEST_F(SettingsWindows, NoExtentSuggestsTheFarMagnificationAndAPlotScaleOfZero) {
    int16_t result = 0;
    const std::string screen = Run("{RET}", "{ESC}", result);
    EXPECT_EQ(result, 2);
    EXPECT_NE(screen.find("[ 1E+09]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[ 0]"), std::string::npos) << screen;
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
    // The field shows 12346, yet the stored value must still be 12345.5: an unedited field is not
    // read back from its rounded text.
    EXPECT_EQ(st.magnification, 12345.5f);
    EXPECT_EQ(st.plot_scale, 12500);
    EXPECT_EQ(st.plot_value_scale, 0.0001234f);
    EXPECT_EQ(st.plot_flag, 0);

    // Typed before ESC: kept, with the plot switch.
    screen = Run("{RET}", "7{TAB}{TAB}{TAB}{TAB}y{ESC}", result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(st.magnification, 7);
    EXPECT_EQ(st.plot_flag, -1);
    EXPECT_EQ(st.plot_scale, 12500);

    // ESC in the eye point window changes nothing.
    front_->AddKeys("9{ESC}");
    OutputSettingsWindow(*s_, "TITLE", 0, st, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(st.magnification, 7);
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

} // namespace
} // namespace kvx::plotter
