// Fixed-end forces against reference solutions: the loaded member with both ends fixed
// (its end forces are then its fixed-end forces) must give the end forces of
// (a) the member split at the load point into two members with a node load there, the
//     end hinges kept at the outer ends, and
// (b) the rigid member whose hinged ends are rotation-free nodes instead (the hinge
//     released through the structure).
// Material E = 1000, G = 400; section A = 2, Ix = 1.5, Iy = 0.75, Iz = 1.25 and, with
// shear deformation, Asy = 0.5, Asz = 0.25; L = 4 along X.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "solver/fixed_end_forces.h"
#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::AddNodeLoad;
using test::FakeIo;
using test::MechModel;
using test::Near;
using Row = std::array<double, 13>;

constexpr double kL = 4;

void Materials(MechModel& mm, bool shear) {
    mm.Material(1000, 400, 1.2e-5);
    mm.Section(2, shear ? 0.5 : 0, shear ? 0.25 : 0, 1.5, 0.75, 1.25);
}

Row EndForces(const CaseTables& lc, int m) {
    Row r{};
    for (int i = 1; i <= 12; ++i)
        r[i] = lc.end_force(m, i);
    return r;
}

template <class Load> Row LoadedFixedMember(int code, bool shear, Load load) {
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(kL, 0, 0, "111111");
    Materials(mm, shear);
    mm.Member(1, 2, 1, 1, 0, code);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    load(s, lc);
    test::SolveCase(s, lc, io);
    return EndForces(lc, 1);
}

// Reference (a): split at a, node load component dof = p at the split node.
Row SplitReference(int code, bool shear, double a, int dof, double p) {
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(a, 0, 0);
    mm.Node(kL, 0, 0, "111111");
    Materials(mm, shear);
    mm.Member(1, 2, 1, 1, 0, (code / 100) * 100);
    mm.Member(2, 3, 1, 1, 0, code % 100);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    AddNodeLoad(lc, 2, dof, p);
    test::SolveCase(s, lc, io);
    Row r = EndForces(lc, 1);
    for (int i = 7; i <= 12; ++i)
        r[i] = lc.end_force(2, i);
    return r;
}

// Reference (b): rigid member, hinged end rotations free at the nodes.
template <class Load> Row ReleaseReference(int code, bool shear, Load load) {
    const int d1 = code / 1000, d2 = code / 100 % 10, d3 = code / 10 % 10, d4 = code % 10;
    std::string r1 = "111111", r2 = "111111";
    if (d1) r1[5] = '0';
    if (d2) r1[4] = '0';
    if (d3) r2[5] = '0';
    if (d4) r2[4] = '0';
    MechModel mm;
    mm.Node(0, 0, 0, r1);
    mm.Node(kL, 0, 0, r2);
    Materials(mm, shear);
    mm.Member(1, 2, 1, 1, 0, 0);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    load(s, lc);
    test::SolveCase(s, lc, io);
    return EndForces(lc, 1);
}

void ExpectRow(const Row& got, const Row& want, const std::string& what) {
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(Near(got[i], want[i], 1e-9, 1e-6)) << what << " F" << i;
}

const int kCodes[] = {0,    1,    10,   11,   100,  101,  110,  111,
                      1000, 1001, 1010, 1011, 1100, 1101, 1110, 1111};

TEST(FixedEndForces, PointLoadsAndMomentsEveryHingeCombination) {
    const double p = 7.5;
    for (int t = 1; t <= 6; ++t)
        for (int code : kCodes)
            for (bool shear : {false, true})
                for (double a : {1.5, 2.0, 3.0}) {
                    auto load = [&](SolverState& s, CaseTables& lc) {
                        lc.member_load_flag(1) = 1;
                        FixedEndForces(s, lc, 1, t, a, p);
                    };
                    const std::string what =
                        "t=" + std::to_string(t) + " code=" + std::to_string(code) +
                        " shear=" + std::to_string(shear) + " a=" + std::to_string(a);
                    const Row got = LoadedFixedMember(code, shear, load);
                    ExpectRow(got, SplitReference(code, shear, a, t, p), what + " split");
                    ExpectRow(got, ReleaseReference(code, shear, load), what + " release");
                }
}

