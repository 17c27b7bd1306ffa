// kvxinp in a real terminal (tmux): a small portal frame typed into the control screens
// and every table from the menu, codes shown zero-padded on the next visit of their page,
// and the model file written at quit byte for byte the fixture; 200 nodes paging round.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/tmux.h"
#include "kit/support/form_fixture.h"
#include "model/support/temp_dir.h"
#include "model/text_file.h"
#include "support/pane_cells.h"

namespace kvx {
namespace {

using test::U8;

const std::string kKvxinp = std::string(KVX_BIN_DIR) + "/editor/kvxinp";
const std::string kMenuTitle = U8(u8"入力 / 修正デ－タ");

class KvxinpTables : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        ASSERT_TRUE(std::filesystem::exists(kKvxinp));
        pane_.Start("cd " + test::ShellQuote(dir_.path().string()) + " && KVX_FRONTEND=terminal " +
                    kKvxinp + "; echo EXIT=$?; sleep 60");
        // The drive form: RETURN takes the empty directory and keyboard input.
        ASSERT_TRUE(pane_.WaitFor(U8(u8"ドライブ番号"))) << pane_.Screen();
        pane_.Keys("Enter");
        ASSERT_TRUE(pane_.WaitFor(kMenuTitle)) << pane_.Screen();
    }
    // Keys typed one group after another, then a wait for a text on the screen.
    void Step(const std::vector<std::string>& keys, const std::string& until) {
        for (const std::string& k : keys) {
            if (k.size() > 1 && k[0] == '@') {
                pane_.Keys(k.substr(1));
            } else if (k[0] == '-') { // not to be taken for a flag of send-keys
                pane_.Type("-");
                if (k.size() > 1) pane_.Type(k.substr(1));
            } else {
                pane_.Type(k);
            }
        }
        ASSERT_TRUE(pane_.WaitFor(until)) << until << "\n" << pane_.Screen();
    }
    // A menu item's screen opened by its letter, and left with ESC back to the menu.
    void Escape() { Step({"@Escape"}, kMenuTitle); }
    void Quit(const std::string& name) {
        Step({"q"}, U8(u8"新ＦＩＬＥ名称"));
        Step({dir_.path().string(), "@Enter", name, "@Enter"}, "EXIT=");
        EXPECT_NE(pane_.Screen().find("EXIT=0"), std::string::npos) << pane_.Screen();
    }
    test::TempDir dir_;
    test::TmuxPane pane_{"kvxinp_tables"};
};

