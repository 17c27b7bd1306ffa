// One page turn of the widest table (the node load table: 15 rows of 8 fields), from the
// ROLL UP key to the page rebuilt, stored back and drawn by the form editor, waiting for
// the next key; a second run also turns the whole text screen into UTF-8 text at every
// wait, as a front end shows it. Prints the mean time of one page turn; the aim is 2 ms.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "editor/load_tables.h"
#include "kit/kit.h"
#include "platform/headless_front_end.h"

// <chrono> cannot be used with the CP932 execution character set.
static double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static volatile std::size_t g_shown = 0; // keeps the rendering from being left out

static double PageTurnMs(int turns, bool render) {
    using namespace kvx;
    Machine machine(std::make_unique<HeadlessFrontEnd>());
    Kit kit(machine);
    kit.WinInit(1, 48);
    LoadCase lc;
    lc.node_load_count = kMaxLoadRows;
    for (int i = 1; i <= kMaxLoadRows; ++i)
        lc.node_loads(i) = {i, 0, {1.5f * i, -2.25f, 0.001f * i, 12345.678f, -0.5f, 3}};
    int waits = 0;
    machine.headless()->SetOnWait([&](Machine& m) {
        if (render) g_shown = g_shown + ScreenText(m.text()).size();
        m.headless()->AddKeys(++waits <= turns ? "{PGDN}" : "{ESC}");
    });
    const double start = NowMs();
    editor::NodeLoadTable(kit, lc, 1, "BENCH");
    return (NowMs() - start) / turns;
}

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::printf("page turn of the node load table: %.3f ms\n", PageTurnMs(turns, false));
    std::printf("with the screen as UTF-8 text:    %.3f ms\n", PageTurnMs(turns, true));
    return 0;
}
