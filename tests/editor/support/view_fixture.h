// A skeleton view run on the headless machine: keys given step by step, what the screen
// showed at every wait for a key kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/skeleton_view.h"
#include "kit/kit.h"
#include "model/glyph.h"
#include "platform/headless_front_end.h"
#include "platform/machine.h"

namespace kvx::test {

// What the screen showed when the view waited for a key.
struct Shown {
    std::vector<std::string> rows; // the text screen, UTF-8
    std::vector<uint8_t> page;     // colour numbers of the shown page, row by row
    uint64_t version = 0;          // the graphic screen's version
};

class ViewRun {
  public:
    ViewRun();
    ~ViewRun();
    ViewRun(const ViewRun&) = delete;
    ViewRun& operator=(const ViewRun&) = delete;

    // Runs the view; the keys of step k (key script notation) are typed when it waits for
    // the k-th time with nothing typed ahead. The last step must leave the view.
    void Run(const std::vector<std::string>& steps);

    // A cube of side 100 from the origin: nodes 1-8, members 1-12 (4 along x, y and z).
    void Cube();

    Machine machine{std::make_unique<HeadlessFrontEnd>()};
    Kit kit{machine};
    GlyphTables glyphs;
    ModelData model;
    SkeletonSettings settings;
    std::vector<Shown> shown; // one entry per wait

    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// The colour numbers of the shown page of a graphic screen.
std::vector<uint8_t> ShownPage(const GraphicScreen& g);
int LitPixels(const std::vector<uint8_t>& page);

// Compares a page with the PNG fixture of that name (tests/editor/fixtures); with
// KVX_UPDATE_FIXTURES set the fixture is written instead. Empty when they agree, else why not.
std::string CompareWithFixture(const std::vector<uint8_t>& page, const std::string& name,
                               const std::filesystem::path& scratch);

} // namespace kvx::test
