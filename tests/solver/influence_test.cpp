// Influence-line mode against normal runs, the influence file layout, the factorised
// stiffness file, and the live-load envelope on a small hand-made grid.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "solver/influence.h"
#include "solver/influence_uncalled.h"
#include "solver/result_files.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

class Influence : public test::SolverRunTest {
  protected:
    void Run(const std::string& name, const std::string& text) {
        WriteCrLf(name, text);
        r_ = test::RunResult{};
        RunOn(name);
        ASSERT_TRUE(r_.io.error_stops.empty()) << r_.io.error_stops[0];
        ASSERT_EQ(r_.status, kRunDone);
    }
    // Value i (0-based) of a raw 4-byte real file.
    float RawReal(const std::string& bytes, std::size_t i) {
        if (4 * i + 4 > bytes.size()) {
            ADD_FAILURE() << "value " << i << " beyond the file";
            return -12345.0f;
        }
        float v;
        std::memcpy(&v, bytes.data() + 4 * i, 4);
        return v;
    }
};

// Portal frame in the X-Y plane: node 1 fixed at (0, 0, 0), nodes 2 (0, 3, 0) and 3 (6, 3, 0)
// free, node 4 at (6, 0, 0) an inclined support free only along its own x axis (from node 4
// towards node 2, x-y plane through node 1). Three members.
std::string PortalStructure() {
    return "INCLINED PORTAL               \n"
           "4,1,1,3,0,1\n"
           "1,0,0,0,111111,0\n"
           "2,0,3,0,0,0\n"
           "3,6,3,0,0,0\n"
           "4,6,0,0,11111,0\n"
           "1,2.05E+08,7.9E+07,1.2E-05\n"
           "1,.01,.004,.004,2E-05,1E-05,2E-05\n"
           "1,1,2,1,1,0,0\n"
           "2,2,3,1,1,0,0\n"
           "3,4,3,1,1,0,0\n"
           "4,2,1\n";
}

