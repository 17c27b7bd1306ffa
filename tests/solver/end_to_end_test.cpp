// Whole headless runs compared with closed-form beam theory: a cantilever and a portal
// frame, read back from the result record files and the listing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

class EndToEnd : public test::SolverRunTest {
  protected:
    void Run(const std::string& text, long free_memory = 0) {
        WriteCrLf("FRAME.CDT", text);
        RunOn("FRAME.CDT", free_memory);
        ASSERT_TRUE(r_.io.error_stops.empty()) << r_.io.error_stops[0];
    }
    float Disp(int node, int k, int c) {
        return test::ResultSlot(ReadBytes("FRAME.DSP"), kDisplacementRecords, node, k, c);
    }
    float Force(int member, int k, int c) {
        return test::ResultSlot(ReadBytes("FRAME.FRC"), kMemberForceRecords, member, k, c);
    }
    float React(int record, int k, int c) {
        return test::ResultSlot(ReadBytes("FRAME.RAC"), kReactionRecords, record, k, c);
    }
};

// Cantilever of length L = 4 along X, fixed at node 1; E = 2.05E+08, A = 0.01,
// Iy = Iz = 1E-05, no shear deformation. Case 1: PY = -10 at the tip. Case 2: PX = 100.
// Combination: 1.5 x case 1 - 1.0 x case 2.
std::string Cantilever() {
    return "CANTILEVER                    \n"
           "2,1,1,1,0,0\n"
           "1,0,0,0,111111,0\n"
           "2,4,0,0,0,0\n"
           "1,2.05E+08,7.9E+07,1.2E-05\n"
           "1,.01,0,0,2E-05,1E-05,1E-05\n"
           "1,1,2,1,1,0,0\n"
           "2,1,0\n"
           "TIP LOAD                 \n"
           "1,0,0,0,0\n"
           "2,0,0,-10,0,0,0,0\n"
           "AXIAL                    \n"
           "1,0,0,0,0\n"
           "2,0,100,0,0,0,0,0\n"
           "COMBINED                 \n"
           "2\n"
           "1,1.5\n"
           "2,-1\n";
}

TEST_F(EndToEnd, CantileverMatchesBeamTheory) {
    Run(Cantilever());
    ASSERT_EQ(r_.status, kRunDone);
    const double EI = 2.05e8 * 1e-5, EA = 2.05e8 * 0.01, L = 4.0;
    // Tip: v = P L^3 / (3 EI), rz = P L^2 / (2 EI); u = N L / (EA).
    EXPECT_NEAR(Disp(2, 2, 1), -10 * L * L * L / (3 * EI), 1e-6);
    EXPECT_NEAR(Disp(2, 6, 1), -10 * L * L / (2 * EI), 1e-6);
    EXPECT_NEAR(Disp(2, 1, 2), 100 * L / EA, 1e-9);
    EXPECT_EQ(Disp(1, 2, 1), 0.0f);
    // Section forces at end i: shear 10 and moment -40 (case 1), tension 100 (case 2).
    EXPECT_NEAR(Force(1, 2, 1), 10.0, 1e-4);
    EXPECT_NEAR(Force(1, 6, 1), -40.0, 1e-4);
    EXPECT_NEAR(Force(1, 12, 1), 0.0, 1e-4);
    EXPECT_NEAR(Force(1, 1, 2), 100.0, 1e-4);
    EXPECT_NEAR(Force(1, 7, 2), 100.0, 1e-4);
    // Reactions at node 1: y = 10, rz = 40; x = -100 in case 2.
    const std::string rac = ReadBytes("FRAME.RAC");
    ASSERT_EQ(rac.size(), 1202u);
    EXPECT_EQ(rac[0], 1);
    EXPECT_NEAR(React(1, 2, 1), 10.0, 1e-4);
    EXPECT_NEAR(React(1, 6, 1), 40.0, 1e-4);
    EXPECT_NEAR(React(1, 1, 2), -100.0, 1e-4);
    // The listing: case tables, then the combination section ending in two form feeds.
    ASSERT_GE(r_.lines.size(), 2u);
    EXPECT_EQ(r_.lines[r_.lines.size() - 1], "\f");
    EXPECT_EQ(r_.lines[r_.lines.size() - 2], "\f");
    bool comb_disp = false, comb_react = false;
    for (const auto& l : r_.lines) {
        // Node 2 of the combination: dy = 1.5 x (-0.10406504).
        if (l.rfind("        2  ", 0) == 0 && l.find("-0.15609756") != std::string::npos)
            comb_disp = true;
        if (l.rfind("        1     1", 0) == 0 && l.find("100.000") != std::string::npos &&
            l.find("15.000") != std::string::npos && l.find("60.000") != std::string::npos)
            comb_react = true;
    }
    EXPECT_TRUE(comb_disp) << r_.listing;
    EXPECT_TRUE(comb_react);
    bool definition = false;
    for (std::size_t i = 0; i + 1 < r_.lines.size(); ++i)
        if (r_.lines[i] == "           2         -1.000") definition = true;
    EXPECT_TRUE(definition);
    // The combination's displacement page names it with the definition's labels.
    bool page = false;
    for (const auto& pg : r_.pages)
        page |= pg.size() > 4 && pg[1].rfind("    DISPLACEMENTS", 0) == 0 &&
                pg[3] == "    組合せ荷重番号    1" &&
                pg[4] == "    組合せ荷重名称　　　　　　:COMBINED                 ";
    EXPECT_TRUE(page);
}

