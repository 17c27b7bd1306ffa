// The clock of the benchmarks: milliseconds of the monotonic clock (<chrono> cannot be used
// with the CP932 execution character set).
#pragma once

#include <ctime>

inline double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
