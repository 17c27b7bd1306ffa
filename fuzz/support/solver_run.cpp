#include "fuzz/support/solver_run.h"

#include <cstdio>
#include <cstdlib>

#include "fuzz/support/fuzz_support.h"
#include "solver/headless_io.h"
#include "solver/solver_flow.h"

namespace kvx::fuzz {

int RunSolverOn(std::string_view cdt, std::string_view rnm, long free_memory) {
    FreshWorkDir();
    CopyForm();
    WriteFile("F.CDT", cdt);
    if (rnm.data() != nullptr) WriteFile("F.RNM", rnm);
    kvx::solver::SolverState s;
    if (free_memory > 0) s.free_memory = free_memory;
    kvx::solver::HeadlessSolverIo io;
    io.selected_path = "F.CDT";
    const int status = kvx::solver::SolverMain(s, io);
    // KVX_FUZZ_SHOW=1: what a run made of its input, to look at a corpus entry.
    if (std::getenv("KVX_FUZZ_SHOW")) {
        std::fprintf(stderr, "--- F.CDT\n%.*s--- status %d", int(cdt.size()), cdt.data(), status);
        for (int c : io.fatal_codes)
            std::fprintf(stderr, " fatal %d", c);
        for (const auto& e : io.error_stops)
            std::fprintf(stderr, " stop %s", e.substr(e.rfind('(')).c_str());
        std::fprintf(stderr, "\n");
    }
    // No key is scripted, so the run cannot be stopped by the user.
    if (status != kvx::solver::kRunDone && status != kvx::solver::kRunFailed) std::abort();
    // A failed run says why: the fatal error window or the general error stop.
    if (status == kvx::solver::kRunFailed && io.fatal_codes.empty() && io.error_stops.empty())
        std::abort();
    return status;
}

} // namespace kvx::fuzz
