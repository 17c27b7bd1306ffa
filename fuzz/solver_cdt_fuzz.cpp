// The whole solver run on any analysis data file (raw text).
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/solver_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::RunSolverOn(kvx::fuzz::Bytes(data, size));
    return 0;
}