TEST_F(Influence, EveryPositionEqualsANormalRunWithAUnitLoadInGlobalX) {
    // Normal run: load case p is a node load PX = 1 at node p.
    std::string normal = PortalStructure() + "4,0,0\n";
    for (int p = 1; p <= 4; ++p)
        normal += "UNIT AT " + std::to_string(p) + "                \n1,0,0,0,0\n" +
                  std::to_string(p) + ",0,1,0,0,0,0,0\n";
    Run("NORMAL.CDT", normal);
    const std::string dsp = ReadBytes("NORMAL.DSP"), frc = ReadBytes("NORMAL.FRC"),
                      rac = ReadBytes("NORMAL.RAC");
    ASSERT_EQ(state_->nreac, 2); // nodes 1 and 4

    // Influence mode: the case count of the control line is replaced by the node count.
    Run("INFL.CDT", PortalStructure() + "0,0,1\n");
    const std::string ind = ReadBytes("INFL.IND"), inf = ReadBytes("INFL.INF"),
                      inr = ReadBytes("INFL.INR");
    const int P = 4;
    ASSERT_EQ(ind.size(), 4u * 6 * 4 * P);  // 4 nodes
    ASSERT_EQ(inf.size(), 4u * 12 * 3 * P); // 3 members
    ASSERT_EQ(inr.size(), 4u * 6 * 2 * P);  // 2 reaction nodes
    bool any_nonzero = false;
    for (int p = 1; p <= P; ++p) {
        for (int r = 1; r <= 4; ++r)
            for (int k = 1; k <= 6; ++k) {
                const float v = RawReal(ind, std::size_t(6) * ((r - 1) * P + (p - 1)) + (k - 1));
                EXPECT_EQ(v, test::ResultSlot(dsp, kDisplacementRecords, r, k, p))
                    << "node " << r << " k " << k << " position " << p;
                any_nonzero |= v != 0;
            }
        for (int r = 1; r <= 3; ++r)
            for (int k = 1; k <= 12; ++k)
                EXPECT_EQ(RawReal(inf, std::size_t(12) * ((r - 1) * P + (p - 1)) + (k - 1)),
                          test::ResultSlot(frc, kMemberForceRecords, r, k, p))
                    << "member " << r << " k " << k << " position " << p;
        for (int r = 1; r <= 2; ++r)
            for (int k = 1; k <= 6; ++k)
                EXPECT_EQ(RawReal(inr, std::size_t(6) * ((r - 1) * P + (p - 1)) + (k - 1)),
                          test::ResultSlot(rac, kReactionRecords, r, k, p))
                    << "reaction " << r << " k " << k << " position " << p;
    }
    EXPECT_TRUE(any_nonzero);
    // A push in +x at the top sways both top nodes in +x.
    EXPECT_GT(RawReal(ind, 6 * (1 * P + 2)), 0.0f); // node 2, position 3, x
    EXPECT_GT(RawReal(ind, 6 * (2 * P + 2)), 0.0f); // node 3, position 3, x
    // At the inclined node the load is taken along its own axes: own x points from node 4
    // towards node 2, (-6, 3, 0) / sqrt(45), so the load along it is -6 / sqrt(45) < 0 and,
    // own x being the node's only free DOF, the node moves against its own x axis.
    EXPECT_LT(RawReal(ind, 6 * (3 * P + 3)), 0.0f); // node 4, position 4, own x
    // A unit load at the fixed node 1 goes straight into its reaction: -1 in x.
    EXPECT_FLOAT_EQ(RawReal(inr, 0), -1.0f);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(RawReal(ind, k - 1), 0.0f);

    // The readers give back position 3 of every item.
    Table<double> disp;
    Table2<double> force, react;
    ReadInfluenceDisp(*state_, 3, disp);
    ReadInfluenceForce(*state_, 3, force);
    ReadInfluenceReaction(*state_, 3, react);
    EXPECT_EQ(disp.hi(), 24);
    EXPECT_EQ(float(disp(6 * 2 + 1)), test::ResultSlot(dsp, kDisplacementRecords, 3, 1, 3));
    EXPECT_EQ(float(force(2, 6)), test::ResultSlot(frc, kMemberForceRecords, 2, 6, 3));
    EXPECT_EQ(float(react(2, 1)), test::ResultSlot(rac, kReactionRecords, 2, 1, 3));

    // Listing: the load header holds the flag alone; no case pages follow it.
    EXPECT_EQ(r_.lines.back(), "    1");
    // One progress line per position, each a solve without a "LOAD" label.
    EXPECT_EQ(r_.io.progress.find("LOAD"), std::string::npos);
    std::size_t solves = 0;
    for (std::size_t at = r_.io.progress.find("- SOLVE "); at != std::string::npos;
         at = r_.io.progress.find("- SOLVE ", at + 1))
        ++solves;
    EXPECT_EQ(solves, 4u);
    EXPECT_TRUE(r_.io.progress_closed);
}

TEST_F(Influence, NegativeFlagIsANormalRun) {
    std::string text = PortalStructure() + "1,0,-1\nPUSH                     \n1,0,0,0,0\n"
                                           "3,0,1,0,0,0,0,0\n";
    Run("NEG.CDT", text);
    EXPECT_GT(test::ResultSlot(ReadBytes("NEG.DSP"), kDisplacementRecords, 3, 1, 1), 0.0f);
    EXPECT_FALSE(std::filesystem::exists("NEG.IND"));
}

