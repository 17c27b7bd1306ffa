// The settings windows' five-character fields: a character typed into a full field is
// refused with a beep and the field keeps what it had.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless_front_end.h"
#include "plotter/plot_data.h"
#include "plotter/settings_windows.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

class FullFields : public test::PlotterTest {
  protected:
    void SetUp() override {
        PlotterTest::SetUp();
        WriteCrLf("BAR.CDT", "BAR\n2,1,1,1,0,0\n1,0,0,0,111111,0\n2,5,0,0,0,0\n"
                             "1,2.05E+08,7.9E+07,1.2E-05\n1,.01,0,0,2E-05,1E-05,1E-05\n"
                             "1,1,2,1,1,0,0\n1,0,0\nCASE\n0,0,0,0,0\n");
        ASSERT_TRUE(ReadAnalysisData(*s_, "BAR.CDT"));
        s_->view.eye = {-10, 0, 0};
        s_->view.view = {0, 0, 0};
    }
};

TEST_F(FullFields, TheSixthCharacterIsRefusedNotWrittenOverTheFifth) {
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
