#include <gtest/gtest.h>

#include "common/stop_number.h"

#include <random>
#include <vector>

#include "solver/skyline.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::FakeIo;
using test::FatalCalled;
using test::MechModel;

// Node 1 is fixed and node 2 lies 4 away along x; free_end gives node 2's six restraint digits, so
// the default leaves six free DOFs.
MechModel Cantilever(const std::string& free_end = "000000") {
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(4, 0, 0, free_end);
    mm.Material(1000, 400);
    mm.Section(2, 0, 0, 1, 1, 1);
    mm.Member(1, 2);
    return mm;
}

// Runs one phase with its own FakeIo and turns the FatalCalled exception into its code. A phase
// that returns normally gives 0, which the tests read as "input accepted".
int FatalCode(SolverState& s, void (*phase)(SolverState&, SolverIo&)) {
    FakeIo io;
    try {
        phase(s, io);
    } catch (const FatalCalled& f) {
        return f.code;
    }
    return 0;
}

TEST(SkylineSetup, AllRestrainedGivesNoEquations) {
    SolverState s = Cantilever("111111").Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    SkylineSetup(s, io);
    EXPECT_EQ(s.stiffness.equations, 0);
    EXPECT_EQ(s.stiffness.length, 0);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(s.meq(i, 1), -1);
    s.stiffness.store.Create(1, 10);
    EXPECT_EQ(SkylineDecompose(s.stiffness), SkylineStatus::kOk); // nothing to do, no pivot tested
    SkylineSolve(s.stiffness, lc.eq_load, KeyBStops(io));
    EXPECT_EQ(io.progress, "BANDW 12:34:56-12:34:56- band Width= 0\r");
}

TEST(SkylineSetup, CantileverHasSixEquationsAndProfile21) {
    SolverState s = Cantilever().Build();
    FakeIo io;
    SkylineSetup(s, io);
    EXPECT_EQ(s.stiffness.equations, 6);
    EXPECT_EQ(s.stiffness.length, 21);
    // Column heights 0..5: diagonal addresses 1, 2, 4, 7, 11, 16, 22.
    const int expect[] = {1, 2, 4, 7, 11, 16, 22};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(s.stiffness.diagonal(k), expect[k - 1]) << k;
    for (int d = 1; d <= 6; ++d) {
        EXPECT_EQ(s.eq(d, 1), -1);
        EXPECT_EQ(s.eq(d, 2), d);
        EXPECT_EQ(s.meq(d, 1), -1);
        EXPECT_EQ(s.meq(d + 6, 1), d);
    }
    EXPECT_EQ(io.progress, "BANDW 12:34:56-12:34:56- band Width= 21\r");
}

TEST(SkylineSetup, StoreOneShortOfProfileIs301) {
    SolverState small = Cantilever().Build(20);
    EXPECT_EQ(FatalCode(small, SkylineSetup), 301);
    SolverState exact = Cantilever().Build(21);
    EXPECT_EQ(FatalCode(exact, SkylineSetup), 0);
    // The numbering itself only reports it.
    SolverState again = Cantilever().Build(20);
    EXPECT_EQ(NumberEquations(again), SkylineStatus::kStoreTooSmall);
    EXPECT_EQ(again.stiffness.length, 21);
}

TEST(SkylineSetup, TiedDofsFollowMasterChainWhateverTheNumbering) {
    // Node 1 is tied to 2 in x and y, node 2 to 3 in x; node 3 is restrained in y.
    // Node 1 x -> node 3 x (free); node 1 y -> node 2 y (free, node 2 is not tied in y).
    MechModel mm;
    mm.Node(0, 0, 0, "110000", 2);
    mm.Node(1, 0, 0, "100000", 3);
    mm.Node(2, 0, 0, "010000");
    mm.Node(3, 0, 0, "111111");
    mm.Material(1000, 400);
    mm.Section(1, 0, 0, 1, 1, 1);
    mm.Member(1, 4);
    mm.Member(2, 4);
    mm.Member(3, 4);
    SolverState s = mm.Build();
    FakeIo io;
    SkylineSetup(s, io);
    EXPECT_EQ(s.eq(1, 1), s.eq(1, 3));
    EXPECT_EQ(s.eq(1, 2), s.eq(1, 3));
    EXPECT_GT(s.eq(1, 3), 0);
    EXPECT_EQ(s.eq(2, 1), s.eq(2, 2));
    EXPECT_GT(s.eq(2, 2), 0);
    EXPECT_EQ(s.eq(2, 3), -1);
    EXPECT_EQ(s.meq(1, 1), s.eq(1, 3));
    EXPECT_EQ(s.dof_owner(1, 1), 3);
    EXPECT_EQ(s.dof_owner(2, 1), 2);
    // Tied to a restrained master DOF: no equation; untied DOFs keep their own.
    MechModel mm2;
    mm2.Node(0, 0, 0, "111111");
    mm2.Node(1, 0, 0, "010000", 1);
    mm2.Material(1000, 400);
    mm2.Section(1, 0, 0, 1, 1, 1);
    mm2.Member(1, 2);
    SolverState s2 = mm2.Build();
    SkylineSetup(s2, io);
    EXPECT_EQ(s2.eq(2, 2), -1);
    EXPECT_EQ(s2.stiffness.equations, 5);
}

