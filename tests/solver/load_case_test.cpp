// Load-case input: range pairs, node loads (also at inclined nodes), prescribed
// displacements, member, temperature and prestress records, their listing and checks.
#include <gtest/gtest.h>

#include "solver/load_case.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

TEST(RangePairItems, NamesTheItemsOfAPair) {
    const std::vector<std::tuple<int, int, std::vector<int>>> cases = {
        {3, 7, {3, 4, 5, 6, 7}},
        {3, 0, {3}},
        {3, -7, {3, 7}},
        {7, -3, {7, 3}},
        {3, -3, {3}} /* no step: the single item */,
        {7, 3, {}},
        {5, 5, {5}},
        {-2, 1, {-2, -1, 0, 1}},
        {32767, -32768, {32767, 32768}}};
    for (const auto& [a, b, items] : cases) {
        std::vector<int> got;
        for (int u : RangePairItems(a, b))
            got.push_back(u);
        EXPECT_EQ(got, items) << a << "," << b;
    }
}

// Node loads and prescribed displacements read as a load case of a prepared state.
class CaseInput : public test::TempDirTest {
  protected:
    // The case's text: its name line, its load count line of counts, then records.
    void Prepare(int nn, const std::string& records, std::array<int, 5> counts) {
        CopyForm();
        ReadFormFile(s_, "FORM.dat");
        s_.nn = nn;
        s_.nmem = 0;
        for (Table<float>* t : {&s_.x, &s_.y, &s_.z})
            t->Create(1, nn);
        s_.user_number.Create(0, nn);
        s_.internal_number.Create(1, nn);
        for (int k = 1; k <= nn; ++k)
            s_.user_number(k) = s_.internal_number(k) = int16_t(k);
        s_.restraint.Create(1, 6 * nn);
        s_.cum_restrained.Create(1, 6 * nn);
        s_.eq.Create(1, 6, 1, nn);
        s_.inclined.Create(0, 0, 0, 3);
        std::string text = "CASE\n";
        for (int n : counts)
            text += std::to_string(n) + ",";
        text.back() = '\n';
        s_.cdt = std::make_unique<kvx::ValueStream>(text + records, "case");
        s_.rst.Open("case.RST");
        s_.lines_left = 66;
        counts_ = counts;
    }
    // The case read, listed and its tables taken.
    void Read() {
        ReadCase read = ReadLoadCase(s_, *s_.cdt, 1, s_.lines_left);
        ASSERT_EQ(read.fatal_code, 0);
        ASSERT_FALSE(read.error);
        EXPECT_EQ(read.counts, counts_);
        s_.rst.Append(read.lines);
        s_.lines_left = read.lines_left;
        lc_ = std::move(read.tables);
    }
    // The listing after the case's header (a new page and its 9 lines).
    std::vector<std::string> Listing() {
        s_.rst.Close();
        std::vector<std::string> lines = test::CrLfLines(ReadBytes("case.RST"));
        EXPECT_GE(lines.size(), 10u);
        if (lines.size() < 10) return {};
        EXPECT_EQ(lines[0], "\f");
        EXPECT_EQ(lines[4], "    LOAD CASE NAME             : CASE");
        lines.erase(lines.begin(), lines.begin() + 10);
        return lines;
    }
    SolverState s_;
    CaseTables lc_;
    std::array<int, 5> counts_{};
};

