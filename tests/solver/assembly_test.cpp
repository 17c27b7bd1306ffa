#include <gtest/gtest.h>

#include <vector>

#include "solver/assembly.h"
#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "solver/skyline.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::FakeIo;
using test::MechModel;
using test::Near;

void Materials(MechModel& mm) {
    mm.Material(1000, 400);
    mm.Section(2, 0.5, 0.25, 1.5, 0.75, 1.25);
}

// Dense sum of the member global stiffnesses (own axes at inclined ends) and springs.
std::vector<std::vector<double>> DenseStiffness(SolverState& s) {
    std::vector<std::vector<double>> k(s.stiffness.equations + 1,
                                       std::vector<double>(s.stiffness.equations + 1, 0.0));
    for (int m = 1; m <= s.nmem; ++m) {
        MemberStiffnessMatrices km = MemberStiffness(s, m, StiffnessForm::kGlobal);
        InclinedEndTransform(s, m, km.k);
        for (int i = 1; i <= 12; ++i)
            for (int j = 1; j <= 12; ++j)
                if (s.meq(i, m) > 0 && s.meq(j, m) > 0) k[s.meq(i, m)][s.meq(j, m)] += km.K(i, j);
    }
    for (int r = 1; r <= s.nspring; ++r)
        for (int d = 1; d <= 6; ++d) {
            const int e = s.eq(d, s.spring_node(r));
            if (e > 0) k[e][e] += s.spring_k(r, d);
        }
    return k;
}

TEST(AssembleStiffness, ProfileHoldsTheUpperTriangleOfTheDenseSum) {
    // A small space frame: two columns, a skew beam, an inclined node and a spring.
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(0, 3, 0);
    mm.Node(4, 3, 2);
    mm.Node(4, 0, 2, "111000");
    mm.Node(5, 3, 2, "111111");
    mm.Node(4, 4, 3, "111111");
    Materials(mm);
    mm.Member(1, 2);
    mm.Member(2, 3, 1, 1, 20);
    mm.Member(4, 3, 1, 1, 0, 1000);
    mm.Spring(3, {5, 6, 7, 8, 9, 10});
    mm.Inclined(3, 5, 6);
    SolverState s = mm.Build();
    FakeIo io;
    SkylineSetup(s, io);
    AssembleStiffness(s, io);
    EXPECT_EQ(io.progress.substr(io.progress.find("STIFF")), "STIFF 12:34:56-12:34:56\r");
    const auto k = DenseStiffness(s);
    for (int c = 1; c <= s.stiffness.equations; ++c) {
        const int height = s.stiffness.diagonal(c + 1) - s.stiffness.diagonal(c) - 1;
        for (int r = 1; r <= c; ++r) {
            if (c - r <= height)
                EXPECT_TRUE(
                    Near(s.stiffness.store(s.stiffness.diagonal(c) + (c - r)), k[r][c], 1e-12, 100))
                    << r << "," << c;
            else
                EXPECT_EQ(k[r][c], 0) << "outside the profile " << r << "," << c;
        }
    }
}

TEST(AssembleStiffness, RestrainedMembersSpringsAndTies) {
    // Member 1 between two fixed nodes adds nothing; node 3 is tied to node 2 in x, so
    // member 2 (2-3 along X) adds EA/L - EA/L - EA/L + EA/L = 0 on that shared diagonal.
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(0, 4, 0, "011111");
    mm.Node(4, 4, 0, "111111", 2);
    mm.Node(0, 8, 0, "111111");
    Materials(mm);
    mm.Member(1, 4);
    mm.Member(2, 3);
    mm.Spring(1, {1, 1, 1, 1, 1, 1});   // restrained: no term
    mm.Spring(3, {2.5, 0, 0, 0, 0, 0}); // tied x: stiffens node 2's equation
    SolverState s = mm.Build();
    FakeIo io;
    SkylineSetup(s, io);
    EXPECT_EQ(s.stiffness.equations, 1);
    EXPECT_EQ(s.meq(7, 2), 1);
    AssembleStiffness(s, io);
    EXPECT_EQ(s.stiffness.store(1), 2.5);
    // Without the tie node 3 is restrained: member 2 gives EA/L on node 2's x equation
    // and the spring on node 3 adds nothing.
    SolverState f = mm.Build();
    f.master(3) = 0;
    SkylineSetup(f, io);
    AssembleStiffness(f, io);
    EXPECT_EQ(f.stiffness.store(1), 1000.0 * 2 / 4);
}

} // namespace
} // namespace kvx::solver
