#include "fuzz/support/solver_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // A run that ended normally wrote only finite values.
    if (status == kvx::solver::kRunDone) {
        const std::pair<const char*, std::size_t> files[] = {
            {"F.DSP", 1200}, {"F.FRC", 2400}, {"F.RAC", 1202}};
        for (const auto& [name, record] : files) {
            const std::string bytes = ReadFile(name);
            const std::size_t head = record == 1202 ? 2 : 0;
            for (std::size_t r = 0; r + record <= bytes.size(); r += record)
                for (std::size_t o = r + head; o + 4 <= r + record; o += 4) {
                    float v;
                    std::memcpy(&v, bytes.data() + o, 4);
                    if (!std::isfinite(v)) std::abort();
                }
        }
        const std::string dss = ReadFile("F.DSS");
        for (std::size_t o = 4; o + 8 <= dss.size(); o += 10) {
            double v;
            std::memcpy(&v, dss.data() + o, 8);
            if (!std::isfinite(v)) std::abort();
        }
        // No number printed as "inf" or "nan"; names and titles are copied from the input
        // as they stand, so a text the input holds itself proves nothing.
        const std::string listing = ReadFile("F.RST");
        for (const char* bad : {"inf", "nan"})
            if (listing.find(bad) != std::string::npos && cdt.find(bad) == std::string_view::npos)
                std::abort();
    }
    return status;
}

} // namespace kvx::fuzz