TEST(FixedEndForces, UniformLoadsEveryHingeCombination) {
    const double p = -3.25;
    for (int t = 7; t <= 10; ++t)
        for (int code : kCodes)
            for (bool shear : {false, true}) {
                auto load = [&](SolverState& s, CaseTables& lc) {
                    lc.member_load_flag(1) = 1;
                    FixedEndForces(s, lc, 1, t, 0, p);
                };
                const std::string what = "t=" + std::to_string(t) +
                                         " code=" + std::to_string(code) +
                                         " shear=" + std::to_string(shear);
                ExpectRow(LoadedFixedMember(code, shear, load), ReleaseReference(code, shear, load),
                          what);
            }
}

TEST(FixedEndForces, ClosedFormValues) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(kL, 0, 0);
    Materials(mm, false);
    mm.Member(1, 2);
    mm.Member(1, 2, 1, 1, 0, 10); // end j hinged about z
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    // Point load P = 10 at the middle: P/2 shears, P L/8 moments; end j hinged: the
    // propped-cantilever moment 3 P L/16.
    FixedEndForces(s, lc, 1, 2, kL / 2, 10);
    FixedEndForces(s, lc, 2, 2, kL / 2, 10);
    EXPECT_TRUE(Near(lc.end_force(1, 2), -5));
    EXPECT_TRUE(Near(lc.end_force(1, 8), -5));
    EXPECT_TRUE(Near(lc.end_force(1, 6), -10 * kL / 8));
    EXPECT_TRUE(Near(lc.end_force(1, 12), 10 * kL / 8));
    EXPECT_TRUE(Near(lc.end_force(2, 6), -3 * 10 * kL / 16));
    EXPECT_EQ(lc.end_force(2, 12), 0);
    EXPECT_TRUE(Near(lc.end_force(2, 2), -5 - 30.0 / 16));
    EXPECT_TRUE(Near(lc.end_force(2, 8), -10 - lc.end_force(2, 2)));
    // Uniform loads on rigid ends: p L/2 and p L^2/12, with or without shear deformation.
    for (double phi : {0.0, 0.3}) {
        lc = test::NewCase(s);
        s.phi_z(1) = s.phi_y(1) = phi;
        const double w = -10;
        FixedEndForces(s, lc, 1, 8, 0, w);
        const Row r = EndForces(lc, 1);
        EXPECT_TRUE(Near(r[2], -w * kL / 2));
        EXPECT_TRUE(Near(r[8], -w * kL / 2));
        EXPECT_TRUE(Near(r[6], -w * kL * kL / 12));
        EXPECT_TRUE(Near(r[12], w * kL * kL / 12));
        lc = test::NewCase(s);
        FixedEndForces(s, lc, 1, 9, 0, w);
        EXPECT_TRUE(Near(lc.end_force(1, 3), -w * kL / 2));
        EXPECT_TRUE(Near(lc.end_force(1, 5), w * kL * kL / 12));
        EXPECT_TRUE(Near(lc.end_force(1, 11), -w * kL * kL / 12));
        lc = test::NewCase(s);
        FixedEndForces(s, lc, 1, 7, 0, w);
        FixedEndForces(s, lc, 1, 10, 0, w);
        EXPECT_TRUE(Near(lc.end_force(1, 1), -w * kL / 2));
        EXPECT_TRUE(Near(lc.end_force(1, 7), -w * kL / 2));
        EXPECT_TRUE(Near(lc.end_force(1, 4), -w * kL / 2));
        EXPECT_TRUE(Near(lc.end_force(1, 10), -w * kL / 2));
    }
    // With shear deformation a point load off the middle changes the end moments.
    lc = test::NewCase(s);
    s.phi_z(1) = 0;
    FixedEndForces(s, lc, 1, 2, 1, 10);
    const double rigid = lc.end_force(1, 6);
    EXPECT_TRUE(Near(rigid, -10 * 1 * 9 / 16.0)); // -P a b^2/L^2
    lc = test::NewCase(s);
    s.phi_z(1) = 0.3;
    FixedEndForces(s, lc, 1, 2, 1, 10);
    EXPECT_GT(std::fabs(lc.end_force(1, 6) - rigid), 1e-3);
    // Types outside 1..10 add nothing.
    lc = test::NewCase(s);
    for (int t : {0, -1, 11, 99})
        FixedEndForces(s, lc, 1, t, 1, 10);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(lc.end_force(1, i), 0);
}

