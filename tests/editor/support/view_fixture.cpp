/*
 * Runs the skeleton view on a headless machine and turns what it drew into data a test can check.
 * Constructing a ViewRun sets up a temporary directory, the kit and the glyph tables; the model
 * has to be filled, by hand or with Cube, before Run enters the view. The wait callback both
 * records the screen and types the next step, so the view itself sets the pace. The recorded pages
 * can then be counted for lit pixels or compared with a stored PNG.
 */
#include "editor/support/view_fixture.h"

#include <cstdlib>
#include <stdexcept>

#include <png.h>

#include "platform/graphic_compose.h"
#include "platform/png_writer.h"

namespace kvx::test {

namespace fs = std::filesystem;

ViewRun::ViewRun() {
    std::string tmpl = (fs::temp_directory_path() / "kvx-view-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in tmpl itself, so tmpl is the real path only
    // after this call.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    kit.WinInit(0, 48);
    LoadGlyphCache(machine.graphics(), glyphs, (dir_ / "FONTGDR.DAT").string());
}

ViewRun::~ViewRun() {
    // With an error code remove_all reports a failure here instead of throwing filesystem_error
    // out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void ViewRun::Run(const std::vector<std::string>& steps) {
    HeadlessFrontEnd& fe = *machine.headless();
    std::size_t next = 0;
    // The screen is kept before the next keys go in, so shown[k] is the state that steps[k] acts
    // on.
    fe.SetOnWait([&](Machine& m) {
        shown.push_back({ScreenText(m.text()), ShownPage(m.graphics()), m.graphics().version()});
        if (next < steps.size()) fe.AddKeys(steps[next++]);
    });
    DrawSkeletonView(kit, glyphs, model, settings);
    // The callback refers to next and steps, which end with this call, so it must not stay
    // installed.
    fe.SetOnWait(nullptr);
}

void ViewRun::Cube() {
    model.node_count = 8;
    for (int i = 1; i <= 8; ++i) {
        NodeRecord& n = model.nodes(i);
        n.number = i;
        // The bits of i - 1 pick the corner: node 6 gives 5, binary 101, hence (100, 0, 100).
        n.x = (i - 1) & 1 ? 100.0f : 0.0f;
        n.y = (i - 1) & 2 ? 100.0f : 0.0f;
        n.z = (i - 1) & 4 ? 100.0f : 0.0f;
    }
    // Corner k - 1 has bit 0 for x, bit 1 for y, bit 2 for z: members join corners one bit apart.
    const int ends[12][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {1, 3}, {2, 4},
                             {5, 7}, {6, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    model.member_count = 12;
    for (int m = 1; m <= 12; ++m) {
        MemberRecord& r = model.members(m);
        r.number = m;
        r.start = ends[m - 1][0];
        r.end = ends[m - 1][1];
    }
}

std::vector<uint8_t> ShownPage(const GraphicScreen& g) {
    std::vector<uint8_t> page;
    page.reserve(GraphicScreen::kWidth * GraphicScreen::kHeight);
    for (int y = 0; y < GraphicScreen::kHeight; ++y)
        for (int x = 0; x < GraphicScreen::kWidth; ++x)
            page.push_back(static_cast<uint8_t>(g.Pixel(g.shown_page(), x, y)));
    return page;
}

int LitPixels(const std::vector<uint8_t>& page) {
    int n = 0;
    for (uint8_t c : page)
        n += c != 0;
    return n;
}

std::string CompareWithFixture(const std::vector<uint8_t>& page, const std::string& name,
                               const fs::path& scratch) {
    RgbImage image;
    for (std::size_t i = 0; i < page.size(); ++i)
        ColourRgb(page[i], image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2]);
    const fs::path fixture = fs::path(KVX_TEST_DIR) / "editor" / "fixtures" / name;
    if (std::getenv("KVX_UPDATE_FIXTURES")) {
        if (!WritePng(fixture.string(), image)) return "cannot write " + fixture.string();
        return {};
    }
    const fs::path mine = scratch / name;
    WritePng(mine.string(), image); // read back through the same decoder as the fixture
    auto read = [](const fs::path& p, std::vector<uint8_t>& rgb) {
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&img, p.c_str())) return false;
        img.format = PNG_FORMAT_RGB;
        if (img.width != 640 || img.height != 400) return false;
        rgb.resize(PNG_IMAGE_SIZE(img));
        return png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
    };
    std::vector<uint8_t> want, got;
    if (!read(fixture, want)) return "cannot read the fixture " + fixture.string();
    if (!read(mine, got)) return "cannot read the picture back";
    int differ = 0;
    std::string first;
    for (std::size_t i = 0; i < want.size(); i += 3)
        if (want[i] != got[i] || want[i + 1] != got[i + 1] || want[i + 2] != got[i + 2]) {
            // Only the first difference is located: i counts bytes, three to a pixel, so i = 1923
            // is pixel 641, at (1, 1).
            if (differ++ == 0)
                first = " first at (" + std::to_string(i / 3 % 640) + ", " +
                        std::to_string(i / 3 / 640) + ")";
        }
    if (differ == 0) return {};
    return std::to_string(differ) + " pixels differ from " + name + first;
}

} // namespace kvx::test
