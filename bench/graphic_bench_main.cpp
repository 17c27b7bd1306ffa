// One skeleton picture of a full model: 200 nodes projected in perspective, 200 members
// drawn with node marks and member numbers into the hidden page, then the pages flipped.
// Prints the mean time of one picture; the aim is under 2 ms.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_clock.h"

#include "model/glyph.h"
#include "model/projection.h"

int main(int argc, char** argv) {
    using namespace kvx;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
    GraphicScreen g;
    GlyphTables t;
    LabelHistory h;
    const auto cache = std::filesystem::temp_directory_path() / "kvx_bench_FONTGDR.DAT";
    LoadGlyphCache(g, t, cache.string());
    std::filesystem::remove(cache);

    // A 10 x 20 grid of nodes on a tower; members join neighbours.
    Point3f node[201];
    int mi[201], mj[201];
    for (int n = 1; n <= 200; ++n)
        node[n] = {static_cast<float>((n - 1) % 10) * 40.0f,
                   static_cast<float>((n - 1) / 10) * 30.0f,
                   static_cast<float>(((n - 1) % 10) * 7 % 13) * 10.0f};
    for (int m = 1; m <= 200; ++m) {
        mi[m] = m;
        mj[m] = m % 10 == 0 || m > 190 ? (m + 10 <= 200 ? m + 10 : m - 9) : m + 1;
    }
    int page_a = 0, page_b = 1;
    g.SetDrawPage(page_a);
    g.SetShownPage(page_b);
    g.SetWindow(0, 0, 639, 399);
    float sx[201], sy[201];
    const double start = NowMs();
    for (int r = 0; r < rounds; ++r) {
        const EyeView v = MakeEyeView({1000.0f + r, 1000, 1000}, {100, 0, 0});
        g.ClearPage();
        for (int n = 1; n <= 200; ++n) {
            const PicturePoint p = ProjectEyePoint(v, node[n].x, node[n].y, node[n].z, true);
            sx[n] = std::nearbyint(p.x + 320);
            sy[n] = std::nearbyint(p.y + 200);
        }
        float rx = 0, ry = 0;
        PlaceNumberLabel(g, t, h, rx, ry, 0, 1, 0, -999);
        for (int m = 1; m <= 200; ++m) {
            const int i = mi[m], j = mj[m];
            g.Line(sx[i], sy[i], sx[j], sy[j], 7);
            g.Box(sx[i] - 1, sy[i] - 1, sx[i] + 1, sy[i] + 1, 7);
            g.Box(sx[j] - 1, sy[j] - 1, sx[j] + 1, sy[j] + 1, 7);
            float x = (sx[i] + sx[j]) / 2, y = (sy[i] + sy[j]) / 2;
            PlaceNumberLabel(g, t, h, x, y, m, 1, 0, 7);
        }
        page_a = 1 - page_a;
        page_b = 1 - page_b;
        g.SetDrawPage(page_a);
        g.SetShownPage(page_b);
    }
    const double ms = (NowMs() - start) / rounds;
    std::printf("one picture (200 nodes, 200 members, 200 labels, page flip): %.3f ms\n", ms);
    return ms < 2.0 ? 0 : 1;
}
