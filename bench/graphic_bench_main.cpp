// One redraw of the skeleton view of a full model, from key to page shown: 200 nodes in
// perspective, 200 members with node marks and node and member numbers, on the headless
// machine. Then the time of encoding the shown page as one sixel image for the terminal.
// Prints the mean times; the aim for a redraw is under 2 ms.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_clock.h"
#include "editor/skeleton_view.h"
#include "platform/headless_front_end.h"
#include "platform/sixel.h"

int main(int argc, char** argv) {
    using namespace kvx;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
    Machine m(std::make_unique<HeadlessFrontEnd>());
    Kit kit(m);
    kit.WinInit(0, 48);
    GlyphTables glyphs;
    const auto cache = std::filesystem::temp_directory_path() / "kvx_bench_FONTGDR.DAT";
    LoadGlyphCache(m.graphics(), glyphs, cache.string());
    std::filesystem::remove(cache);

    // A 10 x 20 grid of nodes on a tower; members join neighbours.
    ModelData model;
    model.node_count = 200;
    model.member_count = 200;
    for (int n = 1; n <= 200; ++n)
        model.nodes(n) = {n, static_cast<float>((n - 1) % 10) * 40.0f,
                          static_cast<float>((n - 1) / 10) * 30.0f,
                          static_cast<float>(((n - 1) % 10) * 7 % 13) * 10.0f};
    for (int i = 1; i <= 200; ++i) {
        MemberRecord& r = model.members(i);
        r.number = i;
        r.start = i;
        r.end = i % 10 == 0 || i > 190 ? (i + 10 <= 200 ? i + 10 : i - 9) : i + 1;
    }
    SkeletonSettings s;
    s.eye = {1000, 1000, 1000};
    s.view = {100, 0, 0};
    s.scale = 0.5f;
    s.node_numbers = s.member_numbers = s.node_marks = 1;
    s.kind = "B ";
    s.inc = 1;

    // The form is accepted with ROLL UP; every key after it draws a picture.
    HeadlessFrontEnd& fe = *m.headless();
    fe.AddKeys("{PGDN}");
    int waits = 0;
    double start = 0;
    fe.SetOnWait([&](Machine&) {
        if (++waits == 2) start = NowMs(); // the first picture is shown
        fe.AddKeys(waits <= rounds + 1 ? "{RIGHT}" : "{ESC}");
    });
    DrawSkeletonView(kit, glyphs, model, s);
    const double redraw = (NowMs() - start) / rounds;

    const int encodes = 50;
    std::size_t bytes = 0;
    const double t0 = NowMs();
    for (int k = 0; k < encodes; ++k)
        bytes = EncodeSixel(m.graphics()).size();
    const double encode = (NowMs() - t0) / encodes;

    std::printf("one redraw from key to page shown (200 nodes, 200 members, marks, numbers): "
                "%.3f ms\n",
                redraw);
    std::printf("one sixel picture of the shown page: %.3f ms, %zu bytes\n", encode, bytes);
    return redraw < 2.0 ? 0 : 1;
}
