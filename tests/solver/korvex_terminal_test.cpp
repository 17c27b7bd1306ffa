// korvex in a real terminal: started in a directory with FORM.dat and a DRIVE file, the user
// picks the analysis data file in the file selector; the listing and the result record files
// appear beside it. Leaving the selector with ESC solves nothing and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/tmux.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KorvexTerminal : public test::TempDirTest {
  protected:
    void SetUp() override {
        if (!kvx::test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        test::TempDirTest::SetUp();
        data_ = dir_.path() / "models";
        fs::create_directory(data_);
        CopyForm();
        fs::copy_file(fs::path(KVX_SOURCE_DIR) / "data/samples/PORTAL.CDT", data_ / "PORTAL.CDT");
        WriteBytes("DRIVE", "\"" + data_.string() + "\",\"R\"\r\n");
    }
    void Start(kvx::test::TmuxPane& pane) {
        pane.Start("cd " + kvx::test::ShellQuote(dir_.str()) + " && KVX_FRONTEND=terminal " +
                   std::string(KVX_BIN_DIR) + "/solver/korvex; echo EXIT=$?; sleep 60");
    }
    fs::path data_;
};

TEST_F(KorvexTerminal, UserPicksTheFileAndGetsTheListingAndRecords) {
    kvx::test::TmuxPane pane("korvex");
    Start(pane);
    ASSERT_TRUE(pane.WaitFor("PORTAL  .CDT")) << pane.Screen();
    EXPECT_NE(pane.Screen().find(data_.string() + "/*.CDT"), std::string::npos);
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();

    const std::string rst = Bytes(data_ / "PORTAL.RST");
    EXPECT_NE(rst.find("PORTAL FRAME SAMPLE"), std::string::npos);
    EXPECT_NE(rst.find("\f\r\n"), std::string::npos); // paged
    // Sample: 4 nodes, 3 members, 2 supports; one 200-byte block a component, 50 cases.
    EXPECT_EQ(fs::file_size(data_ / "PORTAL.DSP"), 4u * 6 * 200);
    EXPECT_EQ(fs::file_size(data_ / "PORTAL.FRC"), 3u * 12 * 200);
    EXPECT_EQ(fs::file_size(data_ / "PORTAL.RAC"), 2u * (2 + 6 * 200));
    EXPECT_EQ(Bytes(dir_.path() / "DRIVE"), "\"" + data_.string() + "\",\"R\"\r\n");
}

TEST_F(KorvexTerminal, EscInTheSelectorSolvesNothingAndSaysSo) {
    kvx::test::TmuxPane pane("korvex_esc");
    Start(pane);
    ASSERT_TRUE(pane.WaitFor("PORTAL  .CDT")) << pane.Screen();
    pane.Keys("Escape");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    const std::string screen = pane.Screen();
    EXPECT_NE(screen.find("EXIT=2"), std::string::npos) << screen;
    EXPECT_NE(screen.find("no analysis data file chosen"), std::string::npos) << screen;
    EXPECT_FALSE(fs::exists(data_ / "PORTAL.RST"));
}

} // namespace
} // namespace kvx::solver
