// Where a run's helper threads run. A helper that hands work back and forth with the run's
// own thread, each waiting for the other in turn, gains nothing when the two share one
// processor: while one spins waiting, the other, which it waits for, cannot run.
#pragma once

#include <thread>
#include <utility>

namespace kvx {

// Whether a program may start helper threads: not when the environment says KVX_THREADS=1,
// where each program does all its work on its own thread (the helpers' work in their place).
bool HelperThreadsAllowed();
// The processors the calling thread may run on; 1 when that cannot be told.
int UsableCpuCount();
// The processor the calling thread runs on now; -1 when unknown.
int CurrentCpu();
// The calling thread runs on any processor it may use but cpu (no change when cpu is -1 or
// the only one it may use).
void KeepOffCpu(int cpu);
// Gives the processor to another thread that is ready to run on it, if any.
void YieldCpu();

// A thread running body that first leaves the processor of the thread starting it: a new
// thread may first run on its starter's, in its way. Throws where std::thread does.
template <class Body> std::thread ThreadOffThisCpu(Body body) {
    return std::thread([cpu = CurrentCpu(), body = std::move(body)]() mutable {
        KeepOffCpu(cpu);
        body();
    });
}

} // namespace kvx