TEST_F(Influence, WritersPlaceEachBlockByItemAndPosition) {
    // Two members, three positions: the block of member r, position p holds 100 r + 10 p + k.
    SolverState s;
    s.file_name = "G.CDT";
    s.nn = 3;
    s.nmem = 2;
    CaseTables lc;
    lc.end_force.Create(1, 2, 1, 12);
    // Written out of order, and again from position 1, which starts the file anew.
    for (int pass = 0; pass < 2; ++pass)
        for (int p : {1, 3, 2}) {
            for (int r = 1; r <= 2; ++r)
                for (int k = 1; k <= 12; ++k)
                    lc.end_force(r, k) = 100 * r + 10 * p + k;
            WriteInfluenceForce(s, p, lc.end_force);
        }
    EXPECT_FALSE(std::filesystem::exists("G.INF")); // written when the run ends
    FinishRunFiles(s);
    const std::string inf = ReadBytes("G.INF");
    ASSERT_EQ(inf.size(), 4u * 12 * 2 * 3);
    for (int r = 1; r <= 2; ++r)
        for (int p = 1; p <= 3; ++p)
            for (int k = 1; k <= 12; ++k)
                EXPECT_EQ(RawReal(inf, std::size_t(12) * ((r - 1) * 3 + (p - 1)) + (k - 1)),
                          float(100 * r + 10 * p + k));
    Table2<double> back;
    ReadInfluenceForce(s, 2, back);
    EXPECT_EQ(back(2, 7), 227.0);
    EXPECT_EQ(back(1, 1), 121.0);
    // A position beyond the node count, or a missing file, is the general error stop.
    EXPECT_THROW(WriteInfluenceForce(s, 4, lc.end_force), kvx::ErrorStop);
    s.file_name = "NONE.CDT";
    EXPECT_THROW(ReadInfluenceForce(s, 1, back), kvx::ErrorStop);
}

// The pivots of the one-member cantilever (node 1 fixed, node 2 free at L = 4, no shear
// deformation): the six tip equations couple v-rz and w-ry, and L D L' of
//   [12EI/L^3  -6EI/L^2; -6EI/L^2  4EI/L] gives the pivots 12EI/L^3 and EI/L.
// The profile is the full triangle (DIAG = 1, 2, 4, 7, 11, 16), so A(i) and A(DIAG(i))
// differ from equation 3 on.
TEST_F(Influence, FactorFileHoldsEachPivotWithItsDiagonalAddress) {
    Run("FRAME.CDT", test::CantileverCdt());
    const std::string dss = ReadBytes("FRAME.DSS");
    ASSERT_EQ(dss.size(), 2u + 10 * 6);
    EXPECT_EQ(dss[0], 6);
    EXPECT_EQ(dss[1], 0);
    const double E = float(2.05e8), G = float(7.9e7), A = float(.01), Ix = float(2e-5),
                 Iy = float(1e-5), Iz = float(1e-5), L = 4;
    const double pivots[6] = {
        E * A / L, 12 * E * Iz / (L * L * L), 12 * E * Iy / (L * L * L), G * Ix / L, E * Iy / L,
        E * Iz / L};
    const int diag[6] = {1, 2, 4, 7, 11, 16};
    for (int i = 0; i < 6; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(dss.data() + 2 + 10 * i);
        EXPECT_EQ(b[0] | b[1] << 8, diag[i]);
        double v;
        std::memcpy(&v, b + 2, 8);
        EXPECT_NEAR(v, pivots[i], 1e-9 * pivots[i]) << "equation " << i + 1;
    }
}

TEST_F(Influence, FactorFileLayoutForZeroAndThreeEquations) {
    SolverState s;
    s.file_name = "F.CDT";
    s.stiffness.equations = 0;
    WriteFactorFile(s);
    FinishRunFiles(s);
    EXPECT_EQ(ReadBytes("F.DSS"), std::string("\0\0", 2));
    // Three equations, DIAG = 1, 2, 4 (column 3 one coefficient high): pivots at 1, 2, 4.
    s.stiffness.equations = 3;
    s.stiffness.diagonal.Create(1, 4);
    const int diag[4] = {1, 2, 4, 6};
    for (int i = 1; i <= 4; ++i)
        s.stiffness.diagonal(i) = diag[i - 1];
    s.stiffness.store.Create(1, 5);
    for (int i = 1; i <= 5; ++i)
        s.stiffness.store(i) = 1.5 * i;
    WriteFactorFile(s);
    FinishRunFiles(s);
    const std::string dss = ReadBytes("F.DSS");
    ASSERT_EQ(dss.size(), 32u);
    EXPECT_EQ(dss.substr(0, 2), std::string("\3\0", 2));
    const double expect[3] = {1.5, 3.0, 6.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dss[2 + 10 * i], char(diag[i]));
        EXPECT_EQ(dss[3 + 10 * i], 0);
        double v;
        std::memcpy(&v, dss.data() + 4 + 10 * i, 8);
        EXPECT_EQ(v, expect[i]);
    }
}

