// Axes of vertical members (along Y) against their geometric definition: with angle 0 the
// member's z axis is global Z and y = z x x; a roll angle turns y and z about x by the
// angle (y' = y cos b + z sin b, z' = z cos b - y sin b); a reference node puts local y
// towards the node, in the plane of the member and the node.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "solver/member_axes.h"
#include "support/mech_model.h"

namespace kvx::solver {
namespace {

using V3 = std::array<double, 3>;

V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Case {
    const char* name;
    double length;   // signed: > 0 up, < 0 down
    double angle;    // member angle: roll in degrees, or -3 for reference node 3
    V3 ref{0, 0, 0}; // reference node 3, relative to the start node
};

TEST(VerticalMemberAxes, MatchTheGeometricDefinition) {
    const Case cases[] = {
        {"up, angle 0", 3, 0},
        {"down, angle 0", -3, 0},
        {"up, roll 30", 3, 30},
        {"down, roll 30", -3, 30},
        {"up, roll 90", 2.5, 90},
        {"down, roll 135", -2.5, 135},
        {"down, roll 250", -4, 250},
        {"up, reference node off in X and Z", 3, -3, {2, 1, -1}},
        {"down, reference node off in X and Z", -3, -3, {2, 1, -1}},
        {"down, reference node along -Z", -4, -3, {0, -2, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const V3 p0{1, 2, -1};
        test::MechModel mm;
        mm.Node(p0[0], p0[1], p0[2]);
        mm.Node(p0[0], p0[1] + c.length, p0[2]);
        mm.Node(p0[0] + c.ref[0], p0[1] + c.ref[1], p0[2] + c.ref[2]);
        mm.Material(1000, 400);
        mm.Section(1, 0, 0, 1, 1, 1);
        mm.Member(1, 2, 1, 1, c.angle);
        const DirectionCosines s = MemberRotation(mm.Build(), 1);

        const V3 x{0, c.length > 0 ? 1.0 : -1.0, 0};
        V3 y, z;
        if (c.angle >= 0) {
            const V3 z0{0, 0, 1};
            const V3 y0 = Cross(z0, x);
            const double b = c.angle * M_PI / 180, cb = std::cos(b), sb = std::sin(b);
            for (int i = 0; i < 3; ++i) {
                y[i] = y0[i] * cb + z0[i] * sb;
                z[i] = z0[i] * cb - y0[i] * sb;
            }
        } else {
            // The part of the way to the reference node across the member.
            const double along = Dot(c.ref, x);
            V3 w{c.ref[0] - along * x[0], c.ref[1] - along * x[1], c.ref[2] - along * x[2]};
            const double l = std::sqrt(Dot(w, w));
            y = {w[0] / l, w[1] / l, w[2] / l};
            z = Cross(x, y);
        }
        const V3 rows[3] = {x, y, z};
        for (int a = 1; a <= 3; ++a)
            for (int b = 1; b <= 3; ++b)
                EXPECT_NEAR(Rot(s, a, b), rows[a - 1][b - 1], 1e-6) << "R(" << a << "," << b << ")";
    }
}

} // namespace
} // namespace kvx::solver
