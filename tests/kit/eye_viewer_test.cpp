#include "kit/eye_viewer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/form_fixture.h"

namespace kvx {
namespace {

using test::KitOnHeadless;

// The viewer on plain values: zoom, scale, step, eye x, y, z.
struct Viewed {
    std::array<float, 6> values{10, 20, 5, 0, 0, 0};
    int draws = 0;
    std::vector<float> aheads;
    std::string status_row;
};

Viewed View(const std::string& keys, bool ahead_refused = false) {
    KitOnHeadless k;
    Viewed r;
    EyeViewer v;
    for (std::size_t i = 0; i < r.values.size(); ++i)
        v.values[i] = &r.values[i];
    v.ahead = [&](float step) {
        r.aheads.push_back(step);
        return !ahead_refused;
    };
    v.draw = [&](bool first) {
        EXPECT_EQ(first, r.draws == 0);
        ++r.draws;
        return true;
    };
    v.status = [&] { return "STEP " + std::to_string(static_cast<int>(r.values[2])); };
    v.key_line = "KEYS";
    k.keys().AddKeys(keys);
    RunEyeViewer(k.machine(), v);
    r.status_row = k.Row(22).substr(0, 8);
    return r;
}

TEST(EyeViewer, EachKeyChangesItsValueByTheStep) {
    struct Case {
        const char* keys;
        std::array<float, 6> values;
        int draws;
    } cases[] = {
        {"{ESC}", {10, 20, 5, 0, 0, 0}, 1},
        {"{F7}{F8}{F8}{ESC}", {15, 20, 5, 0, 0, 0}, 1}, // no new picture for the scales
        {"{F9}{F10}{F9}{ESC}", {10, 15, 5, 0, 0, 0}, 1},
        {"{BS}{BS}{DEL}{ESC}", {10, 20, 6, 0, 0, 0}, 1}, // the step by 1
        {"{LEFT}{RIGHT}{RIGHT}{ESC}", {10, 20, 5, 5, 0, 0}, 4},
        {"{ROLLUP}{ROLLDOWN}{ROLLDOWN}{ESC}", {10, 20, 5, 0, -5, 0}, 4},
        {"{UP}{DOWN}{UP}{UP}{ESC}", {10, 20, 5, 0, 0, 10}, 5},
        {"{RET}{ESC}", {10, 20, 5, 0, 0, 0}, 2},
        {"{TAB}x{HOME}{ESC}", {10, 20, 5, 0, 0, 0}, 1}, // keys of no use
        {"{BS}{LEFT}{ESC}", {10, 20, 6, -6, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        const Viewed r = View(c.keys);
        EXPECT_EQ(r.values, c.values) << c.keys;
        EXPECT_EQ(r.draws, c.draws) << c.keys;
    }
}

TEST(EyeViewer, AheadMovesByTheSignedStepOrIsRefused) {
    Viewed r = View("{F1}{F2}{ESC}");
    EXPECT_EQ(r.aheads, (std::vector<float>{5, -5}));
    EXPECT_EQ(r.draws, 3);
    r = View("{F1}{F2}{ESC}", true);
    EXPECT_EQ(r.aheads.size(), 2u);
    EXPECT_EQ(r.draws, 1); // refused: no new picture
    // The status is shown again after each key.
    EXPECT_EQ(View("{BS}{BS}{ESC}").status_row, "STEP 7  ");
}

} // namespace
} // namespace kvx