// A 2 x 3 grid of user nodes 1..6 (internal number 7 - u), two panels:
//   panel (1, 1): corners 1, 4, 5, 2; panel (1, 2): corners 2, 5, 6, 3.
// Member 1's influence values (end i) at user nodes 1..6: axial 4, 0, -4, 4, 0, -8 (panel
// means 2 and -3), shear y 1 everywhere (means 1 and 1), all else 0. Member 2 all 0.
// Panel loads (uniform, line, crowd, impact): (10, 2, 3, 0.5) and (20, 4, 1, 0.25).
class Envelope : public Influence {
  protected:
    void SetUp() override {
        Influence::SetUp();
        s_.file_name = "GRID.CDT";
        s_.nn = 6;
        s_.nmem = 2;
        s_.user_number.Create(0, 6);
        s_.internal_number.Create(1, 6);
        for (int u = 1; u <= 6; ++u) {
            s_.internal_number(u) = int16_t(7 - u);
            s_.user_number(7 - u) = int16_t(u);
        }
        s_.start_node.Create(1, 2);
        s_.end_node.Create(1, 2);
        s_.start_node(1) = 6; // user 1
        s_.end_node(1) = 5;   // user 2
        s_.start_node(2) = 4;
        s_.end_node(2) = 3;
        const double axial[6] = {4, 0, -4, 4, 0, -8};
        CaseTables lc;
        lc.end_force.Create(1, 2, 1, 12);
        for (int p = 1; p <= 6; ++p) {
            lc.end_force.Clear();
            const int u = 7 - p;
            lc.end_force(1, 1) = axial[u - 1];
            lc.end_force(1, 2) = 1;
            lc.end_force(1, 7) = 99; // end j: not part of the envelope
            WriteInfluenceForce(s_, p, lc.end_force);
        }
        FinishRunFiles(s_);
        WriteCrLf("GRID.IL", "2,3\n10,2,3,.5\n20,4,1,.25\n");
    }
    SolverState s_;
};

TEST_F(Envelope, PanelFileAndPanelMeans) {
    PanelLoads g;
    ReadPanelFile(s_, g);
    EXPECT_EQ(g.nx, 2);
    EXPECT_EQ(g.ny, 3);
    EXPECT_EQ(g.uniform(1, 2), 20.0);
    EXPECT_EQ(g.line(1, 1), 2.0);
    EXPECT_EQ(g.crowd(1, 1), 3.0);
    EXPECT_EQ(g.impact(1, 2), 0.25);
    Table<double> v(1, 6);
    const double axial[6] = {4, 0, -4, 4, 0, -8};
    for (int u = 1; u <= 6; ++u)
        v(7 - u) = axial[u - 1];
    Table2<double> mean;
    PanelAverages(s_, g, v, mean);
    EXPECT_EQ(mean(1, 1), 2.0);
    EXPECT_EQ(mean(1, 2), -3.0);
    // A truncated panel file is the general error stop.
    WriteCrLf("GRID.IL", "2,3\n10,2,3,.5\n20,4\n");
    EXPECT_THROW(ReadPanelFile(s_, g), kvx::ErrorStop);
}

