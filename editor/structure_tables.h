// The six structure tables (menu items 2 to 7): nodes, materials, sections, members,
// elastic supports and inclined nodes, each a paged table over the model's arrays.
#pragma once

#include "kit/kit.h"
#include "model/model_data.h"

namespace kvx::editor {

void NodeTable(Kit& kit, ModelData& model);
void MaterialTable(Kit& kit, ModelData& model);
void SectionTable(Kit& kit, ModelData& model);
void MemberTable(Kit& kit, ModelData& model);
// Returns at once, without a window, while the elastic support count is below 1.
void ElasticSupportTable(Kit& kit, ModelData& model);
void InclinedNodeTable(Kit& kit, ModelData& model);

} // namespace kvx::editor
