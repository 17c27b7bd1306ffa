// The result record files as the plotter reads them, on any bytes: the displacement file
// ".DSP" and the member force file ".FRC" (the layout of 12 blocks a member) of a sound
// three-node model with an inclined node. Byte 0 picks the load case, byte 1 where the rest
// splits into the two files. A case read holds only finite values within the plotter's
// bound; any other file gives a message (or the general error stop) and no values.
#include <cmath>
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/plotter_run.h"
#include "model/result_records.h"
#include "platform/error_stop.h"
#include "plotter/plot_data.h"

namespace {

// Member 1-2 with reference node 3, node 3 inclined towards 1 and 2; the map renumbers
// the nodes. Small enough that both files fit an input in full.
constexpr const char* kModel = "F\r\n3,1,1,1,0,1\r\n"
                               "1,0,0,0,111111,0\r\n2,1,0,0,0,0\r\n3,0,1,0,0,0\r\n"
                               "1,1,1,1\r\n1,1,1,1,1,1,1\r\n1,1,2,1,1,-3,11\r\n"
                               "3,1,2\r\n2,0,0\r\nA\r\n0,0,0,0,0\r\nB\r\n0,0,0,0,0\r\n";
constexpr const char* kMap = "2,1\r\n3,2\r\n1,3\r\n";

bool Bounded(double v, double bound) {
    return std::isfinite(v) && std::fabs(v) <= bound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    kvx::fuzz::FreshWorkDir();
    // The process's plotter, the model read once.
    static kvx::plotter::PlotterState& s = []() -> kvx::plotter::PlotterState& {
        kvx::plotter::PlotterState& p = kvx::fuzz::ProcessPlotter();
        kvx::fuzz::WriteFile("F.CDT", kModel);
        kvx::fuzz::WriteFile("F.RNM", kMap);
        if (!kvx::plotter::ReadAnalysisData(p, "F.CDT")) __builtin_trap();
        return p;
    }();
    kvx::fuzz::FreshWorkDir();
    // Cases 0..52: the ones beyond the 50 slots too.
    const int c = data[0] % 53;
    const std::string rest = kvx::fuzz::Bytes(data + 2, size - 2);
    const std::size_t split = rest.size() * data[1] / 255;
    kvx::fuzz::WriteFile("F.DSP", rest.substr(0, split));
    kvx::fuzz::WriteFile("F.FRC", rest.substr(split));
    const kvx::plotter::PlotModel& m = s.model;
    try {
        kvx::plotter::DisplacementTable d = kvx::plotter::MakeDisplacementTable(m);
        if (kvx::plotter::ReadDisplacementCase(s, "F.DSP", c, d)) {
            // Turned to global axes, a component stays within the length of its vector.
            for (int n = 1; n <= m.node_count; ++n)
                for (int k = 1; k <= 6; ++k)
                    if (!Bounded(d(n, k), 2e30)) __builtin_trap();
        }
    } catch (const kvx::ErrorStop&) {
    }
    try {
        if (kvx::plotter::ReadForceCase(s, "F.FRC", c)) {
            for (int e = 1; e <= m.member_count; ++e)
                for (int k = 1; k <= 6; ++k)
                    if (!Bounded(s.forces.end_i(e, k), 1e30) ||
                        !Bounded(s.forces.end_j(e, k), 1e30))
                        __builtin_trap();
        }
    } catch (const kvx::ErrorStop&) {
    }
    // The shared reader of one case column on the force file's layout.
    try {
        kvx::ReadCaseColumn("F.FRC", kvx::kMemberForceRecords, m.member_count, 1 + c % 50);
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
