// One redraw of the force viewer itself on a full space frame in perspective: the viewer
// run headless with a key script of movement keys, each of which redraws (projection of
// 200 nodes, cleared page, the Mz diagram of 200 members with value labels, page exchange,
// status lines, key wait). The time of a run without movement keys is taken off. Prints the
// mean time of one redraw; the aim is under 2 ms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_clock.h"
#include <unistd.h>

#include "platform/headless_front_end.h"
#include "plotter/diagrams.h"
#include "plotter/view_projection.h"
#include "plotter/viewers.h"

int main(int argc, char** argv) {
    using namespace kvx;
    using namespace kvx::plotter;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
    const auto dir =
        std::filesystem::temp_directory_path() / ("kvx_viewer_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir); // the glyph cache is written here
    Machine machine;
    PlotterState s(machine);
    s.kit.WinInit(1, 32);
    LoadDigitFont(s);

    // A tower of 20 levels of 10 nodes; members join neighbours along a level and up.
    PlotModel& m = s.model;
    m.node_count = 200;
    m.member_count = 200;
    for (int n = 1; n <= 200; ++n) {
        m.x(n) = static_cast<float>((n - 1) % 10) * 4.0f;
        m.y(n) = static_cast<float>((n - 1) / 10) * 3.0f;
        m.z(n) = static_cast<float>(((n - 1) % 10) * 7 % 13);
    }
    for (int k = 1; k <= 200; ++k) {
        m.start(k) = static_cast<int16_t>(k);
        m.end(k) =
            static_cast<int16_t>(k % 10 == 0 || k > 190 ? (k + 10 <= 200 ? k + 10 : k - 9) : k + 1);
    }
    ForceValues f = MakeForceValues(m);
    for (int k = 1; k <= 200; ++k) {
        f(1, k) = 100.0 * std::sin(k);
        f(2, k) = -80.0 * std::cos(k);
    }
    s.view.eye = {-50, 60, 80};
    s.view.view = {18, 30, 6};
    s.view.kind = "B";
    s.value_flag = true;
    s.range_start[1] = 1;
    s.range_end[1] = 200;
    ViewerSettings& st = s.force_settings;
    st.magnification = 8;
    st.value_scale = 20;
    st.plot_scale = 100;
    st.plot_value_scale = 20;
    const auto run = [&](int keys) {
        std::string script = "{RET}{RET}{RET}";
        for (int k = 0; k < keys; ++k)
            script += k % 2 ? "{LEFT}" : "{RIGHT}";
        machine.headless()->AddKeys(script + "{ESC}n");
        const double t0 = NowMs();
        ForceViewer(s, "Mz", f, 6);
        return NowMs() - t0;
    };
    run(10); // warm-up
    const double ms = (run(rounds) - run(0)) / rounds;
    int lit = 0;
    for (int row = 0; row < GraphicScreen::kHeight; ++row)
        for (int col = 0; col < GraphicScreen::kWidth; ++col)
            lit += s.graphics.Pixel(s.graphics.shown_page(), col, row) != 0;
    std::printf("force viewer redraw on a key, 200 members with labels: %.3f ms (%d keys; "
                "%d pixels lit in the last picture)\n",
                ms, rounds, lit);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
