// One redraw of the force diagram of a 200-member frame with value labels, as the viewer
// does it after a key: projection of the nodes, a cleared page and the diagram. Headless;
// prints the mean time of one redraw over many.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/headless_front_end.h"
#include "plotter/diagrams.h"
#include "plotter/view_projection.h"

namespace {
double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
} // namespace

int main() {
    using namespace kvx;
    using namespace kvx::plotter;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kvx_plotter_bench";
    fs::create_directories(dir);
    fs::current_path(dir);
    Machine machine(std::make_unique<HeadlessFrontEnd>());
    PlotterState s(machine);
    s.kit.WinInit(1, 32);
    LoadDigitFont(s);
    // A plane frame of 20 storeys: 10 nodes a floor, 9 beams a floor and one column per
    // floor (200 nodes, 200 members).
    PlotModel& m = s.model;
    m.node_count = 200;
    for (int f = 0; f < 20; ++f)
        for (int c = 0; c < 10; ++c) {
            const int n = f * 10 + c + 1;
            m.x(n) = 6.0f * c, m.y(n) = 3.5f * f, m.z(n) = 0;
        }
    int k = 0;
    for (int f = 0; f < 20; ++f) {
        for (int c = 0; c < 9; ++c, ++k)
            m.start(k + 1) = static_cast<int16_t>(f * 10 + c + 1),
                        m.end(k + 1) = static_cast<int16_t>(f * 10 + c + 2);
        m.start(k + 1) = static_cast<int16_t>(f == 0 ? 1 : (f - 1) * 10 + 1);
        m.end(k + 1) = static_cast<int16_t>(f == 0 ? 11 : f * 10 + 1);
        ++k;
    }
    m.member_count = static_cast<int16_t>(k);
    s.view.eye = {27, 35, 400};
    s.view.view = {27, 35, 0};
    s.view.kind = "I";
    ProjectNodes(s.view, s.model, 1.0f);
    s.view.least_x = -27, s.view.greatest_x = 27, s.view.least_y = -35, s.view.greatest_y = 35;
    ForceValues v = MakeForceValues(m);
    for (int mem = 1; mem <= m.member_count; ++mem)
        v(1, mem) = 40 * std::sin(0.37 * mem), v(2, mem) = -35 * std::cos(0.29 * mem);
    s.value_flag = true;
    s.range_start[1] = 1;
    s.range_end[1] = 200;
    GraphicScreen& g = s.graphics;
    g.SetWindow(0, 0, 639, 399);
    const float mag = 5.0f, scale = 40.0f;
    const int rounds = 2000;
    const double t0 = NowMs();
    for (int r = 0; r < rounds; ++r) {
        ProjectNodes(s.view, s.model, mag);
        g.ClearPage();
        DrawForceDiagram(s, "BENCH", v, mag, scale, 0, 6);
    }
    const double ms = NowMs() - t0;
    std::printf("force diagram of %d members with labels: %.3f ms a redraw (%d redraws)\n",
                m.member_count, ms / rounds, rounds);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
