// The control data and load control forms: values stored before they are tested, the
// cursor on the first value out of range, ESC leaving like RETURN; ClearLoadCase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/control_screens.h"
#include "editor/editor_state.h"
#include "editor/support/editor_run.h"
#include "editor/support/table_driver.h"

namespace kvx::editor {
namespace {

using test::KitRig;
using test::ScreenDriver;
using test::U8;

// Both forms: the caption on top, one label every other row from row 2 with its maximum
// and value, the green QUIT line below the last and the frame right under it.
TEST(CountFormsTest, LabelsStandEveryOtherRowAboveTheQuitLineAndTheFrame) {
    const struct {
        const char* name;
        std::function<void(Kit&, ModelData&)> screen;
        const char8_t* caption;
        std::vector<const char8_t*> rows; // rows 2, 4, ... for the model below
    } kCases[] = {
        {"control data",
         ControlDataScreen,
         u8"1 コントロ－ル  デ－タ",
         {u8"１．架構名称                      :", u8"２．節点数     （最大= 200  ）    :  4",
          u8"３．材料数     （最大= 10   ）    :  1", u8"４．断面数     （最大= 100  ）    :  1",
          u8"５．部材数     （最大= 200  ）    :  1", u8"６．弾性支承数 （最大= 50   ）    :  0",
          u8"７．傾斜節点数 （最大= 20   ）    :  0"}},
        {"load control",
         LoadControlScreen,
         u8"8 荷重コントロ－ル  デ－タ",
         {u8"１．荷重ケ－ス数    (MAX=  50  )     1", u8"２．組合せ荷重数    (MAX=  50  )     0",
          u8"３．影響線解析　    (MAX=  1   )     0"}},
    };
    for (const auto& c : kCases) {
        ModelData m;
        m.node_count = 4, m.material_count = m.section_count = m.member_count = 1;
        m.load_case_count = 1;
        ScreenDriver d;
        auto s = d.Run([&] { c.screen(d.kit(), m); }, {"", "{ESC}"});
        ASSERT_EQ(s.size(), 1u) << c.name;
        const test::Snapshot& shot = s[0];
        EXPECT_EQ(shot.Row(0), U8(c.caption)) << c.name;
        EXPECT_EQ(shot.Colour(0, 0), 6) << c.name;
        const int quit_row = 2 + 2 * static_cast<int>(c.rows.size());
        for (int row = 1; row < quit_row; ++row) {
            const std::string want = row % 2 == 0 ? U8(c.rows[row / 2 - 1]) : "";
            EXPECT_EQ(shot.Row(row), want) << c.name << " row " << row;
            if (row % 2 == 0) EXPECT_EQ(shot.Colour(0, row), 7) << c.name << " row " << row;
        }
        EXPECT_EQ(shot.Row(quit_row), "                           QUIT : [ESC]") << c.name;
        EXPECT_EQ(shot.Colour(27, quit_row), 4) << c.name;
        EXPECT_EQ(shot.Colour(0, quit_row + 1), 37) << c.name; // the frame's lower edge
    }
}

// Typing a value and RETURN moves to the next field; RETURN without typing on the last
// field, or ESC, ends a form step.
TEST(ControlDataScreenTest, ANewModelCannotLeaveBeforeItsFourCountsAreAtLeastOne) {
    // ESC at once: all counts 0, the cursor goes to the node count; the 5 typed there
    // lands in it. Then the material count, and so on.
    KitRig rig("{ESC}5{ESC}2{ESC}3{ESC}4{ESC}");
    ModelData m;
    ControlDataScreen(rig.kit, m);
    EXPECT_EQ(m.node_count, 5);
    EXPECT_EQ(m.material_count, 2);
    EXPECT_EQ(m.section_count, 3);
    EXPECT_EQ(m.member_count, 4);
    EXPECT_EQ(rig.keys().keys_left(), 0u);
    EXPECT_EQ(m.frame_name, std::string(30, ' ')); // the field's 30 bytes
}

TEST(ControlDataScreenTest, TheCursorGoesToTheFirstCountOutOfRange) {
    const struct {
        const char* first;  // typed into fields 1..7, then ESC
        const char* repair; // typed where the cursor stands, then ESC
        int ModelData::*fixed;
        int value;
    } kCases[] = {
        {"Portal{RET}201{RET}1{RET}1{RET}1{RET}0{RET}0{ESC}", "7{ESC}", &ModelData::node_count, 7},
        {"P{RET}0{RET}11{RET}1{RET}1{RET}0{RET}0{ESC}", "3{ESC}9{ESC}", &ModelData::material_count,
         9},
        {"P{RET}2{RET}1{RET}101{RET}1{RET}0{RET}0{ESC}", "100{ESC}", &ModelData::section_count,
         100},
        {"P{RET}2{RET}1{RET}1{RET}201{RET}0{RET}0{ESC}", "200{ESC}", &ModelData::member_count, 200},
        {"P{RET}2{RET}1{RET}1{RET}1{RET}51{RET}0{ESC}", "50{ESC}",
         &ModelData::elastic_support_count, 50},
        {"P{RET}2{RET}1{RET}1{RET}1{RET}-1{RET}21{ESC}", "0{ESC}20{ESC}",
         &ModelData::inclined_node_count, 20},
    };
    for (const auto& c : kCases) {
        KitRig rig(std::string(c.first) + c.repair);
        ModelData m;
        ControlDataScreen(rig.kit, m);
        EXPECT_EQ(m.*c.fixed, c.value) << c.first;
        EXPECT_EQ(rig.keys().keys_left(), 0u) << c.first;
    }
}

// In influence-line mode the load control screen allows at most 50 nodes; raising the node
// count later on the control data screen is held to the same limit.
TEST(ControlDataScreenTest, InfluenceModeHoldsTheNodeCountToFifty) {
    const struct {
        int influence;
        const char* keys; // node count typed over 12, then a repair if refused
        int nodes;
    } kCases[] = {
        {1, "{DOWN}51{ESC}50{ESC}", 50},
        {1, "{DOWN}200{ESC}3{ESC}", 3},
        {1, "{DOWN}50{ESC}", 50},
        {0, "{DOWN}200{ESC}", 200},
    };
    for (const auto& c : kCases) {
        KitRig rig(c.keys);
        ModelData m;
        m.node_count = 12, m.material_count = m.section_count = m.member_count = 1;
        m.influence_line = c.influence;
        ControlDataScreen(rig.kit, m);
        EXPECT_EQ(m.node_count, c.nodes) << c.keys;
        EXPECT_EQ(rig.keys().keys_left(), 0u) << c.keys;
        EXPECT_EQ(ControlDataFieldToFix(m), 0) << c.keys;
    }
}

TEST(ControlDataScreenTest, ReturnOnTheLastFieldLeavesWithTheValuesTyped) {
    KitRig rig("Frame A{RET}12.6{RET}2{RET}3{RET}4{RET}x{RET}{RET}");
    ModelData m;
    m.inclined_node_count = 5;
    ControlDataScreen(rig.kit, m);
    EXPECT_EQ(m.frame_name, "Frame A" + std::string(23, ' '));
    EXPECT_EQ(m.node_count, 13);
    EXPECT_EQ(m.elastic_support_count, 0); // no number in the field
    EXPECT_EQ(m.inclined_node_count, 5);
}

TEST(LoadControlScreenTest, RangesAndTheInfluenceLineRule) {
    const struct {
        const char* keys;
        int cases, combinations, influence;
    } kCases[] = {
        {"{ESC}3{ESC}", 3, 0, 0},                 // load case count 0 refused
        {"51{RET}0{RET}0{ESC}50{ESC}", 50, 0, 0}, // 51 refused
        {"2{RET}51{RET}0{ESC}50{ESC}", 2, 50, 0}, // combinations 51 refused
        {"2{RET}-1{RET}{ESC}0{ESC}", 2, 0, 0},    // combinations -1 refused
        {"2{RET}0{RET}2{ESC}0{ESC}", 2, 0, 0},    // influence value 2 refused
        {"2{RET}0{RET}-3{ESC}1{ESC}", 2, 0, 1},   // -3 refused; 1 with no combination
        {"0{RET}0{RET}1{ESC}", 0, 0, 1},          // influence mode needs no load case
        {"2{RET}3{RET}1{ESC}0{ESC}", 2, 0, 1},    // no combination in influence mode
        // The first failing field in field order: the counts before a refused value 2.
        {"0{RET}0{RET}2{ESC}3{ESC}0{ESC}", 3, 0, 0},
        {"2{RET}51{RET}7{ESC}5{ESC}0{ESC}", 2, 5, 0},
    };
    for (const auto& c : kCases) {
        KitRig rig(c.keys);
        ModelData m;
        m.node_count = 4;
        LoadControlScreen(rig.kit, m);
        EXPECT_EQ(m.load_case_count, c.cases) << c.keys;
        EXPECT_EQ(m.combination_count, c.combinations) << c.keys;
        EXPECT_EQ(m.influence_line, c.influence) << c.keys;
        EXPECT_EQ(rig.keys().keys_left(), 0u) << c.keys;
    }
}

TEST(LoadControlScreenTest, InfluenceModeAllowsOneCasePerNodeOfAtMostFifty) {
    ModelData m;
    m.load_case_count = 1;
    m.influence_line = 1;
    m.node_count = 50;
    EXPECT_EQ(LoadControlFieldToFix(m), 0);
    m.node_count = 51;
    EXPECT_EQ(LoadControlFieldToFix(m), 3);
    m.influence_line = 0;
    EXPECT_EQ(LoadControlFieldToFix(m), 0);
}

TEST(ClearLoadCaseTest, EmptiesTheNameAndEveryRowWhateverTheCounts) {
    ModelData m;
    m.load_case_names(7) = "wind";
    m.load_case_names(6) = "snow";
    LoadCase& lc = m.current_load_case;
    lc.node_load_count = 1;
    lc.node_loads(200).p[5] = 3;
    lc.prescribed_displacements(150).node = 4;
    lc.member_loads(200).type = 8;
    lc.temperature_loads(1).change = 5;
    lc.prestress_load_count = 2;
    lc.prestress_loads(2).m2 = 3;
    ClearLoadCase(m, 7);
    EXPECT_EQ(m.load_case_names(7), "");
    EXPECT_EQ(m.load_case_names(6), "snow");
    EXPECT_EQ(lc.node_load_count + lc.prestress_load_count, 0);
    EXPECT_EQ(lc.node_loads(200).p[5], 0);
    EXPECT_EQ(lc.prescribed_displacements(150).node, 0);
    EXPECT_EQ(lc.member_loads(200).type, 0);
    EXPECT_EQ(lc.temperature_loads(1).change, 0);
    EXPECT_EQ(lc.prestress_loads(2).m2, 0);
}

} // namespace
} // namespace kvx::editor
