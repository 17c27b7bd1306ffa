// Whole stiffness and load-case phases on little frames, checked against closed-form beam
// theory. Material E = 1000, G = 400; section A = 2, Ix = 1.5, Iy = 0.75, Iz = 1.25 and,
// with shear deformation, shear areas Asy = 0.5, Asz = 0.25.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/force_recovery.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using test::AddNodeLoad;
using test::Disp;
using test::FakeIo;
using test::FatalCalled;
using test::MechModel;
using test::Near;
using test::Reaction;

constexpr double kE = 1000, kG = 400, kA = 2, kIy = 0.75, kIz = 1.25, kAsy = 0.5, kAsz = 0.25;

void Materials(MechModel& mm, bool shear) {
    mm.Material(kE, kG);
    mm.Section(kA, shear ? kAsy : 0, shear ? kAsz : 0, 1.5, kIy, kIz);
}

// Cantilever of length L = 4 along X fixed at node 1, tip load P = -10 at node 2:
// v = P L^3/(3 E I) + P L/(G As), rotation P L^2/(2 E I) (Timoshenko, exact for the
// member); root reactions -P and -P L.
TEST(Frames, CantileverTipLoadsInYAndZ) {
    const double p = -10, l = 4;
    for (bool shear : {false, true}) {
        MechModel mm;
        mm.Node(0, 0, 0, "111111");
        mm.Node(l, 0, 0);
        Materials(mm, shear);
        mm.Member(1, 2);
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        AddNodeLoad(lc, 2, 2, p);
        test::SolveCase(s, lc, io);
        const double vy = p * l * l * l / (3 * kE * kIz) + (shear ? p * l / (kG * kAsy) : 0);
        EXPECT_TRUE(Near(Disp(s, 2, 2), vy));
        EXPECT_TRUE(Near(Disp(s, 2, 6), p * l * l / (2 * kE * kIz)));
        EXPECT_TRUE(Near(Reaction(lc, 1, 2), 10));
        EXPECT_TRUE(Near(Reaction(lc, 1, 6), 40));
        EXPECT_TRUE(Near(lc.end_force(1, 2), 10));
        EXPECT_TRUE(Near(lc.end_force(1, 6), -40));
        EXPECT_TRUE(Near(lc.end_force(1, 8), 10));
        EXPECT_TRUE(Near(lc.end_force(1, 12), 0, 1e-9, 40));
        for (int d : {1, 3, 4, 5})
            EXPECT_EQ(Reaction(lc, 1, d), 0);
        for (int d = 1; d <= 6; ++d)
            EXPECT_EQ(Reaction(lc, 2, d), 0); // free node
        // Load along Z: bending about local y.
        lc = test::NewCase(s);
        AddNodeLoad(lc, 2, 3, p);
        test::SolveCase(s, lc, io);
        const double vz = p * l * l * l / (3 * kE * kIy) + (shear ? p * l / (kG * kAsz) : 0);
        EXPECT_TRUE(Near(Disp(s, 2, 3), vz));
        EXPECT_TRUE(Near(Disp(s, 2, 5), -p * l * l / (2 * kE * kIy)));
        EXPECT_TRUE(Near(Reaction(lc, 1, 3), 10));
        EXPECT_TRUE(Near(Reaction(lc, 1, 5), -40));
        EXPECT_TRUE(Near(Disp(s, 2, 2), 0, 1e-9, 1e-3)); // case 1 is gone
    }
}

// Roll angle 90 and a reference node (node 3 at (0, 0, 5): local y along global Z) turn
// the member's weak plane: a global Y load bends it about local y (Iy, Asz).
TEST(Frames, RollAngleAndReferenceNodeTurnTheSection) {
    const double p = -10, l = 4;
    for (double angle : {90.0, -3.0}) {
        for (bool shear : {false, true}) {
            MechModel mm;
            mm.Node(0, 0, 0, "111111");
            mm.Node(l, 0, 0);
            mm.Node(0, 0, 5, "111111");
            Materials(mm, shear);
            mm.Member(1, 2, 1, 1, angle);
            SolverState s = mm.Build();
            CaseTables lc = test::NewCase(s);
            FakeIo io;
            test::StiffnessPhases(s, io);
            AddNodeLoad(lc, 2, 2, p);
            test::SolveCase(s, lc, io);
            const double vy = p * l * l * l / (3 * kE * kIy) + (shear ? p * l / (kG * kAsz) : 0);
            EXPECT_TRUE(Near(Disp(s, 2, 2), vy)) << angle;
            EXPECT_TRUE(Near(Disp(s, 2, 6), p * l * l / (2 * kE * kIy))) << angle;
            EXPECT_TRUE(Near(Reaction(lc, 1, 2), 10));
            EXPECT_TRUE(Near(Reaction(lc, 1, 6), 40));
            // Shear along local z: section force 3 at end i is -(-10) ... = P along -z.
            EXPECT_TRUE(Near(std::fabs(lc.end_force(1, 3)), 10));
            EXPECT_TRUE(Near(lc.end_force(1, 2), 0, 1e-9, 10));
        }
    }
}

