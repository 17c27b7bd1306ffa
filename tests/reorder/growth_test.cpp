// The reordering program's reading and writing cost in proportion to the model file: a
// model with 10 n node-load records takes at most about 10 times the one with n.
#include <gtest/gtest.h>

#include <string>

#include "common/cost_growth.h"
#include "common/temp_dir.h"
#include "reorder/reorder_flow.h"

namespace kvx::reorder {
namespace {

// A chain of 20 members with its nodes numbered outwards from the middle, one load case of
// n node-load records.
std::string Chain(int n) {
    std::string t = "CHAIN\r\n21,1,1,20,0,0\r\n";
    for (int i = 1; i <= 21; ++i)
        t += std::to_string(i) + "," + std::to_string(i - 1) + ",0,0," + (i == 1 ? "111111" : "0") +
             ",0\r\n";
    t += "1,2.05E+08,7.9E+07,1.2E-05\r\n1,.01,.005,.005,2E-05,1E-05,2E-05\r\n";
    auto node = [](int k) { return k % 2 ? 11 - (k + 1) / 2 : 11 + k / 2; };
    for (int m = 1; m <= 20; ++m)
        t += std::to_string(m) + "," + std::to_string(node(m - 1)) + "," + std::to_string(node(m)) +
             ",1,1,0,0\r\n";
    t += "1,0,0\r\nLOADS\r\n" + std::to_string(n) + ",0,0,0,0\r\n";
    for (int r = 0; r < n; ++r)
        t += std::to_string(r % 20 + 2) + ",0,1.5,-1,.25,0,0,2.5E-03\r\n";
    return t;
}

TEST(ReorderGrowth, CostGrowsLinearlyWithTheLoadRecords) {
    test::TempDir dir;
    test::WriteBytes(dir.File("SMALL.KMD"), Chain(300));
    test::WriteBytes(dir.File("LARGE.KMD"), Chain(3000));
    auto run = [&](const char* name) {
        return [&dir, name] {
            HeadlessReorderScreen screen;
            ReorderState state;
            screen.choice = dir.File(name);
            EXPECT_EQ(RunReorder(screen, state, dir.File("DRIVE")), 0);
        };
    };
    EXPECT_LE(test::CostRatio(run("SMALL.KMD"), run("LARGE.KMD")), test::kLinearRatio);
}

} // namespace
} // namespace kvx::reorder
