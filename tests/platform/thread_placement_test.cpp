#include <gtest/gtest.h>

#include <thread>

#include "platform/thread_placement.h"

namespace kvx {
namespace {

// A helper kept off the processor of the thread that started it never runs there, however
// often it gives the processor up.
TEST(ThreadPlacement, AHelperKeptOffAProcessorNeverRunsOnIt) {
    if (UsableCpuCount() < 2) GTEST_SKIP() << "one processor";
    const int here = CurrentCpu();
    ASSERT_GE(here, 0);
    bool met = false;
    std::thread helper([&] {
        KeepOffCpu(here);
        for (int i = 0; i < 2000; ++i) {
            if (CurrentCpu() == here) met = true;
            YieldCpu();
        }
    });
    helper.join();
    EXPECT_FALSE(met);
}

TEST(ThreadPlacement, NoProcessorToKeepOffChangesNothing) {
    const int before = UsableCpuCount();
    std::thread helper([&] {
        KeepOffCpu(-1);
        EXPECT_EQ(UsableCpuCount(), before);
        KeepOffCpu(CurrentCpu());
        EXPECT_EQ(UsableCpuCount(), before > 1 ? before - 1 : before);
    });
    helper.join();
    EXPECT_EQ(UsableCpuCount(), before); // the caller's own processors are its own
}

} // namespace
} // namespace kvx
