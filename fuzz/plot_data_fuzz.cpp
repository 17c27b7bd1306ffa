// The plotter's reader of the analysis data file and its node number map on any bytes: the
// input up to its first NUL byte is "F.CDT", the rest (when there is a NUL) "F.RNM". A file
// ends in the general error stop, is refused with a message, or is taken; a model taken
// names only nodes within its node count, and a refused one leaves the model read before.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/plotter_run.h"
#include "platform/error_stop.h"
#include "plotter/plot_data.h"

namespace {

using kvx::plotter::PlotModel;

bool InNodes(const PlotModel& m, int n, bool zero_allowed) {
    return (zero_allowed && n == 0) || (n >= 1 && n <= m.node_count);
}

// Every node a taken model's records name is one of its nodes.
bool ModelSound(const PlotModel& m) {
    if (m.node_count < 0 || m.node_count > kvx::kMaxNodes || m.member_count < 0 ||
        m.member_count > kvx::kMaxMembers || m.inclined_count < 0 ||
        m.inclined_count > kvx::kMaxInclinedNodes)
        return false;
    for (int i = 1; i <= m.node_count; ++i)
        if (!InNodes(m, m.map(i), false) || !InNodes(m, m.master(i), true)) return false;
    for (int e = 1; e <= m.member_count; ++e)
        if (!InNodes(m, m.start(e), true) || !InNodes(m, m.end(e), true) ||
            !InNodes(m, m.reference(e), true))
            return false;
    for (int r = 1; r <= m.inclined_count; ++r) {
        const PlotModel::Inclined& row = m.inclined(r);
        if (!InNodes(m, row.node, false) || !InNodes(m, row.x_node, false) ||
            !InNodes(m, row.y_node, false))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvx::fuzz::FreshWorkDir();
    const std::string input = kvx::fuzz::Bytes(data, size);
    const std::size_t nul = input.find('\0');
    kvx::fuzz::WriteFile("F.CDT", input.substr(0, nul));
    if (nul != std::string::npos) kvx::fuzz::WriteFile("F.RNM", input.substr(nul + 1));
    kvx::plotter::PlotterState& s = kvx::fuzz::ProcessPlotter();
    // Entries a file does not name keep what the model before held: each input starts from
    // the empty model, so that what is checked is this file's.
    s.model = PlotModel{};
    s.frame_name = kvx::plotter::kUntitled;
    const std::string name_before = s.frame_name;
    const int nodes_before = s.model.node_count, members_before = s.model.member_count;
    try {
        if (kvx::plotter::ReadAnalysisData(s, "F.CDT")) {
            if (!ModelSound(s.model)) __builtin_trap();
        } else if (s.model.node_count != nodes_before || s.model.member_count != members_before ||
                   s.frame_name != name_before) {
            __builtin_trap(); // a refused file changed the model read before
        }
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
