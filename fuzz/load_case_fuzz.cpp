// The load-case work file's section and a combination section on any bytes.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "model/model_file.h"
#include "platform/error_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kvx::ValueStream in(kvx::fuzz::Bytes(data + 1, size - 1), "fuzz.tmp");
    try {
        if (data[0] & 1) {
            std::string name;
            kvx::LoadCase lc;
            kvx::ReadLoadCaseSection(in, name, lc);
            kvx::ReadLoadCaseSection(in, name, lc); // a second section over the first
        } else {
            kvx::ModelData m;
            m.load_case_count = 1;
            m.combination_count = 1;
            kvx::ReadCombinationSection(in, m, 1);
        }
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
