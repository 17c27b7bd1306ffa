// The package's road once: a cantilever typed from the keyboard into the editor and saved,
// reordered by krvxrnm and solved by korvex (both real executables, headless). The tip
// displacement is that of beam theory. Values of more digits than their pictures show are
// stored as typed: the run gives the results of the same model written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/tmux.h"
#include "editor/support/editor_run.h"
#include "model/result_records.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using test::EditorRunner;
namespace fs = std::filesystem;

// Runs a program of the package in dir, headless, with the keys of script.
int RunHeadless(const std::string& dir, const std::string& program, const std::string& keys) {
    const std::string command =
        "cd " + kvx::test::ShellQuote(dir) +
        " && KVX_FRONTEND=headless KVX_KEYS=" + kvx::test::ShellQuote(keys) + " " + program +
        " >/dev/null 2>&1";
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(WholeChain, ATypedCantileverIsReorderedAndSolvedToBeamTheory) {
    EditorRunner r;
    const std::string data = r.DataDir();
    // Cantilever along X: node 1 fixed at the origin, node 2 free at L = 2; E = 2E+07,
    // A = .01, Ix = Iy = Iz = 1E-04, no shear areas (no shear deformation); a tip load
    // PY = -10 in the one load case.
    const int status = r.Run({
        data + "{RET}{RET}", // drive form: the directory, keyboard input
        "1",
        "CANTI{RET}2{RET}1{RET}1{RET}1{RET}0{RET}0{RET}",
        "2",
        "{TAB}{TAB}{TAB}{TAB}111111{TAB}{TAB}{TAB}2{ESC}",
        "3",
        "{TAB}20000000{TAB}8000000{ESC}",
        "4",
        "{TAB}.01{TAB}{TAB}{TAB}.0001{TAB}.0001{TAB}.0001{ESC}",
        "5",
        "{TAB}1{TAB}2{TAB}1{TAB}1{ESC}",
        "8",
        "1{RET}0{RET}0{RET}",
        "9",
        "{RET}",
        "TIP{RET}1{TAB}",
        "2{TAB}{TAB}{TAB}-10{ESC}",
        "{ESC}",
        "{ESC}",
        "q",
        data + "{RET}canti{RET}",
    });
    ASSERT_EQ(status, 0) << r.end_message;
    const std::string model = ReadWholeFile(data + "/canti.kmd");
    EXPECT_EQ(model, "CANTI" + std::string(25, ' ') +
                         "\r\n2,1,1,1,0,0\r\n1,0,0,0,111111,0\r\n2,2,0,0,0,0\r\n"
                         "1,2E+07,8000000,0\r\n1,.01,0,0,.0001,.0001,.0001\r\n1,1,2,1,1,0,0\r\n"
                         "1,0,0\r\nTIP" +
                         std::string(22, ' ') + "\r\n1,0,0,0,0\r\n2,0,0,-10,0,0,0,0\r\n");

    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data/FORM.dat", r.dir.path() / "FORM.dat");
    const std::string bin = KVX_BIN_DIR;
    ASSERT_EQ(RunHeadless(r.dir.path().string(), bin + "/reorder/krvxrnm", "{RET}"), 0);
    ASSERT_TRUE(fs::exists(data + "/canti.CDT"));
    ASSERT_EQ(RunHeadless(r.dir.path().string(), bin + "/solver/korvex", "{RET}"), 0);

    // Tip: v = P L^3 / (3 E I) = -10 * 8 / (3 * 2E+07 * 1E-04) = -0.0133333;
    // rotation about z = P L^2 / (2 E I) = -10 * 4 / (2 * 2E+07 * 1E-04) = -0.01.
    const ResultColumn dsp = ReadCaseColumn(data + "/canti.DSP", kDisplacementRecords, 2, 1);
    int tip = 0;
    for (int n = 1; n <= 2; ++n)
        if (dsp.values(n, 2) != 0) tip = n;
    ASSERT_NE(tip, 0);
    const int fixed = 3 - tip;
    EXPECT_NEAR(dsp.values(tip, 2), -80.0 / 6000.0, 1e-7);
    EXPECT_NEAR(dsp.values(tip, 6), -0.01, 1e-8);
    for (int k : {1, 3, 4, 5})
        EXPECT_NEAR(dsp.values(tip, k), 0, 1e-9) << k;
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(dsp.values(fixed, k), 0) << k;
}

// Solves the model file name in dir (DRIVE naming dir/data) with krvxrnm and korvex.
void Solve(const std::string& dir) {
    fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data/FORM.dat", fs::path(dir) / "FORM.dat");
    const std::string bin = KVX_BIN_DIR;
    ASSERT_EQ(RunHeadless(dir, bin + "/reorder/krvxrnm", "{RET}"), 0);
    ASSERT_EQ(RunHeadless(dir, bin + "/solver/korvex", "{RET}"), 0);
}

TEST(WholeChain, ValuesTypedWithMoreDigitsThanTheirPicturesSolveAsTheModelWrittenByHand) {
    EditorRunner r;
    const std::string data = r.DataDir();
    // The cantilever of L = 1.2345 along X, a steel box: A = 0.013824, Ix = 2.867E-04,
    // Iy = 1.914E-04, Iz = 7.21E-05 (the pictures show 3 and 4 decimals); each page shown
    // again after the typing and left.
    const int status = r.Run({
        data + "{RET}{RET}",
        "1",
        "CANTI{RET}2{RET}1{RET}1{RET}1{RET}0{RET}0{RET}",
        "2",
        "{TAB}{TAB}{TAB}{TAB}111111{TAB}{TAB}{TAB}1.2345{PGDN}{ESC}",
        "3",
        "{TAB}20000000{TAB}8000000{ESC}",
        "4",
        "{TAB}0.013824{TAB}{TAB}{TAB}2.867E-04{TAB}1.914E-04{TAB}7.21E-05{PGDN}{ESC}",
        "5",
        "{TAB}1{TAB}2{TAB}1{TAB}1{ESC}",
        "8",
        "1{RET}0{RET}0{RET}",
        "9",
        "{RET}",
        "TIP{RET}1{TAB}",
        "2{TAB}{TAB}{TAB}-10{TAB}5{ESC}",
        "{ESC}",
        "{ESC}",
        "q",
        data + "{RET}canti{RET}",
    });
    ASSERT_EQ(status, 0) << r.end_message;
    // Written as the model file's number text of the 4-byte reals typed.
    const std::string name = "CANTI" + std::string(25, ' ');
    const std::string tail = "1,1,2,1,1,0,0\r\n1,0,0\r\nTIP" + std::string(22, ' ') +
                             "\r\n1,0,0,0,0\r\n2,0,0,-10,5,0,0,0\r\n";
    EXPECT_EQ(ReadWholeFile(data + "/canti.kmd"),
              name +
                  "\r\n2,1,1,1,0,0\r\n1,0,0,0,111111,0\r\n2,1.2345,0,0,0,0\r\n"
                  "1,2E+07,8000000,0\r\n1,.013824,0,0,.0002867,.0001914,.0000721\r\n" +
                  tail);
    ASSERT_NO_FATAL_FAILURE(Solve(r.dir.path().string()));

    // The same model written by hand, the numbers as they were typed.
    kvx::test::TempDir hand;
    fs::create_directory(hand.File("data"));
    kvx::test::WriteBytes(hand.File("DRIVE"), "\"" + hand.File("data") + "\",\"\"\r\n");
    kvx::test::WriteBytes(hand.File("data/canti.kmd"),
                          name +
                              "\r\n2,1,1,1,0,0\r\n1,0,0,0,111111,0\r\n2,1.2345,0,0,0,0\r\n"
                              "1,20000000,8000000,0\r\n"
                              "1,0.013824,0,0,2.867E-04,1.914E-04,7.21E-05\r\n" +
                              tail);
    ASSERT_NO_FATAL_FAILURE(Solve(hand.path().string()));
    for (const char* result : {"canti.DSP", "canti.FRC", "canti.RAC"}) {
        const std::string typed = ReadWholeFile(data + "/" + result);
        EXPECT_FALSE(typed.empty()) << result;
        EXPECT_TRUE(typed == ReadWholeFile(hand.File(std::string("data/") + result))) << result;
    }

    // Beam theory on the values typed: v = P L^3 / (3 E Iz), w = P L^3 / (3 E Iy).
    const ResultColumn dsp = ReadCaseColumn(data + "/canti.DSP", kDisplacementRecords, 2, 1);
    int tip = 0;
    for (int n = 1; n <= 2; ++n)
        if (dsp.values(n, 2) != 0) tip = n;
    ASSERT_NE(tip, 0);
    const double l3 = std::pow(1.2345, 3);
    EXPECT_NEAR(dsp.values(tip, 2), -10 * l3 / (3 * 2E+07 * 7.21E-05), 1e-8);
    EXPECT_NEAR(dsp.values(tip, 3), 5 * l3 / (3 * 2E+07 * 1.914E-04), 1e-8);
}

} // namespace
} // namespace kvx::editor
