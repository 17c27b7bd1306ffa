// A whole model file as the editor and the plotter read it. A file that reads must also be
// written and read back: what the package writes, it can read.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "model/model_file.h"
#include "platform/error_stop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::FreshWorkDir();
    kvx::WholeModel model;
    try {
        kvx::ValueStream in(kvx::fuzz::Bytes(data, size), "fuzz.kmd");
        kvx::ReadWholeModel(in, model);
    } catch (const kvx::ErrorStop&) {
        return 0;
    }
    kvx::SaveWholeModel("M.KMD", model);
    kvx::WholeModel again;
    kvx::LoadWholeModel("M.KMD", again); // an error stop here escapes: a finding
    if (kvx::fuzz::ListDir() != "M.KMD") __builtin_trap();
    return 0;
}
