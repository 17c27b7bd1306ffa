// The load-case selector and header form on their work files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "editor/load_cases.h"
#include "editor/support/editor_run.h"
#include "editor/work_files.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using test::KitRig;
using test::U8;

struct SelectorRig : KitRig {
    kvx::test::TempDir dir;
    EditorState state;
    std::vector<std::string> screens;
    explicit SelectorRig(int cases) {
        state.data_directory = dir.path().string();
        state.model.load_case_count = cases;
    }
    // steps[i] typed at the i-th wait with nothing left to type.
    void Run(std::vector<std::string> steps) {
        std::size_t next = 0;
        keys().SetOnWait([this, steps, next](Machine& m) mutable {
            if (next >= steps.size()) return;
            screens.push_back(ScreenDump(m.text()));
            keys().AddKeys(steps[next++]);
        });
        LoadCaseSelector(kit, state);
    }
    std::string Work(int n) { return ReadWholeFile(dir.File(WorkFileName(n))); }
};

TEST(LoadCaseSelectorTest, FiftyCasesFillThreeColumnsOfSeventeen) {
    SelectorRig rig(50);
    for (int i = 1; i <= 50; ++i)
        rig.state.model.load_case_names(i) = "case" + std::to_string(i);
    rig.state.model.load_case_names(34) = "a name longer than sixteen";
    rig.Run({"{ESC}"});
    std::istringstream lines(rig.screens.at(0));
    std::vector<std::string> screen;
    for (std::string l; std::getline(lines, l);)
        screen.push_back(l + std::string(80, ' '));
    // The window is the whole screen: row r, column c inside the frame is (c + 1, r + 1).
    auto at = [&](int col, int row, std::size_t n) {
        return screen.at(row + 1).substr(col + 1, n);
    };
    EXPECT_EQ(at(3, 3, 13), "   1 : case1 ");
    EXPECT_EQ(at(3, 19, 14), "  17 : case17 ");
    EXPECT_EQ(at(27, 3, 14), "  18 : case18 ");
    EXPECT_EQ(at(27, 19, 24), "  34 : a name longer th ");
    EXPECT_EQ(at(51, 3, 14), "  35 : case35 ");
    EXPECT_EQ(at(51, 18, 14), "  50 : case50 ");
    EXPECT_EQ(at(51, 19, 10), std::string(10, ' '));
    EXPECT_NE(screen.at(2).find(U8(u8"荷重ケ－ス番号 (MAX) = 50")), std::string::npos);
    EXPECT_EQ(rig.dir.Listing(), ""); // nothing opened, nothing written
}

TEST(LoadCaseSelectorTest, ACaseWithoutWorkFileOpensEmptyAndIsWrittenOnEsc) {
    SelectorRig rig(3);
    rig.state.model.load_case_names(2) = "old";
    rig.state.model.current_load_case.node_load_count = 4; // another case's
    rig.Run({"{DOWN}{RET}", "{ESC}", "{ESC}"});
    EXPECT_EQ(rig.Work(2), std::string(25, ' ') + "\r\n0,0,0,0,0\r\n");
    EXPECT_EQ(rig.dir.Listing(), "Load2.tmp\n");
}

TEST(LoadCaseSelectorTest, TheHeaderFormTakesNameAndCountsFromTheWorkFile) {
    SelectorRig rig(2);
    kvx::test::WriteBytes(rig.dir.File("Load1.tmp"),
                          "dead load\r\n1,0,0,0,0\r\n1,3,0,-10,0,0,0,0\r\n");
    // Open case 1, change the name, count 12.6, ESC; the list shows the new name.
    rig.Run({"{RET}", "Live{RET}12.6{ESC}", "{ESC}"});
    EXPECT_NE(rig.screens.at(1).find(U8(u8"荷重ケ－ス番号 = 1")), std::string::npos);
    EXPECT_NE(rig.screens.at(1).find("dead load"), std::string::npos);
    EXPECT_NE(rig.screens.at(2).find("   1 : Live"), std::string::npos) << rig.screens.at(2);
    const std::string work = rig.Work(1);
    EXPECT_EQ(work.substr(0, 27), "Live" + std::string(21, ' ') + "\r\n");
    EXPECT_EQ(work.substr(27, 13), "13,0,0,0,0\r\n1");
    // Rows 2 to 13 were never typed: zeros.
    EXPECT_EQ(rig.state.model.current_load_case.node_loads(1).p[1], -10.0f);
}

