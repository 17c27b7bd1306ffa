// One force viewer redraw of a full frame: 200 nodes projected in perspective, the drawing
// page cleared, the Mz diagram of 200 members drawn with its value labels, the pages
// exchanged (headless). Prints the mean time of one redraw; the aim is under 2 ms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "plotter/diagrams.h"
#include "plotter/view_projection.h"

// <chrono> cannot be used with the CP932 execution character set.
static double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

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
    s.value_flag = -1;
    s.range_start[1] = 1;
    s.range_end[1] = 200;
    ProjectNodes(s, 1.0f);
    ViewState& v = s.view;
    v.least_x = v.least_y = 9E+10f;
    v.greatest_x = v.greatest_y = -9E+10f;
    for (int k = 1; k <= 200; ++k)
        for (int n : {m.start(k), m.end(k)}) {
            v.least_x = std::min(v.least_x, v.projected(n).x);
            v.greatest_x = std::max(v.greatest_x, v.projected(n).x);
            v.least_y = std::min(v.least_y, v.projected(n).y);
            v.greatest_y = std::max(v.greatest_y, v.projected(n).y);
        }
    const float mag = 399 / (v.greatest_y - v.least_y), scale = 20;

    GraphicScreen& g = s.graphics;
    int draw_page = 0, shown_page = 1;
    const double start = NowMs();
    for (int r = 0; r < rounds; ++r) {
        g.SetDrawPage(draw_page);
        g.SetShownPage(shown_page);
        g.SetWindow(0, 0, 639, 399);
        ProjectNodes(s, mag);
        g.ClearPage();
        DrawForceDiagram(s, "Mz", f, mag, scale, 0, 6);
        draw_page = 1 - draw_page;
        shown_page = 1 - shown_page;
    }
    const double ms = (NowMs() - start) / rounds;
    int lit = 0;
    for (int row = 0; row < GraphicScreen::kHeight; ++row)
        for (int col = 0; col < GraphicScreen::kWidth; ++col)
            lit += g.Pixel(1 - draw_page, col, row) != 0;
    std::printf(
        "force viewer redraw, 200 members with labels: %.3f ms (%d rounds, %d pixels lit)\n", ms,
        rounds, lit);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