TEST(MemberLoadForces, GlobalDirectionsAndSelfWeight) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(3, 4, 0);
    mm.Node(0, 5, 0);
    Materials(mm, true);
    mm.Section(0.01f, 0, 0, 1, 1, 1);
    mm.Section(1000, 0, 0, 1, 1, 1);
    mm.Member(1, 2, 1, 1, 30); // skew
    mm.Member(1, 3);           // vertical
    mm.Member(1, 2, 1, 2, 0);  // area 0.01
    mm.Member(1, 2, 1, 3, 0);  // area 1000: no self weight
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    SolverState ref = mm.Build();
    CaseTables ref_lc = test::NewCase(ref);
    BuildMemberMatrices(s);
    BuildMemberMatrices(ref);
    // Types 11..19 on the skew member: three primitives with the column of R.
    for (int type = 11; type <= 19; ++type) {
        lc = test::NewCase(s);
        ref_lc = test::NewCase(ref);
        MemberLoadForces(s, lc, 1, type, 6.5, 2.0);
        EXPECT_EQ(lc.member_load_flag(1), 1);
        const int first = type <= 13 ? 1 : type <= 16 ? 4 : 7;
        const int c = (type - 11) % 3 + 1;
        for (int a = 1; a <= 3; ++a)
            FixedEndForces(ref, ref_lc, 1, first + a - 1, 2.0,
                           6.5 * FrameOf(s, 1).rotation[3 * (a - 1) + c - 1]);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(lc.end_force(1, i), ref_lc.end_force(1, i)) << type;
    }
    // Type 12 on a vertical member acts along its axis.
    lc = test::NewCase(s);
    ref_lc = test::NewCase(ref);
    MemberLoadForces(s, lc, 2, 12, 10, 1.5);
    FixedEndForces(ref, ref_lc, 2, 1, 1.5, 10);
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(Near(lc.end_force(2, i), ref_lc.end_force(2, i)));
    // Self weight 22: WP = -77 on A = 0.01 is a uniform load A WP along global Y.
    lc = test::NewCase(s);
    ref_lc = test::NewCase(ref);
    MemberLoadForces(s, lc, 3, 22, -77, 0);
    MemberLoadForces(ref, ref_lc, 3, 18, static_cast<double>(0.01f) * -77, 0);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(lc.end_force(3, i), ref_lc.end_force(3, i));
    EXPECT_NE(lc.end_force(3, 2), 0);
    // Area above 990, types 20, 24 and 0: nothing added, member flagged.
    lc = test::NewCase(s);
    MemberLoadForces(s, lc, 4, 22, -77, 0);
    for (int type : {20, 24, 0})
        MemberLoadForces(s, lc, 3, type, 5, 1);
    for (int m : {3, 4}) {
        EXPECT_EQ(lc.member_load_flag(m), 1);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(lc.end_force(m, i), 0);
    }
}

