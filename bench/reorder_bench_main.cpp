// Development driver: reorders the model file given as argument with the headless screen
// and prints the CPU time of the run. Not one of the package's programs.
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/error_stop.h"
#include "reorder/reorder_flow.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reorder_bench MODEL.KMD\n");
        return 2;
    }
    using namespace kvx::reorder;
    try {
        const std::string model = std::filesystem::absolute(argv[1]).string();
        const std::string drive = (std::filesystem::path(model).parent_path() / "DRIVE").string();
        timespec t0{}, t1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
        ReorderState state;
        HeadlessReorderScreen screen;
        screen.choice = model;
        RunReorder(screen, state, drive);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
        const double ms = (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6;
        std::printf("nodes %d, members %d, edge rows %d: band width %d -> %d\n", state.node_count,
                    state.member_count, state.edge_count, state.old_band_width,
                    state.new_band_width);
        std::printf("cpu time %.3f ms\n", ms);
        return 0;
    } catch (const kvx::ErrorStop& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