// Fixed-fixed beam L = 8 with P = -10 at the middle node: v = P L^3/(192 E I) +
// P L/(4 G As); end moments P L/8, middle rotation 0.
TEST(Frames, FixedFixedBeamLoadedAtMiddleNode) {
    const double p = -10, l = 8;
    for (bool shear : {false, true}) {
        MechModel mm;
        mm.Node(0, 0, 0, "111111");
        mm.Node(l / 2, 0, 0);
        mm.Node(l, 0, 0, "111111");
        Materials(mm, shear);
        mm.Member(1, 2);
        mm.Member(2, 3);
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        AddNodeLoad(lc, 2, 2, p);
        test::SolveCase(s, lc, io);
        const double v = p * l * l * l / (192 * kE * kIz) + (shear ? p * l / (4 * kG * kAsy) : 0);
        EXPECT_TRUE(Near(Disp(s, 2, 2), v));
        EXPECT_TRUE(Near(Disp(s, 2, 6), 0, 1e-9, 1e-3));
        EXPECT_TRUE(Near(Reaction(lc, 1, 2), 5));
        EXPECT_TRUE(Near(Reaction(lc, 3, 2), 5));
        EXPECT_TRUE(Near(Reaction(lc, 1, 6), 10));
        EXPECT_TRUE(Near(Reaction(lc, 3, 6), -10));
        EXPECT_TRUE(Near(lc.end_force(1, 12), lc.end_force(2, 6), 1e-9, 10)); // continuity
    }
}

// Portal frame in the X-Y plane, columns h = 3, beam b = 4, bases pinned (rotation about Z
// free), horizontal load H = 10 as H/2 at each knee. By antisymmetry each base takes H/2
// and the beam no axial force, so the frame is determinate: vertical reactions -/+ H h/b,
// knee moments H h/2, and by virtual work the sway of both knees is
// H h^3/(6 E I) + H h^2 b/(12 E I) + 2 H h^3/(b^2 E A).
TEST(Frames, PortalWithPinnedBasesUnderHorizontalLoad) {
    const double h = 3, b = 4, hl = 10;
    MechModel mm;
    mm.Node(0, 0, 0, "111110");
    mm.Node(0, h, 0, "001110");
    mm.Node(b, h, 0, "001110");
    mm.Node(b, 0, 0, "111110");
    Materials(mm, false);
    mm.Member(1, 2);
    mm.Member(2, 3);
    mm.Member(4, 3);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    AddNodeLoad(lc, 2, 1, hl / 2);
    AddNodeLoad(lc, 3, 1, hl / 2);
    test::SolveCase(s, lc, io);
    const double sway = hl * h * h * h / (6 * kE * kIz) + hl * h * h * b / (12 * kE * kIz) +
                        2 * hl * h * h * h / (b * b * kE * kA);
    EXPECT_TRUE(Near(Disp(s, 2, 1), sway));
    EXPECT_TRUE(Near(Disp(s, 3, 1), sway));
    EXPECT_TRUE(Near(Reaction(lc, 1, 1), -hl / 2));
    EXPECT_TRUE(Near(Reaction(lc, 4, 1), -hl / 2));
    EXPECT_TRUE(Near(Reaction(lc, 1, 2), -hl * h / b));
    EXPECT_TRUE(Near(Reaction(lc, 4, 2), hl * h / b));
    EXPECT_TRUE(Near(Reaction(lc, 1, 6), 0, 1e-9, 10));
    EXPECT_TRUE(Near(std::fabs(lc.end_force(2, 6)), hl * h / 2));
    EXPECT_TRUE(Near(std::fabs(lc.end_force(2, 12)), hl * h / 2));
    EXPECT_TRUE(Near(Reaction(lc, 2, 3), 0, 1e-9, 10)); // nothing out of plane
}

