// Whole runs of the plotter on a model solved by the solver executable: an inclined portal
// frame (user nodes 1-5 renumbered 3, 1, 2, 5, 4; node 4 on a roller along the 45 degree
// axis to node 5; the beam's x-y plane through its reference node 1), two load cases and a
// combination. The pictures equal reviewed PNG fixtures pixel for pixel; the values behind
// them are checked against the result files read with the package's result record reader.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/wait.h>
#include <vector>

#include "platform/graphic_compose.h"
#include "platform/png_writer.h"
#include "plotter/case_menus.h"
#include "plotter/number_fields.h"
#include "plotter/plot_data.h"
#include "plotter/plotter_program.h"
#include "plotter/settings_windows.h"
#include "plotter/support/plotter_fixture.h"

namespace kvx::plotter {
namespace {

namespace fs = std::filesystem;

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgb) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    if (img.width != 640 || img.height != 400) return false;
    rgb.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
}

// The settings window's fields, typed: screen magnification, screen value scale, plot scale,
// plot value scale, Plot N, Value Y.
constexpr const char* kForceSettings = "50{TAB}10{TAB}100{TAB}1{TAB}{TAB}Y{RET}";
constexpr const char* kDisplacementSettings = "50{TAB}.5{TAB}100{TAB}.5{TAB}{TAB}Y{RET}";

class EndToEnd : public test::PlotterTest {
  protected:
    void SetUp() override {
        PlotterTest::SetUp();
        ASSERT_TRUE(SolvePortal());
    }
    // Runs the plotter; steps[k] is typed at the k-th wait that finds no key; at the wait
    // numbered picture_at the screen is kept as a picture (and its label history).
    void Run(std::vector<std::string> steps, int picture_at = -1) {
        TypeAtWaits(std::move(steps), false, [this, picture_at](Machine& m, int wait) {
            if (wait == picture_at) {
                ASSERT_TRUE(font_.loaded() || font_.Load()) << "GNU Unifont is needed";
                std::vector<uint16_t> codes;
                std::vector<uint8_t> attrs;
                TextScreenCellsOf(m, codes, attrs);
                ComposeScreen(m.graphics(), TextCells{codes, attrs}, font_, picture_);
                labels_ = s_->labels;
            }
        });
        PlotterMain(*s_);
    }
    static void TextScreenCellsOf(Machine& m, std::vector<uint16_t>& codes,
                                  std::vector<uint8_t>& attrs) {
        codes.resize(2000);
        attrs.resize(2000);
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                codes[80 * r + c] = m.text().CodeAt(c, r);
                attrs[80 * r + c] = m.text().AttrAt(c, r);
            }
    }
    // The picture equals the fixture; KVX_UPDATE_PICTURES=1 writes the fixture instead.
    void ExpectPicture(const std::string& name) {
        const fs::path fixture = fs::path(KVX_TEST_DIR) / "plotter" / "fixtures" / name;
        if (std::getenv("KVX_UPDATE_PICTURES")) {
            ASSERT_TRUE(WritePng(fixture.string(), picture_));
        }
        ASSERT_TRUE(WritePng("shown.png", picture_));
        std::vector<uint8_t> want, got;
        ASSERT_TRUE(ReadPng(fixture.string(), want)) << fixture;
        ASSERT_TRUE(ReadPng("shown.png", got));
        int differ = 0;
        for (std::size_t i = 0; i < want.size(); i += 3)
            differ += want[i] != got[i] || want[i + 1] != got[i + 1] || want[i + 2] != got[i + 2];
        EXPECT_EQ(differ, 0) << "pixels differing from " << name;
    }
    // The test's own reading of a result file: records of 50 four-byte reals per component,
    // one slot per load case (2400 bytes a member, 1200 a node).
    static float Slot(const char* file, int record_bytes, int record, int component, int c) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(record - 1) * record_bytes + 200 * (component - 1) +
                 4 * (c - 1));
        float v = 0;
        in.read(reinterpret_cast<char*>(&v), 4);
        EXPECT_TRUE(in.good()) << file << " record " << record;
        return v;
    }
    float Force(int member, int component, int c) {
        return Slot("PORTAL.FRC", 2400, member, component, c);
    }
    RgbImage picture_;
    TextFont font_;
    LabelHistory labels_;
};

