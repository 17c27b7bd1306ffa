// krvxrnm in a real terminal: the user picks the model in the file selector with the keys a
// person types, the program writes the analysis data file and the node number map beside
// it and ends with status 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_dir.h"
#include "common/tmux.h"
#include "model/text_file.h"

namespace kvx::reorder {
namespace {

const std::string kFixtures = std::string(KVX_TEST_DIR) + "/reorder/fixtures/";

TEST(KrvxrnmTerminal, UserPicksTheModelAndGetsTheFiles) {
    if (!test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
    test::TempDir dir;
    const std::string data = dir.File("models");
    std::filesystem::create_directory(data);
    test::WriteBytes(data + "/other.kmd", ReadWholeFile(kFixtures + "frame.kmd"));
    test::WriteBytes(data + "/frame.kmd", ReadWholeFile(kFixtures + "frame.kmd"));
    test::WriteBytes(dir.File("DRIVE"), "\"" + data + "\",\"\"\r\n");

    const std::string program = std::string(KVX_BIN_DIR) + "/reorder/krvxrnm";
    test::TmuxPane pane("krvxrnm");
    pane.Start("cd " + test::ShellQuote(dir.path().string()) + " && KVX_FRONTEND=terminal " +
               program + "; echo EXIT=$?; sleep 60");
    ASSERT_TRUE(pane.WaitFor("other")) << pane.Screen();
    // The list is sorted by name: frame first, under the cursor.
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("EXIT=")) << pane.Screen();
    EXPECT_NE(pane.Screen().find("EXIT=0"), std::string::npos) << pane.Screen();

    EXPECT_EQ(ReadWholeFile(data + "/frame.CDT"), ReadWholeFile(kFixtures + "frame.cdt.expected"));
    EXPECT_EQ(ReadWholeFile(data + "/frame.RNM"), ReadWholeFile(kFixtures + "frame.rnm.expected"));
    EXPECT_FALSE(std::filesystem::exists(data + "/other.CDT"));
}

} // namespace
} // namespace kvx::reorder
