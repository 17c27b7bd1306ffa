// How the cost of a step grows with its input, without a time limit: the CPU time of the
// step on a small and on a ten times larger input, each the least of a few runs. A linear
// step gives a ratio near 10, a quadratic one near 100. The time is the whole process's, so
// the work of the step's helper threads counts as well.
#pragma once

#include <time.h>

#include <algorithm>
#include <functional>

namespace kvx::test {

// <chrono> cannot be used with the CP932 execution character set.
inline double ProcessCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double LeastCpuMs(const std::function<void()>& step, int runs = 3) {
    double least = 1e300;
    for (int r = 0; r < runs; ++r) {
        const double t0 = ProcessCpuMs();
        step();
        least = std::min(least, ProcessCpuMs() - t0);
    }
    return least;
}

// CPU time of large over that of small, each the least of a few runs taken in turn (so
// that a slow spell of a shared machine falls on both alike); the small step's time is
// held to at least 0.2 ms so that timer resolution cannot blow the ratio up.
inline double CostRatio(const std::function<void()>& small, const std::function<void()>& large,
                        int rounds = 5) {
    double a = 1e300, b = 1e300;
    for (int r = 0; r < rounds; ++r) {
        a = std::min(a, LeastCpuMs(small, 1));
        b = std::min(b, LeastCpuMs(large, 1));
    }
    return b / std::max(a, 0.2);
}

// The largest ratio a linear step may show: 10 and a margin for a busy machine.
constexpr double kLinearRatio = 15;

} // namespace kvx::test