// Beam 1-2-3 along X (L = 4, load P = -10 at the middle node 2), nodes 1 and 3 fixed.
// End j of member 2 hinged about z: propped cantilever, R3 = -5P/16, R1 = -11P/16,
// M1 = -3PL/16, v = 7 P L^3/(768 E I). Hinges at both outer ends: simple beam, R = -P/2,
// v = P L^3/(48 E I) + P L/(4 G As).
TEST(Frames, EndHingesOnOneEndAndBothEnds) {
    const double p = -10, l = 4;
    {
        MechModel mm;
        mm.Node(0, 0, 0, "111111");
        mm.Node(l / 2, 0, 0);
        mm.Node(l, 0, 0, "111111");
        Materials(mm, false);
        mm.Member(1, 2);
        mm.Member(2, 3, 1, 1, 0, 11); // end j hinged about z and about y
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        AddNodeLoad(lc, 2, 2, p);
        AddNodeLoad(lc, 2, 3, p);
        test::SolveCase(s, lc, io);
        EXPECT_TRUE(Near(Disp(s, 2, 2), 7 * p * l * l * l / (768 * kE * kIz)));
        EXPECT_TRUE(Near(Disp(s, 2, 3), 7 * p * l * l * l / (768 * kE * kIy)));
        EXPECT_TRUE(Near(Reaction(lc, 3, 2), -5 * p / 16));
        EXPECT_TRUE(Near(Reaction(lc, 1, 2), -11 * p / 16));
        EXPECT_TRUE(Near(Reaction(lc, 1, 6), -3 * p * l / 16));
        EXPECT_TRUE(Near(Reaction(lc, 3, 6), 0, 1e-9, 10));
        EXPECT_TRUE(Near(Reaction(lc, 3, 3), -5 * p / 16));
        EXPECT_TRUE(Near(Reaction(lc, 3, 5), 0, 1e-9, 10));
    }
    for (bool shear : {false, true}) {
        MechModel mm;
        mm.Node(0, 0, 0, "111111");
        mm.Node(l / 2, 0, 0);
        mm.Node(l, 0, 0, "111111");
        Materials(mm, shear);
        mm.Member(1, 2, 1, 1, 0, 1000); // end i hinged about z
        mm.Member(2, 3, 1, 1, 0, 10);   // end j hinged about z
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        AddNodeLoad(lc, 2, 2, p);
        test::SolveCase(s, lc, io);
        const double v = p * l * l * l / (48 * kE * kIz) + (shear ? p * l / (4 * kG * kAsy) : 0);
        EXPECT_TRUE(Near(Disp(s, 2, 2), v));
        EXPECT_TRUE(Near(Reaction(lc, 1, 2), 5));
        EXPECT_TRUE(Near(Reaction(lc, 3, 2), 5));
        EXPECT_TRUE(Near(Reaction(lc, 1, 6), 0, 1e-9, 10));
        EXPECT_TRUE(Near(Reaction(lc, 3, 6), 0, 1e-9, 10));
    }
}

// A horizontal member (L = 4, no shear deformation) fixed at node 1; node 2 rides on a
// 30-degree slope: restrained along its own y (normal to the slope), x along the slope.
// Load H = 10 along global X. With ka = E A / L, kb = 3 E Iz / L^3 (tip rotation free):
// slope displacement t = H c/(ka c^2 + kb s^2), support force along own y
// R = H s - t c s (ka - kb). The axis matrix is held in 4-byte reals, so 1E-6.
TEST(Frames, RollerOnInclinedNodeReactsInItsOwnAxes) {
    const double l = 4, hl = 10;
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(l, 0, 0, "010000");
    mm.Node(l + c, sn, 0, "111111"); // X-node
    mm.Node(l, 1, 0, "111111");      // Y-node
    Materials(mm, false);
    mm.Member(1, 2);
    mm.Inclined(2, 3, 4);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    // The node load block turns a global load into the node's own axes.
    AddNodeLoad(lc, 2, 1, hl * c);
    AddNodeLoad(lc, 2, 2, -hl * sn);
    test::SolveCase(s, lc, io);
    const double ka = kE * kA / l, kb = 3 * kE * kIz / (l * l * l);
    const double t = hl * c / (ka * c * c + kb * sn * sn);
    EXPECT_TRUE(Near(Disp(s, 2, 1), t, 1e-6));
    EXPECT_EQ(Disp(s, 2, 2), 0);
    EXPECT_TRUE(Near(Reaction(lc, 2, 2), hl * sn - t * c * sn * (ka - kb), 1e-6));
    EXPECT_EQ(Reaction(lc, 2, 1), 0); // free along the slope
    // Root: the member's axial force and shear.
    EXPECT_TRUE(Near(Reaction(lc, 1, 1), -ka * t * c, 1e-6));
    EXPECT_TRUE(Near(Reaction(lc, 1, 2), -kb * t * sn, 1e-6));
}

