// Where a run's helper threads run. A helper that hands work back and forth with the run's
// own thread, each waiting for the other in turn, gains nothing when the two share one
// processor: while one spins waiting, the other, which it waits for, cannot run.
#pragma once

namespace kvx {

// The processors the calling thread may run on; 1 when that cannot be told.
int UsableCpuCount();
// The processor the calling thread runs on now; -1 when unknown.
int CurrentCpu();
// The calling thread runs on any processor it may use but cpu (no change when cpu is -1 or
// the only one it may use).
void KeepOffCpu(int cpu);
// Gives the processor to another thread that is ready to run on it, if any.
void YieldCpu();

} // namespace kvx
