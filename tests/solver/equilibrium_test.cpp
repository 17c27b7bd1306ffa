// Global equilibrium of whole runs: for every load case of a table of 3-D frames, the loads
// applied and the forces the supports and springs exert on the structure sum to zero in all
// three force and all three moment components (moments about the origin).
//
// Y is vertical. The applied loads of each case are written out by hand as resultants: a
// point force or moment where it acts, a uniform load as its total at the member's middle.
// Temperature, prestress and prescribed displacements apply no net load. Reactions come
// from the ".RAC" records (global axes, an inclined node's own axes there), spring forces
// are -K d from the ".DSP" records; a dependent node's record holds the tie's force, which
// is internal and left out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

using V3 = std::array<double, 3>;

V3 Sub(const V3& a, const V3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) {
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / l, a[1] / l, a[2] / l};
}

// One applied force f and moment m acting at point p.
struct Applied {
    V3 p, f, m;
};

struct Frame {
    const char* name;
    const char* cdt;
    std::map<int, V3> nodes;                    // node -> coordinates (as in the file)
    std::map<int, std::array<int, 2>> inclined; // node -> (x node, y-plane node)
    std::map<int, std::array<double, 6>> springs;
    std::vector<int> dependent; // nodes tied to a master: their records are internal forces
    std::vector<std::vector<Applied>> cases;
};

// Table: a frame with fixed, pinned and partly restrained bases (one restrained only about
// z), columns up and down with roll angles and a reference node, a hinged diagonal, every
// local and global member load type, self weight, node loads with range pairs, temperature,
// prestress and a support settlement.
const char kTableCdt[] = "TABLE FRAME\n"
                         "8,1,1,9,0,0\n"
                         "1,0,0,0,111111,0\n"
                         "2,6,0,0,111000,0\n"
                         "3,6,0,4,111000,0\n"
                         "4,0,0,4,1,0\n"
                         "5,0,3.5,0,0,0\n"
                         "6,6,3.5,0,0,0\n"
                         "7,6,3.5,4,0,0\n"
                         "8,0,3.5,4,0,0\n"
                         "1,2.05E+08,7.9E+07,1.2E-05\n"
                         "1,.01,.005,.005,2E-05,1E-05,2E-05\n"
                         "1,1,5,1,1,0,0\n"
                         "2,2,6,1,1,90,0\n"
                         "3,3,7,1,1,-1,0\n"
                         "4,8,4,1,1,30,0\n"
                         "5,5,6,1,1,0,0\n"
                         "6,6,7,1,1,0,0\n"
                         "7,7,8,1,1,0,11\n"
                         "8,8,5,1,1,0,0\n"
                         "9,5,7,1,1,20,1111\n"
                         "3,0,0\n"
                         "LOCAL LOADS\n"
                         "3,0,10,0,0\n"
                         "5,0,10,0,-3,0,2,0\n"
                         "6,7,0,-5,0,1,0,0\n"
                         "5,-8,0,0,4,0,0,-1\n"
                         "5,0,2,-12,2\n"
                         "5,0,8,-3,0\n"
                         "5,0,9,2,0\n"
                         "5,0,6,5,1\n"
                         "5,0,5,-4,4\n"
                         "5,0,4,3,3\n"
                         "5,0,1,7,1.5\n"
                         "5,0,7,1,0\n"
                         "5,0,10,.5,0\n"
                         "5,0,3,6,5\n"
                         "GLOBAL LOADS\n"
                         "0,0,10,1,1\n"
                         "6,0,18,-2,0\n"
                         "9,0,17,1.5,0\n"
                         "9,0,19,-1,0\n"
                         "1,0,12,-10,2\n"
                         "4,0,11,4,1\n"
                         "2,0,13,3,1\n"
                         "3,0,15,2,1\n"
                         "7,0,16,-3,2\n"
                         "8,0,14,1,1\n"
                         "5,0,22,-77,0\n"
                         "5,8,20\n"
                         "6,0,10,10,1,2,1,2\n"
                         "SETTLEMENT\n"
                         "0,1,0,0,0\n"
                         "1,0,-.001,0,0,0,.0005\n";

