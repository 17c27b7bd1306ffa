// End to end on the headless front end: a small portal frame typed key by key into every
// table (the counts and the case name as the control, load control and header forms leave
// them) and written by the model file writer is the model file of the fixture, byte for
// byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/temp_dir.h"
#include "editor/combination_tables.h"
#include "editor/load_tables.h"
#include "editor/structure_tables.h"
#include "model/model_file.h"
#include "support/table_driver.h"

namespace kvx {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(TypedModelTest, APortalFrameTypedIntoTheTablesIsTheFixtureFile) {
    test::ScreenDriver d;
    ModelData m;
    m.frame_name = "PORTAL" + std::string(24, ' ');
    m.node_count = 3;
    m.material_count = 1;
    m.section_count = 1;
    m.member_count = 2;
    m.elastic_support_count = 1;
    m.inclined_node_count = 1;
    m.load_case_count = 1;
    m.combination_count = 1;
    m.load_case_names(1) = "DEAD" + std::string(21, ' ');
    LoadCase& lc = m.current_load_case;
    lc.node_load_count = 1;
    lc.member_load_count = 1;
    lc.temperature_load_count = 1;

    Kit& kit = d.kit();
    auto type = [&](const std::function<void()>& table, const std::string& keys) {
        d.Run(table, {keys});
    };
    // Item numbers come by themselves: every row starts with a TAB past them.
    type([&] { editor::NodeTable(kit, m); }, "{TAB}{TAB}{TAB}{TAB}111111{TAB}{TAB}"
                                             "{TAB}{TAB}3{TAB}{TAB}{TAB}{TAB}"
                                             "{TAB}4{TAB}3{TAB}{TAB}101{ESC}");
    type([&] { editor::MaterialTable(kit, m); }, "{TAB}20500000{TAB}7900000{TAB}0.000012{ESC}");
    type([&] { editor::SectionTable(kit, m); },
         "{TAB}.0625{TAB}.0521{TAB}.0521{TAB}.0007{TAB}.0003{TAB}.0003{ESC}");
    type([&] { editor::MemberTable(kit, m); }, "{TAB}1{TAB}2{TAB}1{TAB}1{TAB}{TAB}{TAB}"
                                               "{TAB}2{TAB}3{TAB}1{TAB}1{TAB}90{TAB}11{ESC}");
    type([&] { editor::ElasticSupportTable(kit, m); }, "3{TAB}{TAB}1000{ESC}");
    type([&] { editor::InclinedNodeTable(kit, m); }, "3{TAB}2{TAB}1{ESC}");
    const std::string& name = m.load_case_names(1);
    type([&] { editor::NodeLoadTable(kit, lc, 1, name); }, "2{TAB}{TAB}10{ESC}");
    type([&] { editor::MemberLoadTable(kit, lc, 1, name); }, "2{TAB}{TAB}8{TAB}-5{ESC}");
    type([&] { editor::TemperatureLoadTable(kit, lc, 1, name); }, "1{TAB}2{TAB}20{ESC}");
    // The combination: its name and term count in the header form, TAB to its terms.
    type([&] { editor::CombinationList(kit, m); },
         "{RET}" + test::U8(u8"地震") + "{RET}1{TAB}1{TAB}1.5{ESC}{ESC}{ESC}");

    test::TempDir dir;
    WholeModel whole{m, {m.current_load_case}};
    SaveWholeModel(dir.File("PORTAL.KMD"), whole);
    EXPECT_EQ(ReadBytes(dir.File("PORTAL.KMD")),
              ReadBytes(std::string(KVX_TEST_DIR) + "/editor/fixtures/portal_typed.kmd"));
}

} // namespace
} // namespace kvx
