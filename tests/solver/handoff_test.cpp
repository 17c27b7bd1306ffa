// Values handed between threads: taken in the order given, every one given before the
// close, none after a stop; a stop frees a thread waiting to give or to take.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "solver/handoff.h"

namespace kvx::solver {
namespace {

TEST(Handoff, ValuesComeInTheirOrderThenNoneOnceClosed) {
    // Unique pointers: a value is moved through, never copied.
    Handoff<std::unique_ptr<int>> h(3);
    constexpr int kCount = 2000;
    std::thread giver([&h] {
        for (int i = 1; i <= kCount; ++i)
            ASSERT_TRUE(h.Push(std::make_unique<int>(i)));
        h.Close();
    });
    std::vector<int> taken;
    while (std::optional<std::unique_ptr<int>> v = h.Pop())
        taken.push_back(**v);
    giver.join();
    ASSERT_EQ(taken.size(), std::size_t(kCount));
    for (int i = 1; i <= kCount; ++i)
        EXPECT_EQ(taken[std::size_t(i - 1)], i);
    EXPECT_FALSE(h.Pop()); // closed stays closed
}

TEST(Handoff, ValuesGivenBeforeTheCloseAreAllTaken) {
    Handoff<int> h(4);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(h.Push(i));
    h.Close();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(h.Pop(), i);
    EXPECT_FALSE(h.Pop());
}

// Long enough for a thread started to be waiting (a wait missed only weakens the test).
void LetItWait() {
    ::usleep(50000);
}

TEST(Handoff, AStopDropsTheValuesAndFreesAWaitingThread) {
    {
        // A giver waiting for room.
        Handoff<int> h(1);
        ASSERT_TRUE(h.Push(1));
        bool given = true;
        std::thread giver([&] { given = h.Push(2); });
        LetItWait();
        h.Stop();
        giver.join();
        EXPECT_FALSE(given);
        EXPECT_FALSE(h.Pop()); // the value in hand is dropped too
        EXPECT_FALSE(h.Push(3));
    }
    {
        // A taker waiting for a value.
        Handoff<int> h(1);
        std::optional<int> got = 7;
        std::thread taker([&] { got = h.Pop(); });
        LetItWait();
        h.Stop();
        taker.join();
        EXPECT_FALSE(got);
    }
}

} // namespace
} // namespace kvx::solver
