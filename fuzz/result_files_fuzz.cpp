// The result record files "DSP" and "RAC" on any bytes, read back as the output phase reads
// them for a run of up to 4 nodes and 50 load cases, and one case column as the plotter
// reads it.
#include <cstdint>

#include "fuzz/support/fuzz_support.h"
#include "platform/error_stop.h"
#include "solver/result_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    kvx::fuzz::FreshWorkDir();
    kvx::solver::SolverState s;
    s.file_name = "F.CDT";
    s.nn = 1 + data[0] % 4;
    s.nlc = 1 + data[1] % kvx::kResultCaseSlots;
    s.nreac = data[2] % (s.nn + 1);
    s.reaction_nodes.Create(1, s.nn);
    for (int r = 1; r <= s.nreac; ++r)
        s.reaction_nodes(r) = static_cast<int16_t>(s.nn + 1 - r);
    s.disp_table.Create(1, 6 * s.nn, 1, s.nlc);
    s.react_table.Create(1, 6 * s.nn, 1, s.nlc);
    // The rest splits at its middle: the displacement file, then the reaction file.
    const std::string rest = kvx::fuzz::Bytes(data + 3, size - 3);
    kvx::fuzz::WriteFile("F.DSP", rest.substr(0, rest.size() / 2));
    kvx::fuzz::WriteFile("F.RAC", rest.substr(rest.size() / 2));
    try {
        kvx::solver::ReadDisplacements(s);
    } catch (const kvx::ErrorStop&) {
    }
    try {
        kvx::solver::ReadReactions(s);
    } catch (const kvx::ErrorStop&) {
    }
    // The plotter's reader of one case column, on the same files.
    try {
        kvx::ReadCaseColumn("F.DSP", kvx::kDisplacementRecords, s.nn, s.nlc);
    } catch (const kvx::ErrorStop&) {
    }
    try {
        kvx::ReadCaseColumn("F.RAC", kvx::kReactionRecords, s.nreac, s.nlc);
    } catch (const kvx::ErrorStop&) {
    }
    return 0;
}