TEST(SkylineSetup, InputFaultsStopWithTheRecordsCode) {
    struct Case {
        const char* what;
        int code;
    };
    auto run = [](MechModel mm) {
        SolverState s = mm.Build();
        return FatalCode(s, SkylineSetup);
    };
    // Leaves the member out so that each case can add its own, or further nodes first.
    auto base = [](const std::string& r1, int master1, const std::string& r2, int master2) {
        MechModel mm;
        mm.Node(0, 0, 0, r1, master1);
        mm.Node(4, 0, 0, r2, master2);
        mm.Material(1000, 400);
        mm.Section(1, 0, 0, 1, 1, 1);
        return mm;
    };
    {
        MechModel mm = base("111111", 0, "200000", 0); // restraint digit 2
        mm.Member(1, 2);
        EXPECT_EQ(run(mm), 201);
    }
    {
        // Following the masters from either node would never end, so the circle has to be found
        // and reported.
        MechModel mm = base("100000", 2, "100000", 1); // masters in a circle
        mm.Member(1, 2);
        EXPECT_EQ(run(mm), 201);
    }
    {
        MechModel mm = base("111111", 0, "100000", 2); // its own master
        mm.Member(1, 2);
        EXPECT_EQ(run(mm), 201);
    }
    // Rejected codes have a digit other than 0 or 1, a minus sign or more than four digits; the
    // next loop holds accepted ones.
    for (int code : {2, 20, 200, 2000, 1112, -1, 11111}) {
        MechModel mm = base("111111", 0, "000000", 0);
        mm.Member(1, 2, 1, 1, 0, code);
        EXPECT_EQ(run(mm), 204) << code;
    }
    for (int code : {0, 1, 10, 11, 101, 1010, 1111}) {
        MechModel mm = base("111111", 0, "000000", 0);
        mm.Member(1, 2, 1, 1, 0, code);
        EXPECT_EQ(run(mm), 0) << code;
    }
    {
        MechModel mm = base("111111", 0, "000000", 0);
        mm.Node(0, 0, 0); // node 3 on node 1: zero length
        mm.Member(1, 3);
        EXPECT_EQ(run(mm), 204);
    }
    // A negative angle is read as a node number. -1e12 does not fit a 32-bit integer, so it must
    // end in the same error as any unknown node.
    for (double angle : {-3.0, -0.3, -99.0, -1e12}) {
        // Node 3 lies on the member's line (-3); -0.3 names node 0; -99 no node.
        MechModel mm = base("111111", 0, "000000", 0);
        mm.Node(8, 0, 0);
        mm.Member(1, 2, 1, 1, angle);
        EXPECT_EQ(run(mm), 204) << angle;
    }
    {
        MechModel mm = base("111111", 0, "000000", 0);
        mm.Node(8, 0, 0);
        mm.Member(1, 2);
        mm.Inclined(2, 1, 3); // X-node, Y-node and node on one line
        EXPECT_EQ(run(mm), 206);
    }
}

// Profile store of a dense symmetric matrix with the given column heights; the case's
// equation load vector sized to it.
CaseTables FillProfile(SolverState& s, const std::vector<std::vector<double>>& k,
                       const std::vector<int>& h) {
    const int n = static_cast<int>(k.size());
    s.stiffness.equations = n;
    s.stiffness.diagonal.Create(1, n + 1);
    s.stiffness.diagonal(1) = 1;
    for (int c = 1; c <= n; ++c)
        s.stiffness.diagonal(c + 1) = s.stiffness.diagonal(c) + h[c - 1] + 1;
    s.stiffness.store.Create(1, s.stiffness.diagonal(n + 1));
    for (int c = 1; c <= n; ++c)
        for (int j = 0; j <= h[c - 1]; ++j)
            s.stiffness.store(s.stiffness.diagonal(c) + j) = k[c - j - 1][c - 1];
    CaseTables lc;
    lc.eq_load.Create(1, n + 1);
    return lc;
}