TEST(LoadCaseHeaderFormTest, ACountAboveTheTableCapacityKeepsTheCursorOnIt) {
    SelectorRig rig(1);
    // 201 prescribed displacements: ESC is refused, the 9 typed next lands in that field.
    rig.Run({"{RET}", "{DOWN}{DOWN}201{ESC}", "9{ESC}", "{ESC}"});
    EXPECT_EQ(rig.state.model.current_load_case.prescribed_displacement_count, 9);
    std::string expected = std::string(25, ' ') + "\r\n0,9,0,0,0\r\n";
    for (int i = 0; i < 9; ++i)
        expected += "0,0,0,0,0,0,0\r\n";
    EXPECT_EQ(rig.Work(1), expected);
}

TEST(LoadCaseHeaderFormTest, EveryCountTakesTheTableCapacityItself) {
    for (int k = 0; k < kLoadKinds; ++k) {
        SelectorRig rig(1);
        std::string keys;
        for (int down = 0; down <= k; ++down)
            keys += "{DOWN}";
        rig.Run({"{RET}", keys + "200{ESC}", "{ESC}"});
        EXPECT_EQ(LoadCount(rig.state.model.current_load_case, k), kMaxLoadRows) << k;
        EXPECT_EQ(rig.keys().keys_left(), 0u) << k;
        EXPECT_EQ(rig.screens.size(), 3u) << k; // list, form, list: nothing refused
    }
}

TEST(LoadCaseHeaderFormTest, ACountBelowZeroIsRefusedWhereItIsTyped) {
    const struct {
        const char* keys; // to a count field, a count typed, ESC
        int& (*count)(LoadCase&);
    } kCases[] = {
        {"{DOWN}-5{ESC}", [](LoadCase& lc) -> int& { return lc.node_load_count; }},
        {"{DOWN}{DOWN}{DOWN}-1{ESC}", [](LoadCase& lc) -> int& { return lc.member_load_count; }},
        {"{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}-32768{TAB}",
         [](LoadCase& lc) -> int& { return lc.prestress_load_count; }},
    };
    for (const auto& c : kCases) {
        SelectorRig rig(1);
        // ESC (or TAB) is refused while the count is below 0; the 2 typed next lands there.
        rig.Run({"{RET}", c.keys, "2{ESC}", "{ESC}"});
        LoadCase& lc = rig.state.model.current_load_case;
        EXPECT_EQ(c.count(lc), 2) << c.keys;
        EXPECT_EQ(lc.node_load_count + lc.member_load_count + lc.prestress_load_count, 2) << c.keys;
        EXPECT_EQ(rig.keys().keys_left(), 0u) << c.keys;
    }
}

TEST(LoadCaseSelectorTest, ACaseWhoseWorkFileCannotBeWrittenStaysInMemory) {
    SelectorRig rig(3);
    const std::string gone = rig.dir.File("gone");
    rig.state.data_directory = gone;
    // Case 1 edited; its file cannot be written (the directory is missing): told, kept.
    // Case 2 is then refused (case 1 still cannot be written); once the directory is
    // there, choosing case 2 writes case 1 first.
    std::vector<std::string> steps = {"{RET}",   "7{RET}{ESC}", "{SPACE}", "{DOWN}{RET}",
                                      "{SPACE}", "{RET}",       "{ESC}",   "{ESC}"};
    std::size_t next = 0;
    rig.keys().SetOnWait([&](Machine& m) {
        if (next >= steps.size()) return;
        rig.screens.push_back(ScreenDump(m.text()));
        if (next == 5) std::filesystem::create_directory(gone);
        rig.keys().AddKeys(steps[next++]);
    });
    LoadCaseSelector(rig.kit, rig.state);
    ASSERT_EQ(rig.screens.size(), steps.size());
    EXPECT_NE(rig.screens.at(2).find(gone + "/Load1.tmp"), std::string::npos) << rig.screens[2];
    EXPECT_NE(rig.screens.at(2).find("(ERR=76)"), std::string::npos) << rig.screens[2];
    EXPECT_NE(rig.screens.at(4).find("(ERR=76)"), std::string::npos) << rig.screens[4];
    EXPECT_EQ(ReadWholeFile(gone + "/Load1.tmp"), "7" + std::string(24, ' ') + "\r\n0,0,0,0,0\r\n");
    EXPECT_EQ(ReadWholeFile(gone + "/Load2.tmp"), std::string(25, ' ') + "\r\n0,0,0,0,0\r\n");
    EXPECT_EQ(rig.state.unsaved_case, 0);
}

