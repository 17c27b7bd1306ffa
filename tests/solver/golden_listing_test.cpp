// A small complete model through the reordering program and the solver: every record kind
// (restraints, a dependent node, an inclined node, a spring, hinges, a roll angle and a
// reference node), every load kind, a combination with terms and one without. The listing
// is compared line for line with the reviewed listing kept beside the model, and each of
// its tables is looked for in the order the listing writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "solver/listing.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(KVX_TEST_DIR) / "solver/fixtures/golden";

std::string FileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class GoldenListing : public test::TempDirTest {};

TEST_F(GoldenListing, CompleteModelGivesTheReviewedListing) {
    CopyForm();
    fs::copy_file(kGolden / "GOLDEN.CDT", "GOLDEN.CDT");
    fs::copy_file(kGolden / "GOLDEN.RNM", "GOLDEN.RNM");
    SolverState s;
    test::RunResult r;
    test::RunSolver(s, r, "GOLDEN.CDT");
    ASSERT_EQ(r.status, kRunDone);

    const std::vector<std::string> expected =
        test::CrLfLines(FileBytes(kGolden / "GOLDEN.RST.expected"));
    ASSERT_EQ(r.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.lines[i], expected[i]) << "line " << i + 1;

    for (const auto& page : r.pages)
        EXPECT_LE(page.size(), 66u);
    // The tables in listing order: structure, load header, each case's loads, the results of
    // the cases, the combination section and the results of the combinations.
    const std::vector<std::string> order = {
        FormString(s, 2, 1),    FormString(s, 3, 5),  FormString(s, 4, 1),  FormString(s, 3, 1),
        FormString(s, 5, 1),    FormString(s, 5, 4),  FormString(s, 6, 1),  FormString(s, 7, 1),
        FormString(s, 8, 1),    FormString(s, 9, 1),  FormString(s, 8, 6),  "    温度荷重デ－タ",
        "    プレストレス荷重", FormString(s, 11, 1), FormString(s, 12, 1), FormString(s, 13, 1),
        FormString(s, 10, 1),   FormString(s, 11, 1), FormString(s, 12, 1), FormString(s, 13, 1)};
    std::size_t at = 0;
    for (const std::string& heading : order) {
        std::size_t i = at;
        while (i < r.lines.size() && r.lines[i].find(heading) == std::string::npos)
            ++i;
        ASSERT_LT(i, r.lines.size()) << "missing or out of order: " << heading;
        at = i + 1;
    }
    // Combinations end the listing with two form feed lines.
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[r.lines.size() - 1], "\f");
    EXPECT_EQ(r.lines[r.lines.size() - 2], "\f");
}

} // namespace
} // namespace kvx::solver
