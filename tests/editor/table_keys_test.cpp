// Every table and the combination screens under a long run of arbitrary keys, with every
// count at (or beyond) its array's capacity: no stop, no access beyond the arrays, every
// window closed again, and each table leaves the model only as a page could store it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/combination_tables.h"
#include "editor/load_tables.h"
#include "editor/structure_tables.h"
#include "support/table_driver.h"

namespace kvx {
namespace {

std::string ArbitraryKeys(unsigned seed, int n) {
    static const std::vector<std::string> keys = {
        "1",       "2",      "9",       "0",        "-",      ".",      "E",       "x",
        " ",       "{TAB}",  "{S-TAB}", "{UP}",     "{DOWN}", "{LEFT}", "{RIGHT}", "{RET}",
        "{S-RET}", "{PGUP}", "{PGDN}",  "{S-PGDN}", "{BS}",   "{DEL}",  "{INS}",   "{F1}",
        "{HOME}",  "{S-UP}", "9999999", "1E30",     "1E39"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    std::string script;
    for (int i = 0; i < n; ++i)
        script += keys[pick(random)];
    return script;
}

TEST(TableKeysTest, ArbitraryKeysOnFullTablesNeverStopOrLeaveAWindowOpen) {
    ModelData m;
    m.node_count = kMaxNodes;
    m.material_count = kMaxMaterials;
    m.section_count = kMaxSections;
    m.member_count = 250; // beyond the arrays: the table shows what they hold
    m.elastic_support_count = kMaxElasticSupports;
    m.inclined_node_count = kMaxInclinedNodes;
    m.combination_count = kMaxCombinations;
    LoadCase& lc = m.current_load_case;
    lc.node_load_count = lc.prescribed_displacement_count = lc.member_load_count =
        lc.temperature_load_count = lc.prestress_load_count = 300;
    for (int k = 1; k <= kMaxCombinations; ++k)
        m.combinations(k).term_count = kMaxCombinationTerms;
    const std::string name(25, ' ');
    const std::vector<std::function<void(Kit&)>> screens = {
        [&](Kit& k) { editor::NodeTable(k, m); },
        [&](Kit& k) { editor::MaterialTable(k, m); },
        [&](Kit& k) { editor::SectionTable(k, m); },
        [&](Kit& k) { editor::MemberTable(k, m); },
        [&](Kit& k) { editor::ElasticSupportTable(k, m); },
        [&](Kit& k) { editor::InclinedNodeTable(k, m); },
        [&](Kit& k) { editor::NodeLoadTable(k, lc, 1, name); },
        [&](Kit& k) { editor::PrescribedDisplacementTable(k, lc, 1, name); },
        [&](Kit& k) { editor::MemberLoadTable(k, lc, 1, name); },
        [&](Kit& k) { editor::TemperatureLoadTable(k, lc, 1, name); },
        [&](Kit& k) { editor::PrestressLoadTable(k, lc, 1, name); },
        [&](Kit& k) { editor::CombinationTable(k, m.combinations(50), 50); },
    };
    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE(i);
        test::ScreenDriver d;
        const uint32_t stack_top = d.kit().StackTop();
        d.Run([&] { screens[i](d.kit()); },
              {ArbitraryKeys(static_cast<unsigned>(i), 3000), "{ESC}"});
        EXPECT_EQ(d.kit().StackTop(), stack_top);
    }
    for (int i = 1; i <= kMaxNodes; ++i) {
        const int number = m.nodes(i).number;
        ASSERT_TRUE(number >= -32768 && number <= 32767);
    }
    // The combination list: entries chosen with RETURN, header forms typed into, ESC out
    // of each (a refused count keeps a form open until a count in range is typed).
    test::ScreenDriver d;
    std::string script;
    for (int round = 0; round < 40; ++round)
        script += "{RET}" + ArbitraryKeys(100u + round, 60) + "{DOWN}7{ESC}{ESC}{ESC}{DOWN}";
    d.Run([&] { editor::CombinationList(d.kit(), m); }, {script, "{ESC}{ESC}{ESC}{ESC}"});
    for (int k = 1; k <= kMaxCombinations; ++k) {
        EXPECT_GE(m.combinations(k).term_count, 0);
        EXPECT_LE(m.combinations(k).term_count, kMaxCombinationTerms);
    }
}

} // namespace
} // namespace kvx
