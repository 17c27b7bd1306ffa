// A model at every capacity of the solver (200 nodes, 10 materials, 100 sections, 200
// members, 50 elastic supports, 20 inclined nodes, 50 load cases, 50 combinations): it is
// solved, and its long tables break their pages where their rows no longer fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

// Nodes 1..200 zigzag along X (node k at (k, k mod 2, 0)), node 1 fixed; members 1..199
// join node k to k + 1, member 200 doubles member 199. Springs at nodes 2..51, inclined
// nodes 101..120. Load case 1 holds 39 node loads, a member load and 60 prestress loads;
// cases 2..50 a tip load each. Combinations 1..5 have two terms, 6 has five, the rest one.
std::string FullModelCdt() {
    std::string t = "FULL MODEL                    \n200,10,100,200,50,20\n";
    for (int k = 1; k <= 200; ++k)
        t += std::to_string(k) + "," + std::to_string(k) + "," + std::to_string(k % 2) + ",0," +
             (k == 1 ? "111111" : "0") + ",0\n";
    for (int k = 1; k <= 10; ++k)
        t += std::to_string(k) + ",2.05E+08,7.9E+07,1.2E-05\n";
    for (int k = 1; k <= 100; ++k)
        t += std::to_string(k) + ",.01,0,0,2E-05,1E-05,1E-05\n";
    for (int m = 1; m <= 200; ++m) {
        const int i = m < 200 ? m : 199;
        t += std::to_string(m) + "," + std::to_string(i) + "," + std::to_string(i + 1) + "," +
             std::to_string((m - 1) % 10 + 1) + "," + std::to_string((m - 1) % 100 + 1) + ",0,0\n";
    }
    for (int n = 2; n <= 51; ++n)
        t += std::to_string(n) + ",0,1000,0,0,0,0\n";
    for (int n = 101; n <= 120; ++n)
        t += std::to_string(n) + "," + std::to_string(n + 1) + "," + std::to_string(n + 2) + "\n";
    t += "50,50,0\n";
    t += "MANY LOADS               \n39,0,1,0,60\n";
    for (int n = 150; n < 189; ++n)
        t += std::to_string(n) + ",0,0,-1,0,0,0,0\n";
    t += "1,0,8,-1,0\n";
    for (int m = 1; m <= 60; ++m)
        t += std::to_string(m) + ",0,1,1,0,0,0,0\n";
    for (int c = 2; c <= 50; ++c)
        t += "TIP LOAD " + std::to_string(c) + "\n1,0,0,0,0\n200,0,0," + std::to_string(-c) +
             ",0,0,0,0\n";
    for (int k = 1; k <= 50; ++k) {
        const int terms = k <= 5 ? 2 : (k == 6 ? 5 : 1);
        t += "COMB " + std::to_string(k) + "\n" + std::to_string(terms) + "\n";
        for (int j = 1; j <= terms; ++j)
            t += std::to_string((k + j - 2) % 50 + 1) + ",1.5\n";
    }
    return t;
}

class FullModel : public test::SolverRunTest {
  protected:
    void SetUp() override {
        test::SolverRunTest::SetUp();
        WriteCrLf("FULL.CDT", FullModelCdt());
        RunOn("FULL.CDT");
    }
    // Lines of the pages whose line 1 is title (and line 3 heading, when given), in order,
    // without an empty line that ends a page (it belongs to the row that did not fit).
    std::vector<std::size_t> PageSizes(const std::string& title, const std::string& heading = "") {
        std::vector<std::size_t> sizes;
        for (const auto& page : r_.pages)
            if (page.size() > 3 && page[1] == title &&
                (heading.empty() || page[3].starts_with(heading)))
                sizes.push_back(page.size() - (page.back().empty() ? 1 : 0));
        return sizes;
    }
};

TEST_F(FullModel, CountsAtTheirLimitsAreSolved) {
    ASSERT_EQ(r_.status, kRunDone) << (r_.io.error_stops.empty() ? "" : r_.io.error_stops[0]);
    EXPECT_TRUE(r_.io.fatal_codes.empty());
    EXPECT_EQ(r_.pages.at(0).at(3), "    NUMBER OF NODES            :   200");
    EXPECT_EQ(fs::file_size("FULL.DSP"), 200u * 1200);
    EXPECT_EQ(fs::file_size("FULL.FRC"), 200u * 2400);
    EXPECT_EQ(fs::file_size("FULL.RAC"), 51u * 1202); // the fixed node and the 50 springs
    // Every combination is listed, the last one too.
    std::set<std::string> combinations;
    for (const auto& l : r_.lines)
        if (l.starts_with("    組合せ荷重番号")) combinations.insert(l);
    EXPECT_EQ(combinations.size(), 50u);
    EXPECT_EQ(r_.lines.back(), "\f");
}