TEST_F(KvxinpTables, APortalFrameTypedFromTheMenuIsTheFixtureFile) {
    // Control data: name and the six counts, RETURN moving on and leaving on the last.
    Step({"1"}, U8(u8"１．架構名称"));
    Step({"PORTAL", "@Enter", "3", "@Enter", "1", "@Enter", "1", "@Enter", "2", "@Enter", "1",
          "@Enter", "1", "@Enter"},
         kMenuTitle);

    Step({"2"}, U8(u8"2 節点  デ－タ"));
    // A fresh table: node numbers 1, 2, 3 in the node number field.
    EXPECT_TRUE(test::WaitForCells(pane_, 7, 15, "   3  ")) << pane_.Screen();
    Step({"@Tab", "@Tab", "@Tab", "@Tab", "111111", "@Tab", "@Tab", "@Tab", "@Tab", "3",  "@Tab",
          "@Tab", "@Tab", "@Tab", "@Tab", "4",      "@Tab", "3",    "@Tab", "@Tab", "101"},
         "101");
    Escape();
    // The next visit shows the codes zero-padded.
    Step({"2"}, "000101");
    EXPECT_NE(pane_.Screen().find("111111"), std::string::npos);
    Escape();

    Step({"3"}, U8(u8"3 材料  デ－タ"));
    Step({"@Tab", "20500000", "@Tab", "7900000", "@Tab", "0.000012"}, "0.000012");
    Escape();
    Step({"4"}, U8(u8"4 断面  デ－タ"));
    Step({"@Tab", ".0625", "@Tab", ".0521", "@Tab", ".0521", "@Tab", ".0007", "@Tab", ".0003",
          "@Tab", ".0003"},
         ".0003 ");
    Escape();
    Step({"5"}, U8(u8"5 部材  デ－タ"));
    Step({"@Tab", "1", "@Tab", "2", "@Tab", "1", "@Tab", "1",  "@Tab", "@Tab", "@Tab", "@Tab", "2",
          "@Tab", "3", "@Tab", "1", "@Tab", "1", "@Tab", "90", "@Tab", "11"},
         "11");
    Escape();
    Step({"5"}, "0011");
    Escape();
    Step({"6"}, U8(u8"6 弾性支承  デ－タ"));
    Step({"3", "@Tab", "@Tab", "1000"}, "1000");
    Escape();
    Step({"7"}, U8(u8"7 傾斜節点　データ"));
    Step({"3", "@Tab", "2", "@Tab", "1"}, U8(u8"Ｙ節点番号"));
    Escape();

    // Load control: one case, one combination; then case 1 and its three tables.
    Step({"8"}, U8(u8"１．荷重ケ－ス数"));
    Step({"1", "@Enter", "1", "@Enter", "0", "@Enter"}, kMenuTitle);
    Step({"9"}, U8(u8"荷重ケ－ス番号 (MAX) = 1"));
    Step({"@Enter"}, U8(u8"1. 荷重ケ－ス名称"));
    Step({"DEAD", "@Enter", "1", "@Tab"}, "Loading Case No. : 1 / DEAD");
    Step({"2", "@Tab", "@Tab", "10"}, "10");
    Step({"@Escape"}, U8(u8"1. 荷重ケ－ス名称"));
    Step({"@Down", "@Down", "@Down", "1", "@Tab"}, U8(u8"部材荷重"));
    Step({"2", "@Tab", "@Tab", "8", "@Tab", "-5"}, "-5");
    Step({"@Escape"}, U8(u8"1. 荷重ケ－ス名称"));
    Step({"@Down", "@Down", "@Down", "@Down", "1", "@Tab"}, U8(u8"温度荷重"));
    Step({"1", "@Tab", "2", "@Tab", "20"}, "20");
    Step({"@Escape"}, U8(u8"1. 荷重ケ－ス名称"));
    Step({"@Escape"}, U8(u8"荷重ケ－ス番号 (MAX) = 1"));
    Escape();

    // The combination: name and term count in its header form, TAB to the terms.
    Step({"a"}, U8(u8"組合せケ－ス番号 (MAX) = 1"));
    Step({"@Enter"}, U8(u8"１．組合せケ－ス名称"));
    Step({U8(u8"地震"), "@Enter", "1", "@Tab"}, "Combnation Case No. : 1");
    Step({"1", "@Tab", "1.5"}, "1.5");
    Step({"@Escape"}, U8(u8"１．組合せケ－ス名称"));
    Step({"@Escape"}, U8(u8"組合せケ－ス番号 (MAX) = 1"));
    Escape();

    Quit("PORTAL");
    EXPECT_EQ(ReadWholeFile(dir_.File("PORTAL.kmd")),
              ReadWholeFile(std::string(KVX_TEST_DIR) + "/editor/fixtures/portal_typed.kmd"));
}

TEST_F(KvxinpTables, TwoHundredNodesPageRoundFromTheFirstPageToTheLast) {
    Step({"1"}, U8(u8"１．架構名称"));
    Step({"T", "@Enter", "200", "@Enter", "1", "@Enter", "1", "@Enter", "1", "@Enter", "0",
          "@Enter", "0", "@Enter"},
         kMenuTitle);
    Step({"2"}, U8(u8"2 節点  デ－タ"));
    // ROLL DOWN on page 1: page 14, rows 196 to 200 in the node number field.
    pane_.Keys("PageUp");
    ASSERT_TRUE(test::WaitForCells(pane_, 9, 15, " 200")) << pane_.Screen();
    const std::string screen = pane_.Screen();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(test::PaneCells(screen, 5 + i, 15, 4), " " + std::to_string(196 + i));
    EXPECT_EQ(test::PaneCells(screen, 10, 1, 20), std::string(20, ' '));
    Step({"@PageDown"}, "   15");
    // ESC keeps what was typed on the page: X of node 1.
    Step({"@Tab", "7.5"}, "7.5");
    Escape();
    Quit("NODES");
    const std::string model = ReadWholeFile(dir_.File("NODES.kmd"));
    EXPECT_NE(model.find("\r\n1,7.5,0,0,0,0\r\n2,0,0,0,0,0\r\n"), std::string::npos) << model;
    EXPECT_NE(model.find("\r\n200,0,0,0,0,0\r\n"), std::string::npos);
}

} // namespace
} // namespace kvx
