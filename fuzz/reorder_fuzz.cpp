// The reordering program on any model file: it ends normally with the analysis data file and
// the node number map, or in the general error stop with neither file written.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "platform/error_stop.h"
#include "reorder/reorder_flow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::FreshWorkDir();
    kvx::fuzz::WriteFile("M.KMD", kvx::fuzz::Bytes(data, size));
    kvx::reorder::HeadlessReorderScreen screen;
    screen.choice = "M.KMD";
    kvx::reorder::ReorderState s;
    try {
        kvx::reorder::RunReorder(screen, s, "DRIVE");
    } catch (const kvx::ErrorStop&) {
        if (kvx::fuzz::ListDir() != "DRIVE M.KMD") __builtin_trap(); // nothing half-written
        return 0;
    }
    if (kvx::fuzz::ListDir() != "DRIVE M.CDT M.KMD M.RNM") __builtin_trap();
    return 0;
}
