// The package's road once: a cantilever typed from the keyboard into the editor and saved,
// reordered by krvxrnm and solved by korvex (both real executables, headless). The tip
// displacement is that of beam theory.
#include <gtest/gtest.h>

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

} // namespace
} // namespace kvx::editor
