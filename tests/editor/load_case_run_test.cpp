// Load cases through the whole editor: a model file with every load kind read at start, a
// member load of case 2 changed in its table, the file rewritten; TAB and SHIFT+TAB in the
// header form open the tables they name.
#include <gtest/gtest.h>

#include <sstream>

#include "editor/support/editor_run.h"
#include "model/model_file.h"
#include "model/text_file.h"

namespace kvx::editor {
namespace {

using test::EditorRunner;
using test::Fixture;
using test::U8;

const std::string kLoads = "editor/fixtures/loads.kmd";

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

struct LoadsRun : EditorRunner {
    std::string data;
    LoadsRun() {
        data = DataDir();
        WriteDrive(data);
        kvx::test::WriteBytes(data + "/loads.kmd", Fixture(kLoads));
    }
};

TEST(LoadCaseRun, AMemberLoadOfCase2ChangedIsTheOnlyChangeOfTheRewrittenFile) {
    LoadsRun r;
    // File input, the menu's item 9, case 2, down to the member load count and TAB: the
    // member load table; WP of row 1 becomes -7.5.
    ASSERT_EQ(r.Run({"{RET}", "{RET}", "9", "{DOWN}{RET}", "{DOWN}{DOWN}{DOWN}{TAB}",
                     "{TAB}{TAB}{TAB}-7.5{ESC}", "{ESC}", "{ESC}", "q", "{RIGHT}{RET}"}),
              0)
        << r.end_message;
    EXPECT_TRUE(r.screens.at(5).find("WIND") != std::string::npos) << r.screens.at(5);
    const auto before = Lines(Fixture(kLoads));
    const auto after = Lines(ReadWholeFile(r.data + "/loads.kmd"));
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        ++changed;
        EXPECT_EQ(before[i], "1,4,8,-2.5,0\r");
        EXPECT_EQ(after[i], "1,4,8,-7.5,0\r");
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(test::Names(r.data), "loads.kmd ");
}

TEST(LoadCaseRun, TabOpensATableOnlyForACountAboveZero) {
    const struct {
        const char* move; // from the case name field
        const char8_t* title;
    } kCases[] = {
        {"{DOWN}{TAB}", u8"節点荷重"},               // node loads (1)
        {"{DOWN}{DOWN}{DOWN}{S-TAB}", u8"節点荷重"}, // SHIFT+TAB on the member load count
        {"{DOWN}{DOWN}{DOWN}{TAB}", u8"部材荷重"},   // member loads (2)
        {"{DOWN}{DOWN}{TAB}", nullptr},              // prescribed displacements: 0
        {"{TAB}", nullptr},                          // TAB on the name
    };
    for (const auto& c : kCases) {
        LoadsRun r;
        ASSERT_EQ(r.Run({"{RET}", "{RET}", "9", "{DOWN}{RET}", c.move, "{ESC}", "{ESC}", "{ESC}",
                         "q", "{RIGHT}{RET}"}),
                  0)
            << c.move << r.end_message;
        const std::string& shown = r.screens.at(5);
        if (c.title) {
            EXPECT_NE(shown.find(U8(c.title)), std::string::npos) << c.move << "\n" << shown;
            EXPECT_NE(shown.find("Loading Case No. : 2 / WIND"), std::string::npos) << shown;
        } else {
            // Still the header form: the ESC that follows closes it, not a table.
            EXPECT_NE(shown.find(U8(u8"荷重ケ－ス番号 = 2")), std::string::npos) << c.move;
            EXPECT_EQ(shown.find("Loading Case"), std::string::npos) << c.move;
        }
        EXPECT_EQ(ReadWholeFile(r.data + "/loads.kmd"), Fixture(kLoads)) << c.move;
    }
}

} // namespace
} // namespace kvx::editor
