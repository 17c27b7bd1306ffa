// The load-case selector (menu item 9) and the load-case header form: a case is taken from
// its work file into the current load case, edited, and written back.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "kit/kit.h"

namespace kvx::editor {

// The selector lists cases 1 to the load case count in three columns of 17 and returns on
// ESC. A case whose work file cannot be read is not opened; one whose work file cannot be
// written stays in memory (EditorState::unsaved_case) until it can be written.
void LoadCaseSelector(Kit& kit, EditorState& state);

// Name and five counts of case c in the current load case; TAB on a count above 0 opens
// that count's table, SHIFT+TAB the one two fields above. A count above its table's
// capacity keeps the cursor on its field.
void LoadCaseHeaderForm(Kit& kit, EditorState& state, int c);

// The five count fields of the header form, from field 2.
inline constexpr int kLoadKinds = 5;
int& LoadCount(LoadCase& lc, int kind); // kind 0..4

// The tables TAB opens (kind 0..4: node loads, prescribed displacements, member loads,
// temperature loads, prestress loads).
using LoadTableRoutine = void (*)(Kit& kit, LoadCase& load_case, int case_number,
                                  const std::string& case_name);
extern const LoadTableRoutine kLoadTables[kLoadKinds];

// The table a TAB or SHIFT+TAB that moved the cursor to field opens: the count field before
// field (fields 2..6 are the counts of kinds 0..4) when that count is above 0; else -1.
int TableAfterTab(int field, LoadCase& lc);

// Takes case c from its work file into the model, or, without a work file, empties it.
// A file that does not read leaves the model as it was and ends in the error stop.
void OpenLoadCase(EditorState& state, int c);

} // namespace kvx::editor