TEST_F(EndToEnd, ForceDiagramOfCase2Mz) {
    // Menu: R, the only file, H; case 2; Mz is the sixth component; the eye window as it is.
    Run({"R", "{RET}", "H", "{DOWN}{RET}", "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}", "{RET}",
         kForceSettings, "{RET}", "{ESC}", "n", "{ESC}", "{ESC}", "Q{RET}"},
        8);
    ASSERT_EQ(screens_.size(), 13u);
    // The value scale suggested for the largest Mz of case 2 (the eye as the window left it).
    double largest = 0;
    for (int m = 1; m <= 3; ++m)
        largest =
            std::max({largest, std::fabs(1.0 * Force(m, 6, 2)), std::fabs(1.0 * Force(m, 12, 2))});
    const float vscale = SuggestSettings(s_->view, largest).value_scale;
    ASSERT_GT(vscale, 0);
    EXPECT_NE(screens_[6].find("[" + ShortText(vscale) + "]"), std::string::npos) << screens_[6];
    EXPECT_NE(screens_[8].find("INCLINED PORTAL"), std::string::npos) << screens_[8];
    EXPECT_NE(screens_[8].find("Load Case No.  2     HORIZONTAL                Mz"),
              std::string::npos)
        << screens_[8];
    ExpectPicture("portal_case2_mz.png");
    // The last two labels: member 3 at end j, and before it member 3 at end i unless that is
    // within 1.0 of member 2's end j value (then member 2's end j label stands for both).
    EXPECT_EQ(labels_.entry[0].value, Force(3, 12, 2));
    const float m2j = Force(2, 12, 2), m3i = Force(3, 6, 2);
    EXPECT_EQ(labels_.entry[1].value, std::fabs(m2j - m3i) > 1.0f ? m3i : m2j);
    // The column base moment of case 2: 5 kN at the top of a 4 m column shared by two columns
    // with a pinned right base, so it is not zero.
    EXPECT_GT(std::fabs(Force(1, 6, 2)), 1.0f);
}

TEST_F(EndToEnd, DisplacedShapeOfCase1) {
    Run({"R", "{RET}", "V", "{RET}", "{RET}", kDisplacementSettings, "{ESC}", "n", "{ESC}",
         "Q{RET}"},
        6);
    ASSERT_EQ(screens_.size(), 10u);
    EXPECT_NE(screens_[6].find("LOAD CASE NO.  1   VERTICAL                   DISPLACEMENT"),
              std::string::npos)
        << screens_[6];
    EXPECT_NE(screens_[8].find(test::U("ケ－スNo.")), std::string::npos);
    EXPECT_NE(screens_[8].find(" 2"), std::string::npos);
    ExpectPicture("portal_case1_displacement.png");
}

