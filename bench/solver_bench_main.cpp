// One whole solver run on an analysis data file, headless, in the current directory (which
// holds FORM.dat). Prints the wall and CPU time of each phase, told apart by the progress
// texts the run shows, and the total. Exit status 1 when the run does not end normally.
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program.h"
#include "solver/headless_io.h"
#include "solver/solver_flow.h"
#include "solver/solver_state.h"

namespace {

// <chrono> cannot be used with the CP932 execution character set.
double WallMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double CpuMs() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

std::string Ms(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    return std::string(s.size() < 9 ? 9 - s.size() : 0, ' ') + s;
}

struct Phase {
    const char* name;
    double wall = 0, cpu = 0;
    int count = 0;
};

enum PhaseId {
    kStart,
    kNumbering,
    kAssembly,
    kFactor,
    kLoadInput,
    kSolve,
    kRecovery,
    kListing,
    kCombinations,
    kPhaseCount
};

class PhaseClock {
  public:
    PhaseClock() : wall_(WallMs()), cpu_(CpuMs()) {}
    void Switch(PhaseId next) {
        const double w = WallMs(), c = CpuMs();
        phases_[current_].wall += w - wall_;
        phases_[current_].cpu += c - cpu_;
        ++phases_[next].count;
        wall_ = w;
        cpu_ = c;
        current_ = next;
    }
    // Follows the progress texts of the run.
    void Progress(std::string_view t) {
        auto starts = [&](std::string_view p) { return t.substr(0, p.size()) == p; };
        if (starts("BANDW "))
            Switch(kNumbering);
        else if (starts("STIFF "))
            Switch(kAssembly);
        else if (starts("DECOM "))
            Switch(kFactor);
        else if (starts("LOAD "))
            Switch(kLoadInput);
        else if (starts("- SOLVE "))
            Switch(kSolve);
        else if (starts("OUTPUT "))
            Switch(kListing);
        else if (starts("-") && current_ == kSolve)
            Switch(kRecovery);
        else if (starts("-") && current_ == kListing)
            Switch(kCombinations);
    }
    void Finish() { Switch(current_); }
    Phase phases_[kPhaseCount] = {{"start-up, model input, store sizing"},
                                  {"equation numbering, profile (BANDW)"},
                                  {"stiffness assembly (STIFF)"},
                                  {"factorisation (DECOM)"},
                                  {"load case input, load vectors"},
                                  {"solves"},
                                  {"force recovery, result files"},
                                  {"result listing (OUTPUT)"},
                                  {"combinations"}};

  private:
    double wall_, cpu_;
    PhaseId current_ = kStart;
};

} // namespace

int main(int argc, char** argv) {
    using namespace kvx::solver;
    kvx::KeepFreedMemory(); // as korvex does
    if (argc < 2) {
        std::fputs("usage: solver_bench FILE.CDT\n", stderr);
        return 2;
    }
    SolverState s;
    HeadlessSolverIo io;
    io.selected_path = argv[1];
    PhaseClock clock;
    std::size_t last = 0;
    const double wall0 = WallMs(), cpu0 = CpuMs();
    io.on_progress = [&](HeadlessSolverIo& h) {
        // The last text is what was just shown; its start is where the previous ended.
        clock.Progress(std::string_view(h.progress).substr(last));
        last = h.progress.size();
    };
    const int status = SolverMain(s, io);
    clock.Finish();
    const double wall = WallMs() - wall0, cpu = CpuMs() - cpu0;

    std::printf("model: %d nodes, %d members, %d load cases, %d combinations, %d equations, "
                "profile %ld of %ld entries\n",
                s.nn, s.nmem, s.nlc, s.ncomb, s.stiffness.equations, long(s.stiffness.length),
                long(s.stiffness.capacity));
    std::printf("%-38s %9s %9s\n", "phase", "wall ms", "cpu ms");
    for (const Phase& p : clock.phases_)
        std::printf("%-38s %s %s\n", p.name, Ms(p.wall).c_str(), Ms(p.cpu).c_str());
    std::printf("%-38s %s %s\n", "total", Ms(wall).c_str(), Ms(cpu).c_str());
    if (status != kRunDone) {
        std::fprintf(stderr, "run ended with status %d\n", status);
        return 1;
    }
    return 0;
}