TEST(LoadCaseSelectorTest, TheCaseHeldOnlyInMemoryOpensAgainAsTyped) {
    SelectorRig rig(2);
    rig.state.data_directory = rig.dir.File("gone");
    // Case 1: name 7, three node loads; not written (told); chosen again and left as shown.
    rig.Run({"{RET}", "7{RET}3{ESC}", "{SPACE}", "{RET}", "{ESC}", "{SPACE}", "{ESC}"});
    ASSERT_EQ(rig.screens.size(), 7u);
    const std::string& again = rig.screens.at(4);
    EXPECT_NE(again.find(U8(u8"名称     7\n")), std::string::npos) << again;
    EXPECT_NE(again.find(U8(u8"節点荷重数          3\n")), std::string::npos) << again;
    EXPECT_EQ(rig.state.unsaved_case, 1);
    EXPECT_EQ(rig.state.model.load_case_names(1), "7" + std::string(24, ' '));
    EXPECT_EQ(rig.state.model.current_load_case.node_load_count, 3);
}

TEST(LoadCaseSelectorTest, AWorkFileThatDoesNotReadIsToldAndChangesNothing) {
    SelectorRig rig(2);
    const std::string cut = "dead load\r\n1,0,0,0,0\r\n1,3,0\r\n";
    kvx::test::WriteBytes(rig.dir.File("Load2.tmp"), cut);
    rig.state.model.load_case_names(2) = "held";
    rig.state.model.current_load_case.node_load_count = 4;
    rig.state.model.current_load_case.node_loads(1).p[0] = 2.5f;
    rig.Run({"{DOWN}{RET}", "{SPACE}", "{ESC}"});
    ASSERT_EQ(rig.screens.size(), 3u);
    EXPECT_NE(rig.screens.at(1).find(rig.dir.File("Load2.tmp")), std::string::npos)
        << rig.screens.at(1);
    EXPECT_NE(rig.screens.at(1).find("(ERR="), std::string::npos) << rig.screens.at(1);
    // Back in the list; the model and the file as they were.
    EXPECT_NE(rig.screens.at(2).find("   2 : held"), std::string::npos) << rig.screens.at(2);
    EXPECT_EQ(rig.state.model.current_load_case.node_load_count, 4);
    EXPECT_EQ(rig.state.model.current_load_case.node_loads(1).p[0], 2.5f);
    EXPECT_EQ(rig.Work(2), cut);
    EXPECT_EQ(rig.dir.Listing(), "Load2.tmp\n");
}

TEST(LoadCaseHeaderFormTest, TabOpensTheTableOfTheCountBeforeTheFieldItMovedTo) {
    LoadCase lc;
    lc.node_load_count = 2;
    lc.member_load_count = 1;
    const struct {
        int field; // where TAB or SHIFT+TAB moved the cursor
        int kind;  // table opened, -1 none
    } kCases[] = {
        {2, -1}, // TAB on the name
        {3, 0},  // TAB on the node load count, SHIFT+TAB on the member load count
        {4, -1}, // prescribed displacements: count 0
        {5, 2},  // member loads
        {7, -1}, // prestress: count 0
        {8, -1}, {1, -1}, {0, -1},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(TableAfterTab(c.field, lc), c.kind) << c.field;
}

} // namespace
} // namespace kvx::editor