TEST(SkylineDecompose, MatchesDenseEliminationOnRandomProfiles) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> val(-1.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 30);
        std::vector<int> h(n);
        for (int c = 0; c < n; ++c)
            h[c] = c == 0 ? 0 : static_cast<int>(rng() % (c + 1));
        std::vector<std::vector<double>> k(n, std::vector<double>(n, 0.0));
        for (int c = 0; c < n; ++c)
            for (int j = 1; j <= h[c]; ++j)
                k[c - j][c] = k[c][c - j] = val(rng);
        for (int c = 0; c < n; ++c) {
            double sum = 0;
            for (int r = 0; r < n; ++r)
                if (r != c) sum += std::fabs(k[r][c]);
            k[c][c] = sum + 0.5 + std::fabs(val(rng)); // diagonally dominant: SPD
        }
        std::vector<double> rhs(n);
        for (double& v : rhs)
            v = val(rng);
        SolverState s;
        CaseTables lc = FillProfile(s, k, h);
        for (int i = 1; i <= n; ++i)
            lc.eq_load(i) = rhs[i - 1];
        FakeIo io;
        EXPECT_EQ(SkylineDecompose(s.stiffness), SkylineStatus::kOk);
        SkylineSolve(s.stiffness, lc.eq_load, KeyBStops(io));
        // Dense Gaussian elimination for the reference.
        std::vector<std::vector<double>> m = k;
        std::vector<double> b = rhs;
        for (int p = 0; p < n; ++p)
            for (int r = p + 1; r < n; ++r) {
                const double f = m[r][p] / m[p][p];
                for (int c = p; c < n; ++c)
                    m[r][c] -= f * m[p][c];
                b[r] -= f * b[p];
            }
        for (int r = n - 1; r >= 0; --r) {
            double sum = b[r];
            for (int c = r + 1; c < n; ++c)
                sum -= m[r][c] * b[c];
            b[r] = sum / m[r][r];
        }
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(test::Near(lc.eq_load(i + 1), b[i], 1e-9)) << trial << " " << i;
        EXPECT_EQ(io.polls, n - 1);
    }
}

TEST(SkylineDecompose, NonPositivePivotIs401) {
    SolverState s;
    FillProfile(s, {{1, 1}, {1, 1}}, {0, 1}); // second pivot exactly 0
    EXPECT_EQ(SkylineDecompose(s.stiffness), SkylineStatus::kNonPositivePivot);
    SolverState neg;
    FillProfile(neg, {{-2}}, {0});
    EXPECT_EQ(SkylineDecompose(neg.stiffness), SkylineStatus::kNonPositivePivot);
}

TEST(SkylineDecompose, OneEquationGetsThePivotTest) {
    SolverState zero;
    FillProfile(zero, {{0}}, {0});
    EXPECT_EQ(SkylineDecompose(zero.stiffness), SkylineStatus::kNonPositivePivot);
    SolverState one;
    CaseTables lc = FillProfile(one, {{4}}, {0});
    lc.eq_load(1) = 10;
    FakeIo io;
    EXPECT_EQ(SkylineDecompose(one.stiffness), SkylineStatus::kOk);
    SkylineSolve(one.stiffness, lc.eq_load, KeyBStops(io));
    EXPECT_DOUBLE_EQ(lc.eq_load(1), 2.5);
}

// The kernels index the store unchecked once its profile is checked: a profile that would
// reach outside its tables is the error stop for an index beyond a table.
TEST(SkylineDecompose, ProfileBeyondItsTablesIsTheErrorStop) {
    struct Case {
        const char* name;
        void (*spoil)(SolverState&, CaseTables&);
    };
    const Case cases[] = {
        {"store one short",
         [](SolverState& s, CaseTables&) {
             s.stiffness.store.Create(1, s.stiffness.diagonal(s.stiffness.equations + 1) - 2);
         }},
        {"column above equation 1",
         [](SolverState& s, CaseTables&) {
             s.stiffness.diagonal(2) = 3, s.stiffness.diagonal(3) = 4;
         }},
        {"falling address",
         [](SolverState& s, CaseTables&) {
             s.stiffness.diagonal(3) = s.stiffness.diagonal(2) - 1;
         }},
        {"address table short",
         [](SolverState& s, CaseTables&) {
             s.stiffness.diagonal.Create(1, s.stiffness.equations);
         }},
        {"load vector short",
         [](SolverState& s, CaseTables& lc) { lc.eq_load.Create(1, s.stiffness.equations - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolverState s;
        CaseTables lc = FillProfile(s, {{4, 1, 0}, {1, 4, 1}, {0, 1, 4}}, {0, 1, 1});
        c.spoil(s, lc);
        FakeIo io;
        EXPECT_EQ(kvx::test::StopNumber([&] {
                      if (SkylineDecompose(s.stiffness) == SkylineStatus::kOk)
                          SkylineSolve(s.stiffness, lc.eq_load, KeyBStops(io));
                  }),
                  kErrSubscriptOutOfRange);
    }
}

TEST(SkylineSolve, KeyBEndsTheRunOtherKeysAreIgnored) {
    const std::vector<std::vector<double>> k = {{2, 1, 0}, {1, 2, 1}, {0, 1, 2}};
    SolverState s;
    CaseTables lc = FillProfile(s, k, {0, 1, 1});
    FakeIo io;
    EXPECT_EQ(SkylineDecompose(s.stiffness), SkylineStatus::kOk);
    io.keys = {'x', 'C'};
    lc.eq_load(1) = 1;
    EXPECT_EQ(SkylineSolve(s.stiffness, lc.eq_load, KeyBStops(io)),
              SkylineStatus::kOk); // both keys taken, ignored
    EXPECT_TRUE(io.keys.empty());
    EXPECT_TRUE(test::Near(lc.eq_load(1), 0.75));
    for (int key : {'B', 'b'}) { // with or without SHIFT
        io.keys = {key};
        EXPECT_EQ(SkylineSolve(s.stiffness, lc.eq_load, KeyBStops(io)), SkylineStatus::kStopped)
            << static_cast<char>(key);
    }
}

} // namespace
} // namespace kvx::solver