TEST_F(EndToEnd, TheInclinedRollerMovesAlongItsOwnAxisInGlobalAxes) {
    ASSERT_TRUE(ReadAnalysisData(*s_, "PORTAL.CDT"));
    DisplacementTable d = MakeDisplacementTable(s_->model);
    ASSERT_TRUE(ReadDisplacementCase(*s_, "PORTAL.DSP", 1, d));
    // User node 4 (internal 5) is held across the axis towards node 5, (1, 1, 0) / sqrt 2:
    // it moves along it, dx = dy, by its own-axis value.
    const float own = Slot("PORTAL.DSP", 1200, 5, 1, 1);
    ASSERT_GT(std::fabs(own), 1e-3f);
    EXPECT_NEAR(d(4, 1), own / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(d(4, 2), own / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(d(4, 3), 0.0, 1e-9);
    // The right column is nearly rigid axially: the top (user 3) follows the base's dy.
    EXPECT_NEAR(d(3, 2), d(4, 2), 1e-4);
}

TEST_F(EndToEnd, CombinationForcesAreTheFactoredSumOfTheCases) {
    // Case 3 is the combination 1.0 x case 1 + 0.5 x case 2; component Fy.
    Run({"R", "{RET}", "H", "{DOWN}{DOWN}{RET}", "{RIGHT}{RET}", "{RET}", kForceSettings, "{RET}",
         "{ESC}", "n", "{ESC}", "{ESC}", "Q{RET}"},
        8);
    ASSERT_EQ(screens_.size(), 13u);
    EXPECT_NE(screens_[8].find("Comb Case No.  1     VERT+0.5HORIZ             Fy"),
              std::string::npos)
        << screens_[8];
    const double want = static_cast<double>(Force(3, 8, 1)) * 1.0 + Force(3, 8, 2) * 0.5;
    EXPECT_NEAR(labels_.entry[0].value, want, 1e-6);
}

TEST_F(EndToEnd, TheDisplacementWindowIgnoresCasesOutsideTheListAndOffersTheNext) {
    // 0, 9 and letters leave the window open; 3 (the combination) is shown, and after the
    // last case the menu comes back without asking.
    Run({"R", "{RET}", "V", "0{RET}", "9{RET}", "ab{RET}", "3{RET}", "{RET}", kDisplacementSettings,
         "{ESC}", "n", "Q{RET}"});
    ASSERT_EQ(screens_.size(), 12u);
    for (int k = 4; k <= 6; ++k)
        EXPECT_NE(screens_[k].find(test::U("ケ－スNo.")), std::string::npos) << screens_[k];
    EXPECT_NE(screens_[9].find("COMB CASE NO.  1   VERT+0.5HORIZ              DISPLACEMENT"),
              std::string::npos)
        << screens_[9];
    EXPECT_NE(screens_[11].find(test::U("メイン　メニュ－")), std::string::npos) << screens_[11];
}

TEST_F(EndToEnd, ACombinationTermOutsideTheCasesGivesAMessageAndNoPicture) {
    std::string cdt = ReadBytes("PORTAL.CDT");
    cdt.replace(cdt.find("2,.5"), 4, "7,.5");
    std::ofstream("PORTAL.CDT", std::ios::binary) << cdt;
    Run({"R", "{RET}", "H", "{DOWN}{DOWN}{RET}", "{RET}", "{RET}", "{ESC}", "{ESC}", "Q{RET}"});
    ASSERT_GE(screens_.size(), 6u);
    EXPECT_NE(screens_[5].find("VERT+0.5HORIZ"), std::string::npos) << screens_[5];
    EXPECT_NE(screens_[5].find(test::U("荷重ケ－ス番号が範囲外です")), std::string::npos)
        << screens_[5];
    // Back in the component window, not in a picture.
    EXPECT_NE(screens_[6].find("SECTIONAL FORCE"), std::string::npos) << screens_[6];
}

} // namespace
} // namespace kvx::plotter

