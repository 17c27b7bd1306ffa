// kvxinp in a real terminal (tmux): a model file read, every form, table page and header
// form opened, every field stepped through with TAB and every page turned, nothing typed,
// the quit answered "いいえ" (the file read is written over): the file is byte for byte
// the one read. On the bundled sample, and on a model of every magnitude (a steel frame in
// metres beside one in millimetres, coordinates of four decimals, springs of 1E+06 and
// 1E+10, a thermal coefficient of 1.17E-05, sections of 1E-08 to 1E+08).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "common/tmux.h"
#include "editor/support/editor_run.h"
#include "model/model_file.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using kvx::test::ShellQuote;
using kvx::test::TmuxPane;
using test::Fixture;
using test::U8;
namespace fs = std::filesystem;

const std::string kMenuTitle = U8(u8"入力 / 修正デ－タ");

class KvxinpUntouched : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxPane::Available()) GTEST_SKIP() << "tmux not installed";
        data_ = dir_.File("models");
        fs::create_directory(data_);
    }
    // kvxinp on the model file name (its bytes), read through the file selector.
    void Open(const std::string& name, const std::string& bytes) {
        kvx::test::WriteBytes(data_ + "/" + name, bytes);
        kvx::test::WriteBytes(dir_.File("DRIVE"), "\"" + data_ + "\",\"\"\r\n");
        // The model the file holds, for the counts of the pages to walk.
        LoadWholeModel(data_ + "/" + name, *model_);
        pane_.Start("cd " + ShellQuote(dir_.path().string()) + " && KVX_FRONTEND=terminal " +
                    std::string(KVX_BIN_DIR) + "/editor/kvxinp; echo EXIT=$?; sleep 60");
        Wait(U8(u8"ＦＩＬＥ入力 = 1"));
        pane_.Keys("Enter");
        Wait(name.substr(0, name.find('.')));
        pane_.Keys("Enter");
        Wait(kMenuTitle);
    }
    void Wait(const std::string& text) {
        ASSERT_TRUE(pane_.WaitFor(text)) << text << "\n" << pane_.Screen();
    }
    void WaitGone(const std::string& text) {
        for (int waited = 0; waited < 10000; waited += 50) {
            if (pane_.Screen().find(text) == std::string::npos) return;
            ::usleep(50000);
        }
        FAIL() << text << "\n" << pane_.Screen();
    }
    void Tabs(int n) {
        for (; n > 0; n -= std::min(n, 50))
            pane_.Keys(Repeat("Tab", std::min(n, 50)));
    }
    static std::string Repeat(const std::string& key, int n) {
        std::string keys;
        for (int k = 0; k < n; ++k)
            keys += key + " ";
        return keys;
    }
    // On an open table of rows rows of columns fields (its title shown): every field of
    // every page stepped through, each page turned (the last back to the first), ESC.
    void WalkTable(const std::string& title, int rows, int columns) {
        Wait(title);
        const int pages = std::max(1, (rows + 14) / 15);
        for (int p = 0; p < pages; ++p) {
            const int on_page = std::min(15, rows - 15 * p);
            Tabs(std::max(on_page, 0) * columns);
            pane_.Keys("PageDown");
        }
        pane_.Keys("Escape");
        WaitGone(title);
    }
    // A form opened from the menu, its fields stepped through, left with ESC.
    void WalkForm(const std::string& menu_key, const std::string& title, int fields) {
        pane_.Type(menu_key);
        Wait(title);
        Tabs(fields);
        pane_.Keys("Escape");
        Wait(kMenuTitle);
        WaitGone(title);
    }
    void WalkTableFromMenu(const std::string& menu_key, const std::string& title, int rows,
                           int columns) {
        pane_.Type(menu_key);
        WalkTable(title, rows, columns);
        Wait(kMenuTitle);
    }
    // Every page of the model, then the quit answered "いいえ".
    void WalkEverythingAndQuitWithNo() {
        const ModelData& m = model_->data;
        WalkForm("1", U8(u8"１．架構名称"), 7);
        WalkTableFromMenu("2", U8(u8"Ｘ－座標"), m.node_count, 6);
        WalkTableFromMenu("3", U8(u8"線膨張係数"), m.material_count, 4);
        WalkTableFromMenu("4", U8(u8"断面積"), m.section_count, 7);
        WalkTableFromMenu("5", U8(u8"アングル"), m.member_count, 7);
        if (m.elastic_support_count > 0)
            WalkTableFromMenu("6", U8(u8"Ｋｘ剛性"), m.elastic_support_count, 7);
        if (m.inclined_node_count > 0)
            WalkTableFromMenu("7", U8(u8"Ｘ節点番号"), m.inclined_node_count, 3);
        WalkForm("8", U8(u8"１．荷重ケ－ス数"), 3);

        // Each load case: its header form, TAB into each table that has rows.
        const std::string kHeadings[] = {U8(u8"Ｎｏ．７－１"), "dx       dy", U8(u8"Ｎｏ．７－２"),
                                         U8(u8"Ｎｏ．７－３"), U8(u8"Ｎｏ．７－４")};
        const int kColumns[] = {8, 7, 5, 3, 8};
        pane_.Type("9");
        Wait(U8(u8"荷重ケ－ス番号 (MAX) ="));
        for (int c = 1; c <= m.load_case_count; ++c) {
            const LoadCase& lc = model_->load_cases[static_cast<std::size_t>(c - 1)];
            const int counts[] = {lc.node_load_count, lc.prescribed_displacement_count,
                                  lc.member_load_count, lc.temperature_load_count,
                                  lc.prestress_load_count};
            pane_.Keys(Repeat("Down", c - 1) + "Enter");
            const std::string header = U8(u8"荷重ケ－ス番号 =") + " " + std::to_string(c);
            Wait(header);
            for (int k = 0; k < 5; ++k) {
                if (counts[k] == 0) continue;
                pane_.Keys(Repeat("Down", k + 1) + "Tab");
                WalkTable(kHeadings[k], counts[k], kColumns[k]);
            }
            pane_.Keys("Escape");
            WaitGone(header);
            pane_.Keys(Repeat("Up", c - 1));
        }
        pane_.Keys("Escape");
        Wait(kMenuTitle);

        // Each combination: its header form, TAB into its terms.
        pane_.Type("a");
        Wait(U8(u8"組合せケ－ス番号 (MAX) ="));
        for (int k = 1; k <= m.combination_count; ++k) {
            pane_.Keys(Repeat("Down", k - 1) + "Enter");
            Wait(U8(u8"１．組合せケ－ス名称"));
            pane_.Keys("Tab");
            WalkTable("Combnation Case No.", m.combinations(k).term_count, 2);
            pane_.Keys("Escape");
            WaitGone(U8(u8"１．組合せケ－ス名称"));
            pane_.Keys(Repeat("Up", k - 1));
        }
        pane_.Keys("Escape");
        Wait(kMenuTitle);

        pane_.Type("q");
        Wait(U8(u8"元のデ－タＦＩＬＥを保存しますか"));
        pane_.Keys("Right Enter");
        Wait("EXIT=");
        EXPECT_NE(pane_.Screen().find("EXIT=0"), std::string::npos) << pane_.Screen();
    }
    kvx::test::TempDir dir_;
    std::string data_;
    TmuxPane pane_{"kvxinp_untouched"};
    std::unique_ptr<WholeModel> model_ = std::make_unique<WholeModel>();
};

