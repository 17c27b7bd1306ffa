// Load control, load-case sections and combination sections as the solver reads them, on
// any bytes after a sound portal frame's structure records.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/solver_run.h"

namespace {

const char kPortalStructure[] = "PORTAL FRAME\r\n"
                                "4,1,2,3,0,0\r\n"
                                "1,0,0,0,111111,0\r\n"
                                "2,0,3,0,0,0\r\n"
                                "3,6,3,0,0,0\r\n"
                                "4,6,0,0,111111,0\r\n"
                                "1,2.05E+08,7.9E+07,1.2E-05\r\n"
                                "1,.0118,.00468,.00468,2.1E-07,1.6E-05,1.6E-04\r\n"
                                "2,.0084,.0042,.0042,1.1E-07,1.3E-05,2.4E-04\r\n"
                                "1,1,2,1,1,0,0\r\n"
                                "2,2,3,1,2,0,0\r\n"
                                "3,4,3,1,1,0,0\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::RunSolverOn(std::string(kPortalStructure) + kvx::fuzz::Bytes(data, size));
    return 0;
}
