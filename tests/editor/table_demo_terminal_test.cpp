// The tables in a real terminal (tmux), driven through table_demo on a model file: item
// numbers filled in, ROLL DOWN from page 1 to the last page of 200 nodes, codes typed plain
// and shown zero-padded on the next visit, ESC keeping what was typed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "common/tmux.h"
#include "kit/support/form_fixture.h"
#include "model/model_file.h"
#include "model/text_file.h"
#include "support/pane_cells.h"

namespace kvx {
namespace {

using test::U8;

const std::string kDemo = std::string(KVX_BIN_DIR) + "/bench/table_demo";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The row numbers of the node table's page (row-number column 3, inside the frame).
std::vector<std::string> RowNumbers(const std::string& screen) {
    std::vector<std::string> out;
    const auto lines = Lines(screen);
    for (std::size_t r = 5; r < 20 && r < lines.size(); ++r) {
        std::string n = lines[r].size() >= 8 ? lines[r].substr(4, 4) : "";
        if (!n.empty() && n != "    ") out.push_back(n);
    }
    return out;
}

class TableDemoTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
    }
    void Start(const std::string& item) {
        pane_.Start("cd " + test::ShellQuote(dir_.path().string()) + " && KVX_FRONTEND=terminal " +
                    kDemo + " M.KMD " + item + "; echo EXIT=$?; sleep 60");
    }
    bool WaitRows(const std::string& first) {
        for (int i = 0; i < 200; ++i) {
            auto rows = RowNumbers(pane_.Screen());
            if (!rows.empty() && rows.front() == first) return true;
            ::usleep(50000);
        }
        return false;
    }
    std::string Model() { return ReadWholeFile(dir_.File("M.KMD")); }
    test::TempDir dir_;
    test::TmuxPane pane_{"tabledemo"};
};

TEST_F(TableDemoTerminal, TwoHundredNodesPageAroundAndKeepTheTypedCode) {
    WholeModel m;
    m.data.node_count = 200; // every node number 0, as in a fresh model
    SaveWholeModel(dir_.File("M.KMD"), m);
    Start("2");
    ASSERT_TRUE(pane_.WaitFor(U8(u8"2 節点  デ－タ"))) << pane_.Screen();
    ASSERT_TRUE(WaitRows("   1")) << pane_.Screen();
    // A fresh table shows the item numbers 1, 2, 3 ... in the node number field.
    EXPECT_TRUE(test::WaitForCells(pane_, 6, 15, "   2  ")) << pane_.Screen();

    pane_.Keys("PageUp"); // ROLL DOWN on page 1: the last page, rows 196 to 200
    ASSERT_TRUE(WaitRows(" 196")) << pane_.Screen();
    ASSERT_TRUE(test::WaitForCells(pane_, 9, 4, " 200")) << pane_.Screen();
    EXPECT_EQ(RowNumbers(pane_.Screen()),
              (std::vector<std::string>{" 196", " 197", " 198", " 199", " 200"}));
    pane_.Keys("PageDown"); // and on round to page 1
    ASSERT_TRUE(WaitRows("   1")) << pane_.Screen();

    // Restraint code 101 in node 1, shown as 000101 once the page comes back.
    pane_.Keys("Tab Tab Tab Tab");
    pane_.Type("101");
    pane_.Keys("PageDown");
    ASSERT_TRUE(WaitRows("  16")) << pane_.Screen();
    pane_.Keys("PageUp");
    ASSERT_TRUE(WaitRows("   1")) << pane_.Screen();
    EXPECT_TRUE(test::WaitForCells(pane_, 5, 61, "000101")) << pane_.Screen();

    pane_.Keys("Escape");
    ASSERT_TRUE(pane_.WaitFor("EXIT=")) << pane_.Screen();
    EXPECT_NE(pane_.Screen().find("EXIT=0"), std::string::npos) << pane_.Screen();
    const std::string model = Model();
    EXPECT_NE(model.find("\r\n1,0,0,0,101,0\r\n2,0,0,0,0,0\r\n"), std::string::npos);
    EXPECT_NE(model.find("\r\n200,0,0,0,0,0\r\n"), std::string::npos);
    // Pages never shown keep their zeros: row 31 is on page 3.
    EXPECT_NE(model.find("\r\n30,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"), std::string::npos);
}

TEST_F(TableDemoTerminal, EscKeepsATypedEndCodeShownZeroPaddedNextTime) {
    WholeModel m;
    m.data.member_count = 1;
    m.data.members(1) = {1, 1, 2, 1, 1, 0, 0};
    SaveWholeModel(dir_.File("M.KMD"), m);
    Start("5");
    ASSERT_TRUE(pane_.WaitFor(U8(u8"5 部材  デ－タ"))) << pane_.Screen();
    pane_.Keys("Tab Tab Tab Tab Tab Tab");
    pane_.Type("11");
    pane_.Keys("Escape");
    ASSERT_TRUE(pane_.WaitFor("EXIT=0")) << pane_.Screen();
    EXPECT_NE(Model().find("\r\n1,1,2,1,1,0,11\r\n"), std::string::npos) << Model();

    test::TmuxPane again("tabledemo2");
    again.Start("cd " + test::ShellQuote(dir_.path().string()) + " && KVX_FRONTEND=terminal " +
                kDemo + " M.KMD 5; echo EXIT=$?; sleep 60");
    ASSERT_TRUE(again.WaitFor("0011")) << again.Screen();
    again.Keys("Escape");
    ASSERT_TRUE(again.WaitFor("EXIT=0")) << again.Screen();
}

} // namespace
} // namespace kvx