// Portal frame: fixed bases at nodes 1 (0, 0) and 4 (L, 0), top nodes 2 (0, h) and 3 (L, h),
// columns 1-2 and 4-3, beam 2-3; H = 12 along X at node 2. Slope-deflection with
// k = (Ib / L) / (Ic / h), no axial or shear deformation:
//   sway D = H h^3 (2 + 3k) / (12 E Ic (1 + 6k)), joint rotation = 3 (D / h) / (2 + 3k),
//   base moment = 2 E Ic / h (rotation - 3 D / h) (magnitude), column shear H / 2,
//   base vertical reactions (H h - 2 x base moment) / L.
TEST_F(EndToEnd, PortalFrameMatchesSlopeDeflection) {
    Run("PORTAL                        \n"
        "4,1,2,3,0,0\n"
        "1,0,0,0,111111,0\n"
        "2,0,3,0,0,0\n"
        "3,6,3,0,0,0\n"
        "4,6,0,0,111111,0\n"
        "1,2E+08,8E+07,0\n"
        "1,100,0,0,1E-04,2E-04,2E-04\n"
        "2,100,0,0,1E-04,4E-04,4E-04\n"
        "1,1,2,1,1,0,0\n"
        "2,2,3,1,2,0,0\n"
        "3,4,3,1,1,0,0\n"
        "1,0,0\n"
        "SWAY                     \n"
        "1,0,0,0,0\n"
        "2,0,12,0,0,0,0,0\n");
    ASSERT_EQ(r_.status, kRunDone);
    const double E = 2e8, Ic = 2e-4, Ib = 4e-4, h = 3, L = 6, H = 12;
    const double k = (Ib / L) / (Ic / h);
    const double D = H * h * h * h * (2 + 3 * k) / (12 * E * Ic * (1 + 6 * k));
    const double theta = 3 * (D / h) / (2 + 3 * k);
    const double m_base = 2 * E * Ic / h * std::fabs(theta - 3 * D / h);
    EXPECT_NEAR(Disp(2, 1, 1), D, 1e-4 * D);
    EXPECT_NEAR(Disp(3, 1, 1), D, 1e-4 * D);
    EXPECT_NEAR(std::fabs(Disp(2, 6, 1)), theta, 1e-4 * theta);
    EXPECT_NEAR(std::fabs(Disp(3, 6, 1)), theta, 1e-4 * theta);
    // Reactions: horizontal H / 2 against the load at each base, base moments equal.
    EXPECT_NEAR(React(1, 1, 1), -H / 2, 1e-3);
    EXPECT_NEAR(React(2, 1, 1), -H / 2, 1e-3);
    EXPECT_NEAR(React(1, 1, 1) + React(2, 1, 1), -H, 1e-4);
    EXPECT_NEAR(std::fabs(React(1, 6, 1)), m_base, 1e-3 * m_base);
    EXPECT_NEAR(std::fabs(React(2, 6, 1)), m_base, 1e-3 * m_base);
    // Column base moment in the member force file equals the reaction moment.
    EXPECT_NEAR(std::fabs(Force(1, 6, 1)), m_base, 1e-3 * m_base);
    // Vertical reactions balance what the base moments leave of the overturning moment.
    EXPECT_NEAR(std::fabs(React(1, 2, 1)), (H * h - 2 * m_base) / L, 1e-3);
    EXPECT_NEAR(React(1, 2, 1) + React(2, 2, 1), 0.0, 1e-4);
}