// A cantilever along (3, 4, 0) with roll angle 30, loaded by a global point force or
// moment at 2.5 from its root, equals the cantilever split there with a node load.
TEST(MemberLoadForces, SkewCantileverEqualsSplitModel) {
    for (int type = 11; type <= 16; ++type) {
        const double p = -4.0;
        MechModel one;
        one.Node(0, 0, 0, "111111");
        one.Node(3, 4, 0);
        Materials(one, true);
        one.Member(1, 2, 1, 1, 30);
        SolverState s = one.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        MemberLoadForces(s, lc, 1, type, p, 2.5);
        test::SolveCase(s, lc, io);
        MechModel two;
        two.Node(0, 0, 0, "111111");
        two.Node(1.5, 2, 0);
        two.Node(3, 4, 0);
        Materials(two, true);
        two.Member(1, 2, 1, 1, 30);
        two.Member(2, 3, 1, 1, 30);
        SolverState r = two.Build();
        CaseTables r_lc = test::NewCase(r);
        test::StiffnessPhases(r, io);
        AddNodeLoad(r_lc, 2, type - 10, p);
        test::SolveCase(r, r_lc, io);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_TRUE(Near(lc.end_force(1, i), r_lc.end_force(1, i), 1e-9, 1))
                << type << " " << i;
            EXPECT_TRUE(Near(lc.end_force(1, i + 6), r_lc.end_force(2, i + 6), 1e-9, 1))
                << type << " " << i + 6;
            EXPECT_TRUE(Near(test::Disp(s, 2, i), test::Disp(r, 3, i), 1e-9, 1e-3));
            EXPECT_TRUE(Near(test::Reaction(lc, 1, i), test::Reaction(r_lc, 1, i), 1e-9, 1));
        }
    }
}

// A restrained bar heated by T = 20 (A = 0.01, E = 2.1E+07, alpha = 1.2E-05): N = A E T
// alpha = 50.4 (4-byte inputs, so 1E-6).
TEST(TemperatureForces, RestrainedBarForces) {
    MechModel mm;
    mm.Node(0, 0, 0);
    mm.Node(kL, 0, 0);
    mm.Material(2.1e7, 8e6, 1.2e-5);
    mm.Section(0.01, 0, 0, 1, 1, 1);
    mm.Member(1, 2);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    TemperatureForces(s, lc, 1, 20);
    EXPECT_EQ(lc.member_load_flag(1), 1);
    EXPECT_TRUE(Near(lc.end_force(1, 1), 50.4, 1e-6));
    EXPECT_TRUE(Near(lc.end_force(1, 7), -50.4, 1e-6));
    FixedEndForces(s, lc, 1, 1, 1, 10); // a member load in the same case adds to it
    EXPECT_TRUE(Near(lc.end_force(1, 1), 50.4 - 7.5, 1e-6));
}

TEST(PrestressForces, RigidEndsAndHingedEndsMatchTheReleasedMember) {
    const double pi = 12, pj = 8, miy = 3, miz = -2, mjy = 5, mjz = 4;
    {
        MechModel mm;
        mm.Node(0, 0, 0);
        mm.Node(kL, 0, 0);
        Materials(mm, false);
        mm.Member(1, 2);
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        PrestressForces(s, lc, 1, pi, pj, miy, miz, mjy, mjz);
        EXPECT_EQ(lc.prestress_flag(1), 1);
        EXPECT_EQ(lc.end_force(1, 1), -10);
        EXPECT_EQ(lc.end_force(1, 7), 10);
        EXPECT_EQ(lc.end_force(1, 5), -miy);
        EXPECT_EQ(lc.end_force(1, 11), mjy);
        EXPECT_TRUE(Near(lc.end_force(1, 3), -(mjy - miy) / kL));
        EXPECT_EQ(lc.end_force(1, 6), -miz);
        EXPECT_EQ(lc.end_force(1, 12), mjz);
        EXPECT_TRUE(Near(lc.end_force(1, 8), -(mjz - miz) / kL));
    }
    for (int code : kCodes)
        for (bool shear : {false, true}) {
            auto load = [&](SolverState& s, CaseTables& lc) {
                PrestressForces(s, lc, 1, pi, pj, miy, miz, mjy, mjz);
            };
            ExpectRow(LoadedFixedMember(code, shear, load), ReleaseReference(code, shear, load),
                      "prestress code=" + std::to_string(code) + " shear=" + std::to_string(shear));
        }
}

} // namespace
} // namespace kvx::solver