// Both ends of a cantilever (L = 4 along X) are inclined nodes whose own x is global Y
// (own y = -X, own z = Z). A tip load P = -10 along the tip's own x is a global Y load:
// own-x deflection P L^3/(3 E Iz), root reactions along the root's own axes: x = 10
// (global Y), z moment 40.
TEST(Frames, MemberWithBothEndsInclined) {
    const double p = -10, l = 4;
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(l, 0, 0);
    mm.Node(0, 1, 0, "111111");
    mm.Node(-1, 0, 0, "111111");
    mm.Node(l, 1, 0, "111111");
    mm.Node(l - 1, 0, 0, "111111");
    Materials(mm, false);
    mm.Member(1, 2);
    mm.Inclined(1, 3, 4);
    mm.Inclined(2, 5, 6);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    AddNodeLoad(lc, 2, 1, p);
    test::SolveCase(s, lc, io);
    EXPECT_TRUE(Near(Disp(s, 2, 1), p * l * l * l / (3 * kE * kIz)));
    EXPECT_TRUE(Near(Disp(s, 2, 2), 0, 1e-9, 1e-3));
    EXPECT_TRUE(Near(Disp(s, 2, 6), p * l * l / (2 * kE * kIz)));
    EXPECT_TRUE(Near(Reaction(lc, 1, 1), 10));
    EXPECT_TRUE(Near(Reaction(lc, 1, 2), 0, 1e-9, 10));
    EXPECT_TRUE(Near(Reaction(lc, 1, 6), 40));
    EXPECT_TRUE(Near(lc.end_force(1, 2), 10)); // member axes are unchanged
    EXPECT_TRUE(Near(lc.end_force(1, 6), -40));
}

// Two parallel cantilevers (L = 4, tips 2 and 4); node 4 is tied to node 2 in y only.
// A tip load P = -10 on either tip is shared: v = P/(2 kb), kb = 3 E Iz/L^3.
TEST(Frames, DependentNodeTiedToItsMasterInSomeComponents) {
    const double p = -10, l = 4;
    for (int loaded : {2, 4}) {
        MechModel mm;
        mm.Node(0, 0, 0, "111111");
        mm.Node(l, 0, 0);
        mm.Node(0, 0, 2, "111111");
        mm.Node(l, 0, 2, "010000", 2);
        Materials(mm, false);
        mm.Member(1, 2);
        mm.Member(3, 4);
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        AddNodeLoad(lc, loaded, 2, p);
        AddNodeLoad(lc, 4, 1, 5.0); // untied: node 4 moves alone in x
        test::SolveCase(s, lc, io);
        const double kb = 3 * kE * kIz / (l * l * l);
        EXPECT_TRUE(Near(Disp(s, 2, 2), p / (2 * kb))) << loaded;
        EXPECT_EQ(Disp(s, 4, 2), Disp(s, 2, 2));
        EXPECT_TRUE(Near(Disp(s, 4, 1), 5.0 * l / (kE * kA)));
        EXPECT_EQ(Disp(s, 2, 1), 0);
        EXPECT_TRUE(Near(Reaction(lc, 1, 2), 5));
        EXPECT_TRUE(Near(Reaction(lc, 3, 2), 5));
        EXPECT_TRUE(Near(lc.end_force(2, 8), 5)); // tip shear of the tied cantilever
    }
}

// Cantilever tip (L = 4) on a spring Ky = 30: v = P/(kb + Ky), with the cantilever's tip
// stiffness kb = 3 E Iz/L^3 (tip rotation free).
// A spring on the fixed root changes nothing; the listing keeps its restraint reactions.
TEST(Frames, ElasticSupport) {
    const double p = -10, l = 4, ky = 30;
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(l, 0, 0);
    Materials(mm, false);
    mm.Member(1, 2);
    mm.Spring(2, {0, ky, 0, 0, 0, 0});
    mm.Spring(1, {100, 100, 100, 100, 100, 100});
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    AddNodeLoad(lc, 2, 2, p);
    test::SolveCase(s, lc, io);
    const double kb = 3 * kE * kIz / (l * l * l);
    const double v = p / (kb + ky);
    EXPECT_TRUE(Near(Disp(s, 2, 2), v));
    EXPECT_TRUE(Near(Reaction(lc, 1, 2), -kb * v));
    // Output phase: reaction table from the reaction file, springs added by the listing.
    s.disp_table.Create(1, 12, 1, 1);
    s.react_table.Create(1, 12, 1, 1);
    for (int k = 1; k <= 12; ++k) {
        s.disp_table(k, 1) = static_cast<float>(s.dof_disp(k));
        s.react_table(k, 1) = static_cast<float>(lc.dof_force(k));
    }
    const float root_y = s.react_table(2, 1), root_rz = s.react_table(6, 1);
    ElasticSupportReactions(s);
    EXPECT_EQ(s.react_table(2, 1), root_y); // restrained: kept, no spring term
    EXPECT_EQ(s.react_table(6, 1), root_rz);
    EXPECT_TRUE(Near(s.react_table(8, 1), -ky * v, 1e-6));
    EXPECT_EQ(s.react_table(7, 1), 0);
}