TEST_F(EndToEnd, StoreTooSmallForTheProfileIs301) {
    // The cantilever's six equations need 21 positions; a store of 20 fails, 21 passes.
    Run(Cantilever(), 8 * (3000 + 20));
    EXPECT_EQ(r_.status, kRunFailed);
    EXPECT_EQ(r_.io.fatal_codes, std::vector<int>{301});
    EXPECT_EQ(r_.lines.back(), "** エラ－  301 **");
    EXPECT_NE(r_.io.progress.find("BANDW "), std::string::npos);
    EXPECT_EQ(r_.io.progress.find("band Width"), std::string::npos);
    r_ = test::RunResult{};
    Run(Cantilever(), 8 * (3000 + 21));
    EXPECT_EQ(r_.status, kRunDone);
    EXPECT_NE(r_.io.progress.find("- band Width= 21\r"), std::string::npos) << r_.io.progress;
}

TEST_F(EndToEnd, FactorisedStiffnessFileHoldsTheEquationCountAndPairs) {
    Run(Cantilever());
    ASSERT_EQ(r_.status, kRunDone);
    // Six equations: 2 + 6 x (2 + 8) bytes; the count, then DIAG(1) = 1 and the pivot.
    const std::string dss = ReadBytes("FRAME.DSS");
    ASSERT_EQ(dss.size(), 62u);
    EXPECT_EQ(dss[0], 6);
    EXPECT_EQ(dss[1], 0);
    EXPECT_EQ(dss[2], 1);
    double pivot;
    std::memcpy(&pivot, dss.data() + 4, 8);
    EXPECT_NEAR(pivot, 2.05e8 * 0.01 / 4, 0.1); // EA / L with A = 0.01 as a 4-byte real
    // Every DOF restrained: no equation, a file of 2 bytes, zero results.
    std::string fixed = Cantilever();
    fixed.replace(fixed.find("2,4,0,0,0,0"), 11, "2,4,0,0,111111,0");
    r_ = test::RunResult{};
    Run(fixed);
    ASSERT_EQ(r_.status, kRunDone);
    EXPECT_EQ(ReadBytes("FRAME.DSS"), std::string("\0\0", 2));
    EXPECT_EQ(Disp(2, 2, 1), 0.0f);
    EXPECT_NEAR(React(2, 2, 1), 10.0, 1e-4); // the load goes straight into the support
}

TEST_F(EndToEnd, ElasticSupportReactionIsListed) {
    // Node 2 on a spring Ky = 1000 and the tip load: the spring takes part of the load.
    std::string text = Cantilever();
    text.replace(text.find("2,1,1,1,0,0"), 11, "2,1,1,1,1,0");
    text.replace(text.find("1,1,2,1,1,0,0\n") + 14, 0, "2,0,1000,0,0,0,0\n");
    Run(text);
    ASSERT_EQ(r_.status, kRunDone);
    const double kb = 3 * 2.05e8 * 1e-5 / 64.0; // beam stiffness at the tip
    const double v = -10.0 / (kb + 1000.0);
    EXPECT_NEAR(Disp(2, 2, 1), v, 1e-7);
    // Node 2 is a reaction node through its spring; its listed y reaction is -K v.
    ASSERT_EQ(state_->nreac, 2);
    bool found = false;
    const std::string expected = FormatPicture("#########.###", {-1000.0 * v});
    for (const auto& l : r_.lines)
        if (l.rfind("        2     1", 0) == 0 && l.find(expected) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << expected;
}

} // namespace
} // namespace kvx::solver
