// Load control, load-case sections and combination sections as the solver reads them, on
// any bytes after a sound portal frame's structure records.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/solver_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::RunSolverOn(std::string(kvx::fuzz::kPortalStructure) + kvx::fuzz::Bytes(data, size));
    return 0;
}
