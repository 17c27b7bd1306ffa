#include <gtest/gtest.h>

#include "solver/fixed_end_forces.h"
#include "solver/load_vector.h"
#include "solver/member_stiffness.h"
#include "solver/skyline.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::AddNodeLoad;
using test::FakeIo;
using test::MechModel;
using test::Near;

void Materials(MechModel& mm) {
    mm.Material(1000, 400);
    mm.Section(2, 0, 0, 1.5, 0.75, 1.25);
}

// Uniform wy = -10 on a member of length 4 along X (rigid, no shear): node loads -20 along
// Y at both ends, moments -40/3 (end i) and +40/3 (end j) about Z. At an inclined end
// whose own x is global Y (own y = -X, own z = Z) they come along the node's axes.
TEST(AssembleLoadVector, EquivalentNodeLoadsInGlobalAndOwnAxes) {
    for (bool inclined : {false, true}) {
        MechModel mm;
        mm.Node(0, 0, 0);
        mm.Node(4, 0, 0);
        mm.Node(4, 1, 0, "111111");
        mm.Node(3, 0, 0, "111111");
        Materials(mm);
        mm.Member(1, 2);
        if (inclined) mm.Inclined(2, 3, 4);
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        SkylineSetup(s, io);
        BuildMemberMatrices(s);
        MemberLoadForces(s, lc, 1, 8, -10, 0);
        AssembleLoadVector(s, lc);
        const double m = 40.0 / 3;
        const double i_end[6] = {0, -20, 0, 0, 0, -m};
        const double j_glob[6] = {0, -20, 0, 0, 0, m};
        const double j_own[6] = {-20, 0, 0, 0, 0, m};
        for (int d = 1; d <= 6; ++d) {
            EXPECT_TRUE(Near(lc.dof_force(d), i_end[d - 1], 1e-9, 10)) << d;
            EXPECT_TRUE(Near(lc.dof_force(6 + d), (inclined ? j_own : j_glob)[d - 1], 1e-9, 10))
                << inclined << " " << d;
            // Both nodes free: the equation load vector is the DOF force vector.
            EXPECT_EQ(lc.eq_load(d), lc.dof_force(d));
            EXPECT_EQ(lc.eq_load(6 + d), lc.dof_force(6 + d));
        }
    }
}

TEST(AssembleLoadVector, EquationOrderRestrainedPartAndTiedLoads) {
    // Node 1 restrained in y and rz, node 2 free, node 3 tied to node 2 in x.
    MechModel mm;
    mm.Node(0, 0, 0, "010001");
    mm.Node(4, 0, 0);
    mm.Node(4, 2, 0, "100000", 2);
    Materials(mm);
    mm.Member(1, 2);
    mm.Member(2, 3);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    SkylineSetup(s, io);
    for (int k = 1; k <= 18; ++k)
        lc.dof_force(k) = k; // only node loads in this case
    AssembleLoadVector(s, lc);
    const int neq = 15; // 18 DOFs, 3 with digit 1
    EXPECT_EQ(s.stiffness.equations, neq);
    // Free DOFs in DOF order: 1, 3, 4, 5, then node 2 (7..12), then node 3 y..rz (14..18).
    const int free_dofs[] = {1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18};
    for (int e = 1; e <= neq; ++e) {
        const double tied = e == s.eq(1, 2) ? 13 : 0; // node 3's x load on node 2's x
        EXPECT_EQ(lc.eq_load(e), free_dofs[e - 1] + tied) << e;
    }
    EXPECT_EQ(lc.eq_load(neq + 1), 2);
    EXPECT_EQ(lc.eq_load(neq + 2), 6);
    EXPECT_EQ(lc.eq_load(neq + 3), 13);
}

// Prescribed displacement d on node 2's y (restrained) between two members of length 4:
// each member adds -K u at its free DOFs: at node 1 (end i of member 1) the y force
// -K(2,8) d = 12 E I d/L^3 and moment -K(6,8) d = 6 E I d/L^2, at node 3 (end j of member
// 2) -K(8,2) d = 12 E I d/L^3 and -K(12,2) d = -6 E I d/L^2. A value on a DOF that has an
// equation is not applied; member 3 does not touch node 2.
TEST(PrescribedDisplacementLoads, MembersAtTheNodeOnly) {
    MechModel mm;
    mm.Node(0, 0, 0, "101110");
    mm.Node(4, 0, 0, "111111");
    mm.Node(8, 0, 0, "101110");
    mm.Node(8, 5, 0, "111111");
    Materials(mm);
    mm.Member(1, 2);
    mm.Member(2, 3);
    mm.Member(3, 4);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    SkylineSetup(s, io);
    BuildMemberMatrices(s);
    const double d = 0.5;
    lc.prescribed(2, 2) = static_cast<float>(d);
    lc.prescribed(1, 2) = 9; // has an equation: not applied
    PrescribedDisplacementLoads(s, lc);
    const double ei = 1000 * 1.25, l = 4;
    EXPECT_TRUE(Near(lc.dof_force(2), 12 * ei * d / (l * l * l)));
    EXPECT_TRUE(Near(lc.dof_force(6), 6 * ei * d / (l * l)));
    EXPECT_TRUE(Near(lc.dof_force(14), 12 * ei * d / (l * l * l)));
    EXPECT_TRUE(Near(lc.dof_force(18), -6 * ei * d / (l * l)));
    EXPECT_EQ(lc.dof_force(8), 0); // restrained DOFs get no term
    EXPECT_EQ(lc.dof_force(13), 0);
    EXPECT_EQ(lc.dof_force(1), 0);
}

} // namespace
} // namespace kvx::solver