// Two-member beam (L = 8), node 1 fixed, node 3 fixed with a settlement d = 0.01 in y:
// V = 12 E I d/(L^3 (1 + phi)), phi = 12 E I/(G As L^2), end moments -V L/2, middle
// node d/2. A value given for a DOF that has an equation is not applied.
TEST(Frames, PrescribedSettlement) {
    const double l = 8, d = 0.01;
    for (bool shear : {false, true}) {
        MechModel mm;
        mm.Node(0, 0, 0, "111111");
        mm.Node(l / 2, 0, 0);
        mm.Node(l, 0, 0, "111111");
        Materials(mm, shear);
        mm.Member(1, 2);
        mm.Member(2, 3);
        SolverState s = mm.Build();
        CaseTables lc = test::NewCase(s);
        FakeIo io;
        test::StiffnessPhases(s, io);
        lc.prescribed(3, 2) = static_cast<float>(d);
        lc.prescribed(2, 1) = 0.5f; // free DOF: ignored
        test::SolveCase(s, lc, io);
        const double dd = static_cast<float>(d);
        const double phi = shear ? 12 * kE * kIz / (kG * kAsy * l * l) : 0;
        const double v = 12 * kE * kIz * dd / (l * l * l * (1 + phi));
        EXPECT_TRUE(Near(Disp(s, 3, 2), dd));
        EXPECT_TRUE(Near(Disp(s, 2, 2), dd / 2));
        EXPECT_EQ(Disp(s, 2, 1), 0);
        EXPECT_TRUE(Near(Reaction(lc, 3, 2), v));
        EXPECT_TRUE(Near(Reaction(lc, 1, 2), -v));
        EXPECT_TRUE(Near(Reaction(lc, 1, 6), -v * l / 2));
        EXPECT_TRUE(Near(Reaction(lc, 3, 6), -v * l / 2));
        EXPECT_TRUE(Near(Reaction(lc, 1, 1), 0, 1e-9, 1)); // no axial force from 0.5
        // The next case starts without the settlement.
        lc = test::NewCase(s);
        test::SolveCase(s, lc, io);
        EXPECT_EQ(Disp(s, 3, 2), 0);
        EXPECT_EQ(Reaction(lc, 3, 2), 0);
    }
}

// Node 2 is tied in y to the restrained node 1, which settles by d; node 2 is the tip of a
// cantilever from node 3 (L = 4): the tip takes d (not its own row's value), tip force
// 3 E I d/L^3.
TEST(Frames, TiedComponentTakesItsMastersPrescribedValue) {
    const double l = 4, d = 0.25;
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(0, 0, 2, "010000", 1);
    mm.Node(-l, 0, 2, "111111");
    Materials(mm, false);
    mm.Member(3, 2);
    SolverState s = mm.Build();
    CaseTables lc = test::NewCase(s);
    FakeIo io;
    test::StiffnessPhases(s, io);
    lc.prescribed(1, 2) = static_cast<float>(d);
    lc.prescribed(2, 2) = 0.75f; // its own row is not used for a tied component
    test::SolveCase(s, lc, io);
    EXPECT_EQ(Disp(s, 2, 2), d);
    EXPECT_TRUE(Near(Disp(s, 2, 6), 1.5 * d / l)); // rotation of a propped tip: 3d/(2L)
    EXPECT_TRUE(Near(Reaction(lc, 3, 2), -3 * kE * kIz * d / (l * l * l)));
}

TEST(Frames, MechanismIs401) {
    MechModel mm;
    mm.Node(0, 0, 0, "111111");
    mm.Node(4, 0, 0);
    Materials(mm, false);
    mm.Member(1, 2, 1, 1, 0, 1000); // hinged at the root about z
    SolverState s = mm.Build();
    FakeIo io;
    try {
        test::StiffnessPhases(s, io);
        FAIL();
    } catch (const FatalCalled& f) {
        EXPECT_EQ(f.code, 401);
    }
}

} // namespace
} // namespace kvx::solver