TEST_F(CaseInput, NodeLoadRangesAddToTheDofForceVector) {
    Prepare(8,
            "3,7,1,2,0,0,0,0\n"    // nodes 3..7
            "3,0,10,0,0,0,0,0\n"   // node 3 alone
            "3,-8,0,0,100,0,0,0\n" // nodes 3 and 8
            "8,-3,0,0,0,0,0,1000\n",
            {4, 0, 0, 0, 0});
    Read();
    EXPECT_EQ(lc_.dof_force(6 * 2 + 1), 11.0); // node 3 x: 1 + 10
    EXPECT_EQ(lc_.dof_force(6 * 2 + 3), 100.0);
    EXPECT_EQ(lc_.dof_force(6 * 2 + 6), 1000.0);
    for (int n = 4; n <= 7; ++n)
        EXPECT_EQ(lc_.dof_force(6 * n - 4), 2.0) << n;
    EXPECT_EQ(lc_.dof_force(6 * 7 + 2), 0.0); // node 8 y
    EXPECT_EQ(lc_.dof_force(6 * 7 + 3), 100.0);
    EXPECT_EQ(lc_.dof_force(6 * 7 + 6), 1000.0);
    EXPECT_EQ(lc_.dof_force(1), 0.0);
    // Heading block, then the rows in the range, single and pair pictures.
    const auto lines = Listing();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "    NODE LOADS (GLOBAL AXES)");
    EXPECT_EQ(lines[5].substr(0, 13), "       3-   7");
    EXPECT_EQ(lines[6].substr(0, 13), "            3");
    EXPECT_EQ(lines[7].substr(0, 13), "       3,   8");
    EXPECT_EQ(lines[8].substr(0, 13), "       8,   3");
    EXPECT_EQ(s_.lines_left, 66 - 9 - 9); // the header's page, then the table's 9 lines
}

TEST_F(CaseInput, NodeLoadAtAnInclinedNodeTurnsIntoItsOwnAxes) {
    // Node 2 at the origin, its x axis towards node 3 (global Y), y towards node 1 (-X).
    Prepare(3, "2,0,5,10,0,0,0,7\n", {1, 0, 0, 0, 0});
    s_.x(1) = -1;
    s_.y(3) = 1;
    s_.ninclined = 1;
    s_.inclined.Create(0, 1, 0, 3);
    s_.inclined(1, 1) = 2, s_.inclined(1, 2) = 3, s_.inclined(1, 3) = 1;
    Read();
    EXPECT_NEAR(lc_.dof_force(7), 10.0, 1e-12); // along own x = global Y
    EXPECT_NEAR(lc_.dof_force(8), -5.0, 1e-12); // own y = -X
    EXPECT_NEAR(lc_.dof_force(9), 0.0, 1e-12);
    EXPECT_NEAR(lc_.dof_force(12), 7.0, 1e-12); // own z = Z
}

TEST_F(CaseInput, NodeLoadTableBreaksOntoANewPageWithItsHeadings) {
    std::string records;
    for (int i = 0; i < 60; ++i)
        records += "1,0,1,0,0,0,0,0\n";
    Prepare(1, records, {60, 0, 0, 0, 0});
    Read();
    const auto lines = Listing();
    // The header leaves 57 lines on its page, 5 heading lines 52; rows are written while at
    // least 5 lines are left (48 rows).
    ASSERT_EQ(lines[0], "");
    std::size_t ff = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "\f") ff = i;
    ASSERT_EQ(ff, 5u + 48u);
    EXPECT_EQ(lines[ff + 2], "    NODE LOADS (GLOBAL AXES)");
    EXPECT_EQ(lines.size(), ff + 1 + 5 + (60 - 48));
    EXPECT_DOUBLE_EQ(lc_.dof_force(1), 60.0);
}

TEST_F(CaseInput, PrescribedDisplacementsAreListedAndStored) {
    Prepare(2, "2,0,.001,0,0,0,-.5\n", {0, 1, 0, 0, 0});
    Read();
    EXPECT_EQ(lc_.prescribed(2, 2), 0.001f);
    EXPECT_EQ(lc_.prescribed(2, 6), -0.5f);
    const auto lines = Listing();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "    PRESCRIBED DISPLACEMENTS");
    EXPECT_NE(lines[5].find("0.00100000"), std::string::npos) << lines[5];
}