// Special nodes: an inclined roller (restrained along its own y only) whose axes point
// off every global axis, an elastic support on a free node, a node tied to its master in
// the direction of their offset, a node at its master's place tied in everything, a column
// pointing down with a roll angle and a skew beam with a hinge.
const char kSpecialCdt[] = "SPECIAL NODES\n"
                           "8,1,1,8,1,1\n"
                           "1,0,0,0,111111,0\n"
                           "2,4,0,0,10000,0\n"
                           "3,4,3,0,0,0\n"
                           "4,0,3,0,0,0\n"
                           "5,0,3,3,0,0\n"
                           "6,4,3,3,1000,3\n"
                           "7,4,3,0,111111,3\n"
                           "8,8,3,0,0,0\n"
                           "1,2.05E+08,7.9E+07,1.2E-05\n"
                           "1,.01,.005,.005,2E-05,1E-05,2E-05\n"
                           "1,1,2,1,1,0,0\n"
                           "2,2,3,1,1,0,0\n"
                           "3,3,4,1,1,0,0\n"
                           "4,4,1,1,1,45,0\n"
                           "5,4,5,1,1,0,0\n"
                           "6,5,6,1,1,0,0\n"
                           "7,7,8,1,1,0,0\n"
                           "8,3,5,1,1,15,1\n"
                           "5,1000,2000,500,10,20,30\n"
                           "2,5,8\n"
                           "2,0,0\n"
                           "NODE AND MEMBER LOADS\n"
                           "4,0,2,0,0\n"
                           "2,0,3,-4,5,0,1,0\n"
                           "6,0,0,0,-7,2,0,0\n"
                           "8,0,0,-2,0,0,0,0\n"
                           "5,0,1,1,1,0,0,0\n"
                           "2,0,17,2,0\n"
                           "4,0,13,5,1\n"
                           "TEMPERATURE, SETTLEMENT\n"
                           "0,1,0,1,0\n"
                           "1,.002,0,0,0,.001,0\n"
                           "1,8,15\n";

std::vector<Frame> Frames() {
    const double diag = std::sqrt(52.0); // member 5-7 of the table frame
    Frame table{"table frame",
                kTableCdt,
                {{1, {0, 0, 0}},
                 {2, {6, 0, 0}},
                 {3, {6, 0, 4}},
                 {4, {0, 0, 4}},
                 {5, {0, 3.5, 0}},
                 {6, {6, 3.5, 0}},
                 {7, {6, 3.5, 4}},
                 {8, {0, 3.5, 4}}},
                {},
                {},
                {},
                {
                    // Local loads on member 5 (5 -> 6 along X, angle 0: member axes = X, Y, Z).
                    {{{0, 3.5, 0}, {10, 0, -3}, {0, 2, 0}},
                     {{6, 3.5, 0}, {0, -5, 0}, {1, 0, 0}},
                     {{6, 3.5, 4}, {0, -5, 0}, {1, 0, 0}},
                     {{0, 3.5, 0}, {0, 0, 4}, {0, 0, -1}},
                     {{0, 3.5, 4}, {0, 0, 4}, {0, 0, -1}},
                     {{2, 3.5, 0}, {0, -12, 0}, {0, 0, 0}}, // type 2, a = 2
                     {{3, 3.5, 0}, {0, -18, 0}, {0, 0, 0}}, // type 8: -3 x 6
                     {{3, 3.5, 0}, {0, 0, 12}, {0, 0, 0}},  // type 9: 2 x 6
                     {{1, 3.5, 0}, {0, 0, 0}, {0, 0, 5}},   // type 6
                     {{4, 3.5, 0}, {0, 0, 0}, {0, -4, 0}},  // type 5
                     {{3, 3.5, 0}, {0, 0, 0}, {3, 0, 0}},   // type 4
                     {{1.5, 3.5, 0}, {7, 0, 0}, {0, 0, 0}}, // type 1
                     {{3, 3.5, 0}, {6, 0, 0}, {0, 0, 0}},   // type 7: 1 x 6
                     {{3, 3.5, 0}, {0, 0, 0}, {3, 0, 0}},   // type 10: .5 x 6
                     {{5, 3.5, 0},
                      {0, 0, 6},
                      {0, 0, 0}}}, // type 3, a = 5
                                   // Global-direction loads, self weight, temperature, prestress.
                    {{{6, 3.5, 2}, {0, -8, 0}, {0, 0, 0}},                // 18 on 6 -> 7
                     {{3, 3.5, 2}, {1.5 * diag, 0, 0}, {0, 0, 0}},        // 17 on 5 -> 7
                     {{3, 3.5, 2}, {0, 0, -diag}, {0, 0, 0}},             // 19 on 5 -> 7
                     {{0, 2, 0}, {0, -10, 0}, {0, 0, 0}},                 // 12 on 1 -> 5
                     {{0, 2.5, 4}, {4, 0, 0}, {0, 0, 0}},                 // 11 on 8 -> 4
                     {{6, 1, 0}, {0, 0, 3}, {0, 0, 0}},                   // 13 on 2 -> 6
                     {{6, 1, 4}, {0, 0, 0}, {0, 2, 0}},                   // 15 on 3 -> 7
                     {{4, 3.5, 4}, {0, 0, 0}, {0, 0, -3}},                // 16 on 7 -> 8
                     {{0, 3.5, 3}, {0, 0, 0}, {1, 0, 0}},                 // 14 on 8 -> 5
                     {{3, 3.5, 0}, {0, -77 * .01f * 6.0, 0}, {0, 0, 0}}}, // 22: A wp L
                    {},
                }};
    Frame special{"special nodes",
                  kSpecialCdt,
                  {{1, {0, 0, 0}},
                   {2, {4, 0, 0}},
                   {3, {4, 3, 0}},
                   {4, {0, 3, 0}},
                   {5, {0, 3, 3}},
                   {6, {4, 3, 3}},
                   {7, {4, 3, 0}},
                   {8, {8, 3, 0}}},
                  {{2, {5, 8}}},
                  {{5, {1000, 2000, 500, 10, 20, 30}}},
                  {6, 7},
                  {
                      {{{4, 0, 0}, {3, -4, 5}, {0, 1, 0}},
                       {{4, 3, 3}, {0, 0, -7}, {2, 0, 0}},
                       {{8, 3, 0}, {0, -2, 0}, {0, 0, 0}},
                       {{0, 3, 3}, {1, 1, 1}, {0, 0, 0}},
                       {{4, 1.5, 0}, {6, 0, 0}, {0, 0, 0}}, // 17 on 2 -> 3: 2 x 3
                       {{0, 2, 0}, {0, 0, 5}, {0, 0, 0}}},  // 13 on 4 -> 1, a = 1
                      {},
                  }};
    return {table, special};
}