namespace kvx::plotter {
namespace {

// The executable itself on the headless front end, keys from KVX_KEYS.
class Executable : public test::PlotterTest {
  protected:
    int Run(const std::string& keys) {
        const std::string cmd = "KVX_FRONTEND=headless KVX_KEYS='" + keys + "' " +
                                (fs::path(KVX_BIN_DIR) / "plotter" / "kvxplot").string() +
                                " >out.txt 2>err.txt";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(Executable, ReadsTheChosenFileAndWritesTheDriveSettingsOnQuit) {
    CopyFixture("PORTAL.CDT");
    EXPECT_EQ(Run("R{RET}Q{RET}"), 0);
    EXPECT_EQ(ReadBytes("DRIVE"), "\"\",\"\"\r\n");
    EXPECT_TRUE(fs::exists("FONTGDR.DAT"));
}

TEST_F(Executable, APlotOfASolvedModelGoesToANewFileAndTheRunEndsNormally) {
    ASSERT_TRUE(SolvePortal());
    // H, case 1, Mz; the eye as it is; the settings with Plot Y: plotted without the loop.
    EXPECT_EQ(Run("R{RET}H{RET}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}{RET}"
                  "50{TAB}10{TAB}100{TAB}1{TAB}Y{TAB}Y{RET}{RET}{ESC}{ESC}Q{RET}"),
              0)
        << ReadBytes("err.txt");
    const std::string plt = ReadBytes("PLOT0001.plt");
    EXPECT_EQ(plt.rfind("LW4,1\r\n", 0), 0u);
    EXPECT_NE(plt.find("LBFRAME SCALE = 1 : 100\x03"), std::string::npos);
    EXPECT_FALSE(fs::exists("PLOT0002.plt"));
}

TEST_F(Executable, BlankLinesAfterTheLastPairOfTheMapEndItAsItsEnd) {
    CopyFixture("PORTAL.CDT");
    CopyFixture("PORTAL.RNM");
    const std::string map = ReadBytes("PORTAL.RNM");
    for (const char* tail : {"\r\n", "\r\n\r\n", "  \r\n \n"}) {
        std::ofstream("PORTAL.RNM", std::ios::binary) << map << tail;
        EXPECT_EQ(Run("R{RET}Q{RET}"), 0) << ReadBytes("err.txt");
    }
}

// A number beyond the 4-byte range typed into the eye point window is refused: the window
// opens again on the old values, and the run ends normally.
TEST_F(Executable, ANumberBeyondTheFourByteRangeTypedIntoTheEyeWindowIsRefused) {
    ASSERT_TRUE(SolvePortal());
    // H, case 1, Mz; 7E51 typed over the eye's x, ESC; Mz again, the window left with ESC.
    EXPECT_EQ(Run("R{RET}H{RET}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RET}7E51{ESC}"
                  "{RET}{ESC}{ESC}{ESC}Q{RET}"),
              0)
        << ReadBytes("err.txt");
    EXPECT_EQ(ReadBytes("err.txt").find("ERR="), std::string::npos) << ReadBytes("err.txt");
}

TEST_F(Executable, ATruncatedFileEndsInTheErrorStopWithAFailureStatus) {
    WriteCrLf("CUT.CDT", "CUT\n3,1,1,1,0,0\n1,0,0,0,0,0\n");
    EXPECT_EQ(Run("R{RET}"), 1);
    EXPECT_NE(ReadBytes("err.txt").find("ERR=62"), std::string::npos) << ReadBytes("err.txt");
}

} // namespace
} // namespace kvx::plotter

namespace kvx::plotter {
namespace {

struct BadValue {
    const char* file;
    float value;
    int component = 0; // 0: Mz at end i of the forces, y of the displacements
};

class ResultValues : public test::PlotterTest, public ::testing::WithParamInterface<BadValue> {};

// A result value that is not finite, or so large that a scale would take it beyond the reals
// drawn, is refused as a short file is: a message naming the file, no picture, and the run
// goes on.
TEST_P(ResultValues, AValueThatIsNotAResultGivesAMessageNamingTheFile) {
    const BadValue c = GetParam();
    ASSERT_TRUE(SolvePortal());
    const bool forces = std::string(c.file).ends_with("FRC");
    if (forces)
        PutResult(c.file, kMemberForceRecords, 2, c.component ? c.component : 6, 1, c.value);
    else
        PutResult(c.file, kDisplacementRecords, 3, c.component ? c.component : 2, 1, c.value);
    // The menu's H or V, case 1, (for forces) Fx; the message's key; back out and Quit.
    if (forces)
        TypeAtWaits({"R", "{RET}", "H", "{RET}", "{RET}", "{RET}", "{ESC}", "{ESC}", "Q{RET}"});
    else
        TypeAtWaits({"R", "{RET}", "V", "{RET}", "{RET}", "{ESC}", "Q{RET}"});
    EXPECT_NO_THROW(PlotterMain(*s_));
    bool named = false;
    for (const std::string& screen : screens_)
        named =
            named || screen.find(std::string(c.file) + test::U("：結果ファイルの値が範囲外です")) !=
                         std::string::npos;
    ASSERT_FALSE(screens_.empty());
    EXPECT_TRUE(named) << screens_.back();
    EXPECT_NE(screens_.back().find(test::U("メイン　メニュ－")), std::string::npos)
        << screens_.back();
}

const float kInf = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(
    NotFiniteOrHuge, ResultValues,
    ::testing::Values(BadValue{"PORTAL.DSP", std::numeric_limits<float>::quiet_NaN()},
                      BadValue{"PORTAL.DSP", kInf}, BadValue{"PORTAL.DSP", -kInf},
                      BadValue{"PORTAL.DSP", 3e38f},
                      BadValue{"PORTAL.FRC", std::numeric_limits<float>::quiet_NaN()},
                      BadValue{"PORTAL.FRC", kInf}, BadValue{"PORTAL.FRC", -kInf},
                      BadValue{"PORTAL.FRC", 3e38f}, BadValue{"PORTAL.FRC", -3e38f},
                      BadValue{"PORTAL.FRC", kInf, 12}, BadValue{"PORTAL.DSP", kInf, 6}),
    [](const auto& info) {
        return std::string(info.param.file).substr(7) + std::to_string(info.index);
    });

} // namespace
} // namespace kvx::plotter
