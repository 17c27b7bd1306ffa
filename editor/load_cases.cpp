#include "editor/load_cases.h"

#include <memory>
#include <string>

#include "editor/control_screens.h"
#include "editor/dialogs.h"
#include "editor/load_tables.h"
#include "editor/work_files.h"
#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/format_field.h"
#include "model/model_file.h"
#include "model/number_text.h"
#include "model/value_stream.h"
#include "platform/error_stop.h"
#include "platform/key_script.h"

namespace kvx::editor {

const LoadTableRoutine kLoadTables[kLoadKinds] = {NodeLoadTable, PrescribedDisplacementTable,
                                                  MemberLoadTable, TemperatureLoadTable,
                                                  PrestressLoadTable};

namespace {

constexpr int kColumnRows = 17; // entries per column of the list
constexpr int kEntryWidth = 23;
// Field 1 is the case name, so the count of kind k is field kHeaderField0 + k; kind 4 is field 6.
constexpr int kHeaderField0 = 2; // the node load count; the other counts follow

const char* const kCountLabels[kLoadKinds] = {
    "2. 節点荷重数            :", "3. 節点変位デ－タ数      :", "4. 部材荷重数            :",
    "5. 温度荷重数            :", "6. プレストレス荷重数    :"};

// Writes case c to its work file; on failure tells why and keeps it as the unsaved case.
bool SaveCase(Kit& kit, EditorState& state, int c) {
    try {
        WriteWorkFile(state.data_directory, state.model, c);
    } catch (const ErrorStop& e) {
        state.unsaved_case = c;
        FileErrorWindow(kit, WorkFilePath(state.data_directory, c), e);
        return false;
    }
    state.written_cases.set(static_cast<std::size_t>(c));
    if (state.unsaved_case == c) state.unsaved_case = 0;
    return true;
}

// Fields are defined in case order, so a field's number is its case number and the selector uses
// the entry directly. Columns fill downwards: case 18 gives 17 / 17 = 1 and 17 % 17 = 0, hence
// column 27, row 3.
void ShowList(Kit& kit, const ModelData& model) {
    FldClear(kit);
    for (int i = 1; i <= model.load_case_count; ++i)
        FldDefine(kit, (i - 1) / kColumnRows * 24 + 3, (i - 1) % kColumnRows + 3, kEntryWidth);
    for (int i = 1; i <= model.load_case_count; ++i)
        FldSet(kit, i,
               FormatField(static_cast<float>(i), "####") + " : " + model.load_case_names(i));
}

} // namespace

int& LoadCount(LoadCase& lc, int kind) {
    switch (kind) {
    case 0:
        return lc.node_load_count;
    case 1:
        return lc.prescribed_displacement_count;
    case 2:
        return lc.member_load_count;
    case 3:
        return lc.temperature_load_count;
    default:
        return lc.prestress_load_count;
    }
}

// The cursor has already moved on when this is called, hence the extra 1: TAB from field 2 arrives
// at 3, and 3 - 2 - 1 = 0 is the node loads. Fields 1 and 2 give a negative kind and open nothing.
int TableAfterTab(int field, LoadCase& lc) {
    const int kind = field - kHeaderField0 - 1;
    if (kind < 0 || kind >= kLoadKinds || LoadCount(lc, kind) <= 0) return -1;
    return kind;
}

void OpenLoadCase(EditorState& state, int c) {
    ModelData& model = state.model;
    if (!WorkFileExists(state.data_directory, c)) {
        ClearLoadCase(model, c);
        return;
    }
    // Read beside the model first, so that a file that does not read changes nothing.
    auto copy = std::make_unique<LoadCase>(model.current_load_case);
    std::string name;
    ValueStream in = ValueStream::FromFile(WorkFilePath(state.data_directory, c));
    ReadLoadCaseSection(in, name, *copy);
    model.load_case_names(c) = std::move(name);
    model.current_load_case = std::move(*copy);
}

void LoadCaseSelector(Kit& kit, EditorState& state) {
    ModelData& model = state.model;
    PopupAtCursor(kit, 80, 25, kPopupFlags, colour::kPopupFrame);
    PrintAt(kit, 1, 0, MenuCaption(9));
    kit.WinColor(colour::kGreen);
    PrintAt(kit, 1, 1, "荷重ケ－ス番号 (MAX) =" + IntegerWithBlank(model.load_case_count));
    kit.WinColor(colour::kWhite);
    PrintAt(kit, 62, 22, "   QUIT : [ESC]");
    int16_t entry = 1;
    for (;;) {
        ShowList(kit, model);
        int16_t code = 0;
        EditUntilReturnOrEsc(kit, kFldMenu, entry, code);
        if (code == kFldEsc) break;
        const int n = entry;
        // The case held only in memory goes to its file before another one replaces it.
        if (state.unsaved_case != 0 && state.unsaved_case != n &&
            !SaveCase(kit, state, state.unsaved_case))
            continue;
        if (state.unsaved_case != n) {
            try {
                OpenLoadCase(state, n);
            } catch (const ErrorStop& e) {
                FileErrorWindow(kit, WorkFilePath(state.data_directory, n), e);
                continue;
            }
        }
        LoadCaseHeaderForm(kit, state, n);
        SaveCase(kit, state, n);
    }
    kit.WinClose();
}

void LoadCaseHeaderForm(Kit& kit, EditorState& state, int c) {
    ModelData& model = state.model;
    LoadCase& lc = model.current_load_case;
    PopupAtCursor(kit, 50, 18, kPopupFlags, colour::kPopupFrame);
    kit.WinColor(colour::kYellow);
    PrintAt(kit, 0, 0, MenuCaption(1));
    PrintAt(kit, 0, 2, "荷重ケ－ス番号 =" + IntegerWithBlank(c));
    kit.WinColor(colour::kWhite);
    PrintAt(kit, 0, 4, "1. 荷重ケ－ス名称        :");
    for (int k = 0; k < kLoadKinds; ++k)
        PrintAt(kit, 0, 6 + 2 * k, kCountLabels[k]);
    kit.WinColor(colour::kGreen);
    PrintAt(kit, 0, 16, "   DATA: [TAB]    QUIT : [ESC]");
    kit.WinColor(colour::kWhite);

    for (;;) {
        FldClear(kit);
        FldDefine(kit, 22, 4, kLoadCaseNameLength);
        for (int k = 0; k < kLoadKinds; ++k)
            FldDefine(kit, 22, 6 + 2 * k, 5);
        FldSet(kit, 1, model.load_case_names(c));
        for (int k = 0; k < kLoadKinds; ++k)
            FldSet(kit, kHeaderField0 + k, CountText(LoadCount(lc, k)));
        int16_t field = 1, code = 0, key = 0, scan = 0;
        int refused = 0; // the first count field below 0 or above its table's capacity
        do {
            do {
                FldEdit(kit, kFldEditMode, field, code, key, scan);
            } while (code != kFldReturn && code != kFldEsc && (scan & 0xFF) != scan::kTab);
            FldGet(kit, 1, model.load_case_names(c));
            refused = 0;
            for (int k = 0; k < kLoadKinds; ++k) {
                int16_t v = 0;
                FldGetInt(kit, kHeaderField0 + k, v);
                if (v < 0 || v > kMaxLoadRows) {
                    if (refused == 0) refused = kHeaderField0 + k;
                    continue;
                }
                LoadCount(lc, k) = v;
            }
            if (refused != 0) field = static_cast<int16_t>(refused);
        } while (refused != 0);

        if (code == kFldEsc) break;
        if ((scan & 0xFF) == scan::kTab) {
            const int kind = TableAfterTab(field, lc);
            if (kind >= 0) kLoadTables[kind](kit, lc, c, model.load_case_names(c));
        }
    }
    kit.WinClose();
}

} // namespace kvx::editor
