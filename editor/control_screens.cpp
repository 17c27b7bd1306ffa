#include "editor/control_screens.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs.h"
#include "editor/editor_state.h"
#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/format_field.h"
#include "model/number_text.h"

namespace kvx::editor {

namespace {

// One count of a form: its value, label row and accepted range.
struct CountField {
    // A pointer to member, so that the same loops can show, store and test whichever count the
    // entry names.
    int ModelData::*value;
    const char* label;
    // Both limits are accepted values; a low of 0 marks a part the structure may do without.
    int low, high;
};

constexpr int kStructureRow0 = 4; // rows 4, 6, ... 14
// The order here fixes rows and field numbers: entry i stands on row 4 + 2i and is field i + 2, as
// field 1 is the frame name. Section count, entry 2, is on row 8 in field 4.
constexpr std::array<CountField, 6> kStructureCounts = {{
    {&ModelData::node_count, "２．節点数     （最大=      ）    :", 1, kMaxNodes},
    {&ModelData::material_count, "３．材料数     （最大=      ）    :", 1, kMaxMaterials},
    {&ModelData::section_count, "４．断面数     （最大=      ）    :", 1, kMaxSections},
    {&ModelData::member_count, "５．部材数     （最大=      ）    :", 1, kMaxMembers},
    {&ModelData::elastic_support_count, "６．弾性支承数 （最大=      ）    :", 0,
     kMaxElasticSupports},
    {&ModelData::inclined_node_count, "７．傾斜節点数 （最大=      ）    :", 0, kMaxInclinedNodes},
}};

constexpr int kFieldColumn = 36;
constexpr int kCountWidth = 5;
constexpr int kInfluenceMax = 1;
constexpr int kInfluenceNodeLimit = 50; // one result column per unit-load node

// The value passes through 16 bits, so a limit above 32767 could not be reached by typing.
int FieldCount(Kit& kit, int n) {
    int16_t v = 0;
    FldGetInt(kit, n, v);
    return v;
}

// Opens a count form: the menu caption on top, the labels on rows 2, 4, ... and the QUIT
// line below them.
void OpenCountForm(Kit& kit, int caption, std::span<const std::string_view> labels) {
    const int quit_row = 2 + 2 * static_cast<int>(labels.size());
    PopupAtCursor(kit, 70, quit_row + 2, kPopupFlags, colour::kPopupFrame);
    kit.WinColor(colour::kYellow);
    PrintAt(kit, 0, 0, MenuCaption(caption));
    kit.WinColor(colour::kWhite);
    for (std::size_t i = 0; i < labels.size(); ++i)
        PrintAt(kit, 0, 2 + 2 * static_cast<int>(i), labels[i]);
    kit.WinColor(colour::kGreen);
    PrintAt(kit, 0, quit_row, "                           QUIT : [ESC]");
    kit.WinColor(colour::kWhite);
}

// Edits the open form until every value is accepted, then closes it. store_and_check reads
// the fields into the model and returns the field to fix, 0 when there is none.
void EditUntilAccepted(Kit& kit, const std::function<int()>& store_and_check) {
    int16_t field = 1, code = 0;
    for (;;) {
        EditUntilReturnOrEsc(kit, kFldEditMode, field, code);
        const int failing = store_and_check();
        if (failing == 0) break;
        field = static_cast<int16_t>(failing);
    }
    kit.WinClose();
}

// Influence lines take a unit load at every node in turn, for at most so many nodes.
bool TooManyInfluenceNodes(const ModelData& m) {
    return m.influence_line == kInfluenceMax && m.node_count > kInfluenceNodeLimit;
}

} // namespace

std::string CountText(int count) {
    return NumberField::Free(kCountWidth, FieldSlot::kInteger).Text(count);
}

int ControlDataFieldToFix(const ModelData& m) {
    for (std::size_t i = 0; i < kStructureCounts.size(); ++i) {
        const CountField& c = kStructureCounts[i];
        const int v = m.*c.value;
        if (v < c.low || v > c.high) return static_cast<int>(i) + 2;
    }
    if (TooManyInfluenceNodes(m)) return 2;
    return 0;
}

void ControlDataScreen(Kit& kit, ModelData& model) {
    std::vector<std::string_view> labels = {"１．架構名称                      :"};
    for (const CountField& c : kStructureCounts)
        labels.push_back(c.label);
    OpenCountForm(kit, 1, labels);
    for (std::size_t i = 0; i < kStructureCounts.size(); ++i)
        PrintAt(kit, 22, kStructureRow0 + 2 * static_cast<int>(i),
                IntegerWithBlank(kStructureCounts[i].high));

    FldClear(kit);
    FldDefine(kit, kFieldColumn, 2, kFrameNameLength);
    for (std::size_t i = 0; i < kStructureCounts.size(); ++i)
        FldDefine(kit, kFieldColumn, kStructureRow0 + 2 * static_cast<int>(i), kCountWidth);
    FldSet(kit, 1, model.frame_name);
    for (std::size_t i = 0; i < kStructureCounts.size(); ++i)
        FldSet(kit, static_cast<int>(i) + 2, CountText(model.*kStructureCounts[i].value));

    EditUntilAccepted(kit, [&] {
        FldGet(kit, 1, model.frame_name);
        for (std::size_t i = 0; i < kStructureCounts.size(); ++i)
            model.*kStructureCounts[i].value = FieldCount(kit, static_cast<int>(i) + 2);
        return ControlDataFieldToFix(model);
    });
}

int LoadControlFieldToFix(const ModelData& m) {
    // Fields in order, so that the cursor goes to the first one that fails.
    const bool influence = m.influence_line == kInfluenceMax;
    if (m.load_case_count < (influence ? 0 : 1) || m.load_case_count > kMaxLoadCases) return 1;
    if (m.combination_count < 0 || m.combination_count > kMaxCombinations) return 2;
    if (influence && m.combination_count != 0) return 2;
    if (m.influence_line != 0 && !influence) return 3;
    if (TooManyInfluenceNodes(m)) return 3;
    return 0;
}

void LoadControlScreen(Kit& kit, ModelData& model) {
    constexpr std::string_view kLabels[] = {
        "１．荷重ケ－ス数    (MAX=      )    :",
        "２．組合せ荷重数    (MAX=      )    :",
        "３．影響線解析　    (MAX=      )    :",
    };
    OpenCountForm(kit, 8, kLabels);
    PrintAt(kit, 26, 2, IntegerWithBlank(kMaxLoadCases));
    PrintAt(kit, 26, 4, IntegerWithBlank(kMaxCombinations));
    PrintAt(kit, 26, 6, IntegerWithBlank(kInfluenceMax));

    FldClear(kit);
    for (int row : {2, 4, 6})
        FldDefine(kit, kFieldColumn, row, kCountWidth);
    FldSet(kit, 1, CountText(model.load_case_count));
    FldSet(kit, 2, CountText(model.combination_count));
    FldSet(kit, 3, CountText(model.influence_line));

    EditUntilAccepted(kit, [&] {
        model.load_case_count = FieldCount(kit, 1);
        model.combination_count = FieldCount(kit, 2);
        model.influence_line = FieldCount(kit, 3);
        return LoadControlFieldToFix(model);
    });
}

// The number c selects just the name. The counts and rows cleared are those of current_load_case,
// so case c has to be the current one when this is called.
void ClearLoadCase(ModelData& model, int c) {
    model.load_case_names(c).clear();
    LoadCase& lc = model.current_load_case;
    lc.node_load_count = 0;
    lc.prescribed_displacement_count = 0;
    lc.member_load_count = 0;
    lc.temperature_load_count = 0;
    lc.prestress_load_count = 0;
    // Zero counts alone would leave the old rows in place, and they would show again as soon as a
    // count was raised.
    lc.node_loads.Clear();
    lc.prescribed_displacements.Clear();
    lc.member_loads.Clear();
    lc.temperature_loads.Clear();
    lc.prestress_loads.Clear();
}

} // namespace kvx::editor
