#include "platform/thread_placement.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <cstdlib>
#include <cstring>

namespace kvx {

bool HelperThreadsAllowed() {
    const char* threads = std::getenv("KVX_THREADS");
    return threads == nullptr || std::strcmp(threads, "1") != 0;
}

int UsableCpuCount() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return 1;
}

int CurrentCpu() {
#if defined(__linux__)
    return sched_getcpu();
#else
    return -1;
#endif
}

void KeepOffCpu(int cpu) {
#if defined(__linux__)
    if (cpu < 0 || cpu >= CPU_SETSIZE) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    // A mask holding only cpu stays as it is, since the kernel refuses an empty one.
    if (sched_getaffinity(0, sizeof set, &set) != 0 || !CPU_ISSET(cpu, &set) || CPU_COUNT(&set) < 2)
        return;
    CPU_CLR(cpu, &set);
    sched_setaffinity(0, sizeof set, &set); // a refusal leaves the thread where it may run
#else
    (void)cpu;
#endif
}

void YieldCpu() {
#if defined(__linux__)
    sched_yield();
#endif
}

} // namespace kvx
