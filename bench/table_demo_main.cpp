// A driver of one editor table on a model file, for trying the tables in a terminal and for
// the terminal tests: table_demo FILE ITEM opens table ITEM of the model in FILE and, once
// ESC has closed it, writes the model back to FILE. ITEM: 2 to 7 the structure tables,
// A the combinations, N P M T S the node load, prescribed displacement, member load,
// temperature load and prestress load tables of load case 1.
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "editor/combination_tables.h"
#include "editor/load_tables.h"
#include "editor/structure_tables.h"
#include "model/model_file.h"
#include "platform/program.h"

namespace {

using namespace kvx;
using Screen = std::function<void(Kit&, ModelData&)>;
using LoadTable = std::function<void(Kit&, LoadCase&, int, const std::string&)>;

Screen OfCaseOne(LoadTable t) {
    return [t](Kit& kit, ModelData& m) { t(kit, m.current_load_case, 1, m.load_case_names(1)); };
}

const std::map<std::string, Screen>& Tables() {
    static const std::map<std::string, Screen> tables = {
        {"2", editor::NodeTable},
        {"3", editor::MaterialTable},
        {"4", editor::SectionTable},
        {"5", editor::MemberTable},
        {"6", editor::ElasticSupportTable},
        {"7", editor::InclinedNodeTable},
        {"A", editor::CombinationList},
        {"N", OfCaseOne(editor::NodeLoadTable)},
        {"P", OfCaseOne(editor::PrescribedDisplacementTable)},
        {"M", OfCaseOne(editor::MemberLoadTable)},
        {"T", OfCaseOne(editor::TemperatureLoadTable)},
        {"S", OfCaseOne(editor::PrestressLoadTable)},
    };
    return tables;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !Tables().count(argv[2])) {
        std::fprintf(stderr, "usage: table_demo FILE 2|3|4|5|6|7|A|N|P|M|T|S\n");
        return 2;
    }
    const std::string path = argv[1];
    const Screen& table = Tables().at(argv[2]);
    return RunProgram([&](Machine& machine) {
        WholeModel model;
        LoadWholeModel(path, model);
        const bool has_case = !model.load_cases.empty();
        if (has_case) model.data.current_load_case = model.load_cases.front();
        Kit kit(machine);
        kit.WinInit(1, 48);
        table(kit, model.data);
        if (has_case) model.load_cases.front() = model.data.current_load_case;
        SaveWholeModel(path, model);
    });
}
