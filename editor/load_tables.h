// The five load tables of the current load case, opened from the load-case header form.
// case_number and case_name (the stored name of that case) only make up the title.
#pragma once

#include <string>

#include "kit/kit.h"
#include "model/model_data.h"

namespace kvx::editor {

void NodeLoadTable(Kit& kit, LoadCase& load_case, int case_number, const std::string& case_name);
// Its title is the node table's caption; the case is not shown.
void PrescribedDisplacementTable(Kit& kit, LoadCase& load_case, int case_number,
                                 const std::string& case_name);
void MemberLoadTable(Kit& kit, LoadCase& load_case, int case_number, const std::string& case_name);
void TemperatureLoadTable(Kit& kit, LoadCase& load_case, int case_number,
                          const std::string& case_name);
void PrestressLoadTable(Kit& kit, LoadCase& load_case, int case_number,
                        const std::string& case_name);

} // namespace kvx::editor