TEST_F(Envelope, MaxAndMinOverThePanelsOfEachSign) {
    PanelLoads g;
    ReadPanelFile(s_, g);
    s_.rst.Open("GRID.RST");
    s_.lines_left = 66;
    LiveLoadEnvelope(s_, g);
    s_.rst.Close();
    const std::string inm = ReadBytes("GRID.INM");
    ASSERT_EQ(inm.size(), 4u * 48 * 6 * 2);
    auto at = [&](int c, int m, int side, int row, int q) {
        return RawReal(inm, std::size_t(48) * ((c - 1) * 2 + (m - 1)) + 24 * side + 6 * row + q);
    };
    // Axial force: MAX loads panel (1, 1) (mean 2), MIN panel (1, 2) (mean -3); columns Fx
    // and Fy (panel means of shear y 1 and 1).
    //   MAX: UNIF 10*2 = 20, 10; LINE 2*2 = 4, 2; INPACT .5*(20+4) = 12, 6; MAN 3*2 = 6, 3.
    //   MIN: UNIF 20*-3 = -60, 20; LINE -12, 4; INPACT .25*(-72) = -18, 6; MAN -3, 1.
    const float max_fx[4] = {20, 4, 12, 6}, max_fy[4] = {10, 2, 6, 3};
    const float min_fx[4] = {-60, -12, -18, -3}, min_fy[4] = {20, 4, 6, 1};
    for (int row = 0; row < 4; ++row) {
        EXPECT_FLOAT_EQ(at(1, 1, 0, row, 0), max_fx[row]);
        EXPECT_FLOAT_EQ(at(1, 1, 0, row, 1), max_fy[row]);
        EXPECT_FLOAT_EQ(at(1, 1, 1, row, 0), min_fx[row]);
        EXPECT_FLOAT_EQ(at(1, 1, 1, row, 1), min_fy[row]);
        for (int q = 2; q < 6; ++q)
            EXPECT_EQ(at(1, 1, 0, row, q), 0.0f);
    }
    // Shear y: both panels positive, so MAX sums both and MIN is empty.
    EXPECT_FLOAT_EQ(at(2, 1, 0, 0, 0), 20 - 60);
    EXPECT_FLOAT_EQ(at(2, 1, 0, 0, 1), 30);
    EXPECT_FLOAT_EQ(at(2, 1, 0, 2, 1), 0.5f * 12 + 0.25f * 24);
    for (int q = 0; q < 6; ++q)
        EXPECT_EQ(at(2, 1, 1, 0, q), 0.0f);
    // No influence at all (torsion, member 2): zero blocks.
    EXPECT_EQ(at(4, 1, 0, 0, 0), 0.0f);
    EXPECT_EQ(at(1, 2, 0, 0, 0), 0.0f);

    // Listing: the member line with its end nodes' user numbers, the heading with the
    // component name, the rows, LIVE = the sum of the four.
    const std::vector<std::string> lines = test::CrLfLines(ReadBytes("GRID.RST"));
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "  NO.    1  1 -  2 ");
    EXPECT_EQ(lines[2], "     AXIAL FORCE                    Fx         Fy         Fz         Mx  "
                        "       My         Mz");
    EXPECT_EQ(lines[3], "     UNIF     MAX       20.000     10.000      0.000      0.000      "
                        "0.000      0.000");
    EXPECT_EQ(lines[8].substr(0, 42), "     UNIF     MIN      -60.000     20.000 ");
    EXPECT_EQ(lines[13].substr(0, 42), "     LIVE     MAX       42.000     21.000 ");
    EXPECT_EQ(lines[14].substr(0, 42), "     LIVE     MIN      -93.000     31.000 ");
    EXPECT_EQ(lines[15], "");
    // 16 lines a block from 66: blocks start at 66, 50, 34, 18, 2; the fifth (fewer than 5
    // left) opens a new page.
    EXPECT_EQ(lines[64], "\f");
    EXPECT_EQ(lines.size(), 12u * 16 + 2);
}

} // namespace
} // namespace kvx::solver