TEST_F(KvxinpUntouched, TheBundledSampleIsWrittenBackByteForByte) {
    const std::string original =
        ReadWholeFile(std::string(KVX_SOURCE_DIR) + "/data/samples/PORTAL.KMD");
    Open("PORTAL.KMD", original);
    WalkEverythingAndQuitWithNo();
    EXPECT_EQ(ReadWholeFile(data_ + "/PORTAL.KMD"), original);
}

TEST_F(KvxinpUntouched, AModelOfEveryMagnitudeIsWrittenBackByteForByte) {
    const std::string original = Fixture("editor/fixtures/magnitudes.kmd");
    // The fixture is in the writer's own number text: read and written, it stays.
    {
        kvx::test::TempDir scratch;
        auto whole = std::make_unique<WholeModel>();
        kvx::test::WriteBytes(scratch.File("M.KMD"), original);
        LoadWholeModel(scratch.File("M.KMD"), *whole);
        SaveWholeModel(scratch.File("W.KMD"), *whole);
        ASSERT_EQ(ReadWholeFile(scratch.File("W.KMD")), original);
    }
    Open("STEEL.KMD", original);
    // Two pages of nodes and of members.
    ASSERT_GT(model_->data.node_count, 15);
    ASSERT_GT(model_->data.member_count, 15);
    WalkEverythingAndQuitWithNo();
    EXPECT_EQ(ReadWholeFile(data_ + "/STEEL.KMD"), original);
}

} // namespace
} // namespace kvx::editor