class Equilibrium : public test::SolverRunTest {};

TEST_F(Equilibrium, ReactionsBalanceTheAppliedLoadsInAllSixComponents) {
    for (const Frame& fr : Frames()) {
        SCOPED_TRACE(fr.name);
        WriteCrLf("FRAME.CDT", fr.cdt);
        r_ = test::RunResult{};
        RunOn("FRAME.CDT");
        ASSERT_EQ(r_.status, kRunDone) << (r_.io.error_stops.empty() ? "" : r_.io.error_stops[0]);
        const std::string dsp = ReadBytes("FRAME.DSP"), rac = ReadBytes("FRAME.RAC");
        ASSERT_EQ(r_.io.fatal_codes.size(), 0u);
        for (std::size_t c = 1; c <= fr.cases.size(); ++c) {
            SCOPED_TRACE("case " + std::to_string(c));
            V3 force{}, moment{};
            double scale = 1;
            auto add = [&](const V3& p, const V3& f, const V3& m) {
                const V3 pm = Cross(p, f);
                for (int i = 0; i < 3; ++i) {
                    force[i] += f[i];
                    moment[i] += pm[i] + m[i];
                    scale = std::max({scale, std::fabs(f[i]), std::fabs(m[i]), std::fabs(pm[i])});
                }
            };
            for (const Applied& a : fr.cases[c - 1])
                add(a.p, a.f, a.m);
            // Reactions, turned into global axes at an inclined node.
            for (std::size_t r = 0; (r + 1) * 1202 <= rac.size(); ++r) {
                int16_t n;
                std::memcpy(&n, rac.data() + r * 1202, 2);
                if (std::find(fr.dependent.begin(), fr.dependent.end(), n) != fr.dependent.end())
                    continue;
                V3 f, m;
                for (int k = 0; k < 3; ++k) {
                    f[k] = test::ResultSlot(rac, kReactionRecords, int(r) + 1, k + 1, int(c));
                    m[k] = test::ResultSlot(rac, kReactionRecords, int(r) + 1, k + 4, int(c));
                }
                const auto inc = fr.inclined.find(n);
                if (inc != fr.inclined.end()) {
                    const V3 p = fr.nodes.at(n);
                    const V3 ax = Unit(Sub(fr.nodes.at(inc->second[0]), p));
                    const V3 az = Unit(Cross(ax, Sub(fr.nodes.at(inc->second[1]), p)));
                    const V3 ay = Cross(az, ax);
                    V3 gf{}, gm{};
                    for (int i = 0; i < 3; ++i) {
                        gf[i] = ax[i] * f[0] + ay[i] * f[1] + az[i] * f[2];
                        gm[i] = ax[i] * m[0] + ay[i] * m[1] + az[i] * m[2];
                    }
                    f = gf, m = gm;
                }
                add(fr.nodes.at(n), f, m);
            }
            for (const auto& [n, k] : fr.springs) {
                V3 f, m;
                for (int j = 0; j < 3; ++j) {
                    f[j] = -k[j] * test::ResultSlot(dsp, kDisplacementRecords, n, j + 1, int(c));
                    m[j] =
                        -k[j + 3] * test::ResultSlot(dsp, kDisplacementRecords, n, j + 4, int(c));
                }
                add(fr.nodes.at(n), f, m);
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(force[i], 0, 2e-5 * scale) << "force component " << i + 1;
                EXPECT_NEAR(moment[i], 0, 2e-5 * scale) << "moment component " << i + 1;
            }
        }
    }
}

} // namespace
} // namespace kvx::solver