// A table's row goes on a new page, its headings repeated, when fewer lines than its
// threshold are left of the 66 of a page: every page of a table but its last is as full
// as that rule lets it be.
TEST_F(FullModel, EveryTableBreaksItsPageWhereItsRowsNoLongerFit) {
    ASSERT_EQ(r_.status, kRunDone);
    for (std::size_t p = 0; p < r_.pages.size(); ++p)
        ASSERT_LE(r_.pages[p].size(), 66u) << "page " << p + 1;
    // Load case 1: header (9 lines), the node load table (5 + 39 rows) leaves 13 lines:
    // fewer than the 14 a member load table needs, so it starts a new page.
    const auto case1 = std::find_if(r_.pages.begin(), r_.pages.end(), [](const auto& page) {
        return page.size() > 3 && page[3].find("MANY LOADS") != std::string::npos;
    });
    ASSERT_NE(case1, r_.pages.end());
    EXPECT_EQ(case1->size(), 9u + 5 + 39);
    ASSERT_GT(case1[1].size(), 2u);
    EXPECT_EQ(case1[1][1], "    MEMBER LOADS");
    // Its prestress heading takes 9 lines off for its 5: after the member load table
    // (9 + 1) it leaves 47 lines, 43 rows before fewer than 5 are left; the other 17 rows
    // follow the repeated heading.
    EXPECT_EQ(case1[1].size(), 9u + 1 + 5 + 43);
    EXPECT_EQ(case1[1][11], "    プレストレス荷重");
    EXPECT_EQ(case1[2].size(), 5u + 17);
    EXPECT_EQ(case1[2][1], "    プレストレス荷重");
    // Displacements: 8 heading lines, rows while 9 or more are left: 50 of the 200 nodes
    // a page, four pages for each case and each combination.
    const std::vector<std::size_t> displacements =
        PageSizes("    DISPLACEMENTS (GLOBAL AXES, OWN AXES AT INCLINED NODES)");
    EXPECT_EQ(displacements, std::vector<std::size_t>(4 * (50 + 50), 58));
    // The member forces of the cases: pairs of rows while 7 or more lines are left, an
    // empty line before each member; of the combinations: while 5 or more are left.
    // Reactions: rows while 6 or more are left, an empty line before each node. A page but
    // the last holds, besides an empty line that may end it, 66 - L lines, L the lines left
    // after its last row: threshold - 2 or - 1 after a pair, threshold - 1 after a row, or
    // up to threshold when the empty line ends the page.
    struct Table {
        std::string title, heading;
        std::set<std::size_t> full_sizes;
    };
    const Table tables[] = {
        {"    MEMBER END FORCES (MEMBER AXES)", "   MEMBER  CASE", {59, 60, 61}},
        {"    MEMBER END FORCES (MEMBER AXES)", "   MEMBER  COMB", {61, 62, 63}},
        {"    REACTIONS", "     NODE  CASE", {60, 61}},
        {"    REACTIONS", "     NODE  COMB", {60, 61}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.heading);
        const std::vector<std::size_t> sizes = PageSizes(t.title, t.heading);
        ASSERT_GT(sizes.size(), 2u);
        for (std::size_t p = 0; p + 1 < sizes.size(); ++p)
            EXPECT_TRUE(t.full_sizes.count(sizes[p])) << "page " << p + 1 << ": " << sizes[p];
    }
    // Combination definitions: a new page when fewer than 8 lines are left. The title (2)
    // and definitions 1..5 (7 + 2 lines each) and 6 (7 + 5) leave 7 lines on the first page.
    const std::vector<std::size_t> definitions = PageSizes("    LOAD COMBINATIONS");
    ASSERT_FALSE(definitions.empty());
    EXPECT_EQ(definitions[0], 2u + 5 * 9 + 12);
}

} // namespace
} // namespace kvx::solver
