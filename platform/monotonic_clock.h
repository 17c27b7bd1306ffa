// The monotonic clock, for intervals within a run.
#pragma once

#include <ctime>

namespace kvx {

inline long MonotonicUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000L;
}

} // namespace kvx
