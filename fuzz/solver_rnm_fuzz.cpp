// The node number map "RNM" on any bytes, beside a sound portal frame's analysis data file.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/solver_run.h"

namespace {

const std::string kPortal = std::string(kvx::fuzz::kPortalStructure) + "1,0,0\r\n"
                                                                       "WIND X\r\n"
                                                                       "1,0,0,0,0\r\n"
                                                                       "2,0,15,0,0,0,0,0\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string rnm = kvx::fuzz::Bytes(data, size);
    kvx::fuzz::RunSolverOn(kPortal, std::string_view(rnm.data(), rnm.size()));
    return 0;
}
