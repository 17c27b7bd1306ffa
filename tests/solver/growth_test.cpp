// A whole headless run costs in proportion to its input: a load case of 10 n node-load
// records takes at most about 10 times the run with n records.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/cost_growth.h"
#include "solver/support/run_fixture.h"

namespace kvx::solver {
namespace {

// A cantilever of 20 members along X with one load case of n node-load records, cycling
// over the free nodes.
std::string Chain(int n) {
    std::string t = "CHAIN\n21,1,1,20,0,0\n";
    for (int i = 1; i <= 21; ++i)
        t += std::to_string(i) + "," + std::to_string(i - 1) + ",0,0," + (i == 1 ? "111111" : "0") +
             ",0\n";
    t += "1,2.05E+08,7.9E+07,1.2E-05\n1,.01,.005,.005,2E-05,1E-05,2E-05\n";
    for (int m = 1; m <= 20; ++m)
        t += std::to_string(m) + "," + std::to_string(m) + "," + std::to_string(m + 1) +
             ",1,1,0,0\n";
    t += "1,0,0\nLOADS\n" + std::to_string(n) + ",0,0,0,0\n";
    for (int r = 0; r < n; ++r)
        t += std::to_string(r % 20 + 2) + ",0,1.5,-1,.25,0,0,2.5E-03\n";
    return t;
}

class Growth : public test::SolverRunTest {};

TEST_F(Growth, WholeRunCostGrowsLinearlyWithTheLoadRecords) {
    WriteCrLf("SMALL.CDT", Chain(300));
    WriteCrLf("LARGE.CDT", Chain(3000));
    auto run = [this](const char* name) {
        return [this, name] {
            r_ = test::RunResult{};
            RunOn(name);
            EXPECT_EQ(r_.status, kRunDone);
        };
    };
    EXPECT_LE(kvx::test::CostRatio(run("SMALL.CDT"), run("LARGE.CDT")), kvx::test::kLinearRatio);
}

// The cost measured is the process's: a quadratic step done on a helper thread shows.
TEST(GrowthMeasure, CountsTheWorkOfHelperThreads) {
    auto on_helper = [](long n) {
        return [n] {
            std::thread helper([n] {
                volatile long sum = 0;
                for (long i = 0; i < n * n; ++i)
                    sum = sum + i;
            });
            helper.join();
        };
    };
    EXPECT_GT(kvx::test::CostRatio(on_helper(1000), on_helper(10000)), kvx::test::kLinearRatio);
}

} // namespace
} // namespace kvx::solver
