// Load combinations (menu item A): the list of all combinations, the header form of one
// (name and term count) and the paged table of its terms (load case, factor).
#pragma once

#include "kit/kit.h"
#include "model/model_data.h"

namespace kvx::editor {

// The list of model.combination_count combinations; RETURN opens a header form, ESC leaves.
void CombinationList(Kit& kit, ModelData& model);
// The header form of combination c; TAB (with or without SHIFT) opens its term table. A
// term count outside 0 to 50 is refused: the cursor stays on it and the form stays open.
void CombinationHeaderForm(Kit& kit, Combination& combination, int c);
// The term table of combination c (combination = model.combinations(c)).
void CombinationTable(Kit& kit, Combination& combination, int c);

} // namespace kvx::editor
