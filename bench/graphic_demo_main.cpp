// A small program of the graphic layer: a frame of lines with node and member numbers on
// graphic page 0, a framed text window over it. With a file name it runs headless and
// writes the screen as a PNG; without, it shows the screen the way the platform chooses
// (a window where a display is there) and ends at the first key.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kit/colours.h"
#include "kit/kit.h"
#include "model/glyph.h"
#include "platform/front_end.h"
#include "platform/headless_front_end.h"
#include "platform/png_writer.h"
#include "platform/program.h"

namespace {

void Draw(kvx::GraphicScreen& g, kvx::GlyphTables& t, kvx::Machine& m) {
    using namespace kvx;
    LabelHistory h;
    g.SetDrawPage(0);
    g.SetShownPage(0);
    g.SetWindow(0, 0, 639, 399);
    g.ClearPage();
    const float xs[6] = {80, 80, 300, 300, 520, 520}, ys[6] = {40, 280, 280, 40, 280, 40};
    const int mi[5] = {0, 1, 2, 2, 4}, mj[5] = {1, 2, 3, 4, 5};
    h.Reset();
    for (int k = 0; k < 5; ++k) {
        const int i = mi[k], j = mj[k];
        g.Line(xs[i], ys[i], xs[j], ys[j], 7);
        g.Box(xs[i] - 1, ys[i] - 1, xs[i] + 1, ys[i] + 1, 7);
        g.Box(xs[j] - 1, ys[j] - 1, xs[j] + 1, ys[j] + 1, 7);
        float x = xs[i], y = ys[i];
        PlaceNumberLabel(g, t, h, x, y, i + 1, 1, 0, 7);
        x = (xs[i] + xs[j]) / 2, y = (ys[i] + ys[j]) / 2;
        PlaceNumberLabel(g, t, h, x, y, k + 1, 1, 0, 7);
    }
    g.Line(80, 40, 520, 40, 2, 0xAAAA);

    Kit kit(m);
    kit.WinInit(0, 32);
    kit.WinOpen(46, 2, 77, 8, kWinSave | kWinClear, 0x105); // heavy cyan frame
    kit.WinColor(colour::kWhite);
    kit.WinPrint("骨組図  (graphic demo)");
    kit.WinLocate(0, 2);
    kit.WinColor(colour::kYellow);
    kit.WinPrint("NODE 6  MEMBER 5");
    kit.WinLocate(0, 4);
    kit.WinColor(7 + 32);
    kit.WinPrint(" HIT ANY KEY ");
    m.ConsoleLocate(0, 23);
    m.ConsoleWrite("AHEAD:f1/2 ZOOM:f7/8 SC:f9/10 INC:BS/DEL XE:LEFT/RIGHT YE:RLUP/DN ZE:UP/DN");
}

} // namespace

int main(int argc, char** argv) {
    using namespace kvx;
    GlyphTables t;
    const std::string png = argc > 1 ? argv[1] : "";
    const auto body = [&](Machine& m) {
        GraphicScreen& g = m.graphics();
        const auto cache = std::filesystem::temp_directory_path() /
                           ("kvx_demo_FONTGDR_" + std::to_string(getpid()));
        LoadGlyphCache(g, t, cache.string());
        std::filesystem::remove(cache);
        Draw(g, t, m);
        if (!png.empty()) {
            TextFont font;
            font.Load();
            if (!WriteScreenPng(png, g, m.text(), font))
                std::fprintf(stderr, "cannot write %s\n", png.c_str());
            return;
        }
        Kit kit(m);
        int16_t key, scan;
        kit.KeyWait(key, scan);
    };
    if (!png.empty()) return RunProgram(std::make_unique<HeadlessFrontEnd>(), body);
    return RunProgram(body, Display::kGraphics);
}
