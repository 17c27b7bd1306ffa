// Times a whole program run from outside, as a user starts it: `process_time RUNS DIR
// PROGRAM [ARG...]` runs PROGRAM RUNS times, each in a fresh copy of the files of DIR, its
// output thrown away, and prints the least and the median wall time from its start to its
// end. The copying is not timed; a shell around the program (and its own start) would be.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/bench_clock.h"

extern char** environ;

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: process_time RUNS DIR PROGRAM [ARG...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const fs::path from = fs::absolute(argv[2]);
    const std::string program = fs::absolute(argv[3]).string();
    std::vector<char*> args = {const_cast<char*>(program.c_str())};
    for (int i = 4; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const fs::path dir =
            from.parent_path() / (from.filename().string() + ".run" + std::to_string(getpid()) +
                                  "-" + std::to_string(r));
        fs::remove_all(dir);
        fs::create_directory(dir);
        for (const auto& f : fs::directory_iterator(from))
            if (f.is_regular_file()) fs::copy_file(f.path(), dir / f.path().filename());
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
        pid_t pid = 0;
        const double t0 = NowMs();
        const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, args.data(), environ);
        int status = 0;
        if (rc == 0) waitpid(pid, &status, 0);
        const double t = NowMs() - t0;
        posix_spawn_file_actions_destroy(&fa);
        fs::remove_all(dir);
        if (rc != 0 || !WIFEXITED(status)) {
            std::fprintf(stderr, "process_time: %s did not run to its end\n", program.c_str());
            return 1;
        }
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f ms least, %.1f ms median of %d runs\n", times.front(),
                times[times.size() / 2], runs);
    return 0;
}