// Whole runs of the cantilever (L = 4, EI = 2050, EA = 2.05E+06) with other load sections.
class CaseRun : public test::SolverRunTest {
  protected:
    void Run(const std::string& counts, const std::string& records) {
        std::string text = test::CantileverCdt();
        text = text.substr(0, text.find("1,0,0,0,0\n")) + counts + "\n" + records;
        WriteCrLf("FRAME.CDT", text);
        r_ = test::RunResult{};
        RunOn("FRAME.CDT");
    }
    float Disp(int node, int k) {
        return test::ResultSlot(ReadBytes("FRAME.DSP"), kDisplacementRecords, node, k, 1);
    }
};

TEST_F(CaseRun, EveryLoadRecordCheckStopsWithItsCode) {
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"1,0,0,0,0", "0,0,1,0,0,0,0,0", 501},  {"1,0,0,0,0", "3,0,1,0,0,0,0,0", 501},
        {"1,0,0,0,0", "1,-3,1,0,0,0,0,0", 501}, {"1,0,0,0,0", "1,3,1,0,0,0,0,0", 501},
        {"0,1,0,0,0", "3,0,0,0,0,0,0", 5011},   {"0,0,1,0,0", "2,0,8,-1,0", 502},
        {"0,0,1,0,0", "1,2,8,-1,0", 502},       {"0,0,0,1,0", "0,0,20", 503},
        {"0,0,0,0,1", "1,-2,0,0,0,0,0,0", 504},
    };
    for (const auto& [counts, record, code] : cases) {
        SCOPED_TRACE(record);
        Run(counts, record + "\n");
        EXPECT_EQ(r_.status, kRunFailed);
        EXPECT_EQ(r_.io.fatal_codes, std::vector<int>{code});
        ASSERT_FALSE(r_.lines.empty());
        EXPECT_EQ(r_.lines.back(), "** エラ－ " + FormatPicture("####", {double(code)}) + " **");
        EXPECT_FALSE(state_->rst.IsOpen());
    }
}

TEST_F(CaseRun, MemberTemperatureAndPrestressLoadsReachTheSolution) {
    // Uniform load wy = -2 (type 8, member axes): tip deflection w L^4 / (8 EI).
    Run("0,0,1,0,0", "1,0,8,-2,0\n");
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_NEAR(Disp(2, 2), -2.0 * 256 / (8 * 2050.0), 1e-6);
    // Member load table: heading block of 9 lines, then the row.
    bool row = false;
    for (const auto& l : r_.lines)
        if (l.rfind("            1       8", 0) == 0 && l.find("-2.000") != std::string::npos)
            row = true;
    EXPECT_TRUE(row);
    // Temperature rise 20 on the free cantilever: elongation alpha T L, no forces.
    Run("0,0,0,1,0", "1,0,20\n");
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_NEAR(Disp(2, 1), 1.2e-5 * 20 * 4, 1e-9);
    EXPECT_NEAR(test::ResultSlot(ReadBytes("FRAME.FRC"), kMemberForceRecords, 1, 1, 1), 0.0, 1e-6);
    bool temp = false;
    for (const auto& l : r_.lines)
        temp |= l == "          1          20.000";
    EXPECT_TRUE(temp);
    // Prestress on the cantilever: listed with its own headings.
    Run("0,0,0,0,1", "1,0,10,10,0,0,0,0\n");
    ASSERT_EQ(r_.status, kRunDone);
    bool pre = false;
    for (const auto& l : r_.lines)
        pre |= l == "    プレストレス荷重";
    EXPECT_TRUE(pre);
}

TEST_F(CaseRun, LoadCountsOfZeroPrintTheHeaderAndNoTables) {
    Run("0,0,0,0,0", "");
    ASSERT_EQ(r_.status, kRunDone);
    // The case page: 9 header lines and nothing else.
    const auto& page = r_.pages.at(6);
    EXPECT_EQ(page.size(), 9u);
    EXPECT_EQ(page[8], "    PRESTRESS LOADS            :     0");
}

} // namespace
} // namespace kvx::solver
