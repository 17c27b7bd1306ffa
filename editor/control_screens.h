// The two forms that set the counts every other screen depends on: the control data screen
// (frame name, six structure counts) and the load control screen (load cases,
// combinations, influence-line value); and ClearLoadCase.
#pragma once

#include <string>

#include "kit/kit.h"
#include "model/model_data.h"

namespace kvx::editor {

// Both forms store what was typed before testing it and stay open, with the cursor on the
// first value out of range, until every value is accepted; ESC leaves like RETURN.
void ControlDataScreen(Kit& kit, ModelData& model);
void LoadControlScreen(Kit& kit, ModelData& model);

// The field of the load control screen a value must change on, 0 when all are accepted.
// The influence-line value is 0 or 1. With 0 the load case count is 1 to 50; with 1 (one
// unit-load case per node instead of the load cases) 0 to 50 load cases, no combinations
// and at most 50 nodes, the solver's result columns.
int LoadControlFieldToFix(const ModelData& model);

// The field of the control data screen a value must change on, 0 when all are accepted:
// each count within its range, and in influence-line mode at most 50 nodes (the node
// count's field), as the load control screen asks.
int ControlDataFieldToFix(const ModelData& model);

// A count as its form field shows it, by the rule of every number field (" 12").
std::string CountText(int count);

// Empties name c and every row of the current load case up to the capacity.
void ClearLoadCase(ModelData& model, int c);

} // namespace kvx::editor
