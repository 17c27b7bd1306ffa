#include "editor/combination_tables.h"

#include <algorithm>
#include <cmath>

#include "editor/control_screens.h"
#include "editor/dialogs.h"
#include "editor/editor_state.h"
#include "editor/paged_table.h"
#include "kit/colours.h"
#include "kit/form.h"
#include "kit/helpers_screen.h"
#include "model/format_field.h"
#include "model/number_text.h"
#include "platform/key_script.h"

namespace kvx::editor {
namespace {

constexpr int kEntriesPerColumn = 17;
constexpr int kEntryColumnStep = 24;
constexpr int kEntryWidth = 23;
constexpr int kHeaderWidth = 50;
constexpr int kHeaderHeight = 12;
constexpr int kNameField = 1;
constexpr int kTermCountField = 2;

void OpenFramedPopup(Kit& kit, int width, int height) {
    PopupAtCursor(kit, width, height, kTableFlags, colour::kPopupFrame);
}

// The entries of the list: number and name of every combination in columns of 17.
void BuildEntries(Kit& kit, ModelData& m, int count) {
    // Fields are numbered in the order of definition, so field k is combination k. Entry 18 opens
    // the second column: (18 - 1) / 17 = 1 gives column 27, and 17 % 17 = 0 gives row 3.
    FldClear(kit);
    for (int k = 1; k <= count; ++k)
        FldDefine(kit, kEntryColumnStep * ((k - 1) / kEntriesPerColumn) + 3,
                  (k - 1) % kEntriesPerColumn + 3, kEntryWidth);
    for (int k = 1; k <= count; ++k) {
        const float number = static_cast<float>(k);
        FldSet(kit, k, FormatField(number, "####") + " : " + m.combinations(k).name);
    }
}

void DefineHeaderFields(Kit& kit, const Combination& combination) {
    FldClear(kit);
    FldDefine(kit, 22, 4, kCombinationNameLength);
    FldDefine(kit, 22, 6, 5);
    FldSet(kit, kNameField, combination.name);
    FldSet(kit, kTermCountField, CountText(combination.term_count));
}

} // namespace

void CombinationList(Kit& kit, ModelData& m) {
    OpenFramedPopup(kit, 80, kTableHeight);
    PrintAt(kit, 1, 0, MenuCaption(10));
    kit.WinColor(colour::kGreen);
    PrintAt(kit, 1, 2, "組合せケ－ス番号 (MAX) =" + IntegerWithBlank(m.combination_count));
    kit.WinColor(colour::kWhite);
    PrintAt(kit, 62, 22, "   QUIT : [ESC]");
    // The load control screen keeps the count within the tables; never list beyond them.
    const int count = std::clamp(m.combination_count, 0, kMaxCombinations);
    int16_t entry = 1;
    for (;;) {
        BuildEntries(kit, m, count);
        int16_t code = 0, key = 0, scan = 0;
        do {
            FldEdit(kit, kFldMenu, entry, code, key, scan);
        } while (code != kFldReturn && code != kFldEsc);
        if (code == kFldEsc) break;
        const int c = entry;
        CombinationHeaderForm(kit, m.combinations(c), c);
        entry = static_cast<int16_t>(c);
    }
    kit.WinClose();
}

void CombinationHeaderForm(Kit& kit, Combination& combination, int c) {
    OpenFramedPopup(kit, kHeaderWidth, kHeaderHeight);
    kit.WinColor(colour::kYellow);
    PrintAt(kit, 0, 0, MenuCaption(1));
    PrintAt(kit, 0, 2, "荷重ケ－ス番号 =" + IntegerWithBlank(c));
    kit.WinColor(colour::kWhite);
    PrintAt(kit, 0, 4, "１．組合せケ－ス名称      :");
    PrintAt(kit, 0, 6, "２．組合せる荷重数        :");
    PrintAt(kit, 0, 10, "   DATA: [TAB]    QUIT : [ESC]");
    for (;;) {
        DefineHeaderFields(kit, combination);
        int16_t field = 1, code = 0, key = 0, scan = 0;
        bool tab = false;
        for (;;) {
            FldEdit(kit, kFldEditMode, field, code, key, scan);
            tab = (scan & 0xFF) == scan::kTab;
            if (code != kFldReturn && code != kFldEsc && !tab) continue;
            std::string text;
            FldGet(kit, kNameField, text);
            combination.name = text;
            FldGet(kit, kTermCountField, text);
            const double count = std::nearbyint(ReadFieldNumber(text));
            // A count beyond the term arrays is refused where it is typed.
            if (count >= 0 && count <= kMaxCombinationTerms) {
                combination.term_count = static_cast<int>(count);
                break;
            }
            field = kTermCountField;
        }
        if (tab) {
            CombinationTable(kit, combination, c);
        } else if (code == kFldEsc) {
            kit.WinClose();
            return;
        }
    }
}

void CombinationTable(Kit& kit, Combination& combination, int c) {
    auto& terms = combination.terms;
    TableDescription t;
    t.title = "Ｎｏ．８－１  荷重組合せデ－タ Combnation Case No. :" + IntegerWithBlank(c) + " / " +
              combination.name;
    t.headings = {{0, 1, "        入力番号    荷重ケ－ス番号    倍率係数"}};
    // Lowering the count in the header form leaves the later terms in the array, so they show
    // again when it is raised.
    t.row_count = combination.term_count;
    t.capacity = kMaxCombinationTerms;
    t.row_number_col = 11;
    t.row_number_picture = "####";
    t.columns = {
        IntColumn(24, 6, "####", [&terms](int i) -> int& { return terms(i).load_case; }),
        RealColumn(35, 11, "######.###", [&terms](int i) -> float& { return terms(i).factor; }),
    };
    PagedTable(kit, t);
}

} // namespace kvx::editor
