#include <gtest/gtest.h>

#include <string>

#include "kit/helpers_screen.h"
#include "support/form_fixture.h"

namespace kvx {
namespace {

using test::KitOnHeadless;
using test::U8;

TEST(PrintAt, PrintsAtAPositionOfTheCurrentWindow) {
    KitOnHeadless k;
    k.kit().WinOpen(10, 5, 30, 9, kWinSave | kWinClear, 0);
    PrintAt(k.kit(), 2, 1, "abc");
    EXPECT_EQ(k.Cells(12, 6, 3), "abc");
    int16_t c, r, colour;
    k.kit().WinGetCursor(c, r, colour);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(r, 1);
}

TEST(PopupAtCursor, OpensBesideTheCursorAndStaysOnTheScreen) {
    struct Case {
        int cursor_col, cursor_row, width, height;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {70, 0, 20, 2, 59, 1, 79, 3},     // moved left to end at column 79
        {5, 3, 10, 4, 6, 4, 16, 8},       // one right of and one below the cursor
        {0, 23, 10, 4, 1, 20, 11, 24},    // moved up to end at row 24
        {40, 12, 80, 25, -1, -1, 79, 24}, // a full-screen request from mid-screen
    };
    for (const Case& c : cases) {
        KitOnHeadless k;
        k.kit().WinLocate(c.cursor_col, c.cursor_row);
        PopupAtCursor(k.kit(), c.width, c.height, kWinSave | kWinClear, 0);
        int16_t x0, y0, x1, y1;
        k.kit().WinGetRect(x0, y0, x1, y1);
        // WinOpen clamps to the screen.
        EXPECT_EQ(x0, std::max(c.x0, 0)) << c.cursor_col;
        EXPECT_EQ(y0, std::max(c.y0, 0)) << c.cursor_col;
        EXPECT_EQ(x1, c.x1) << c.cursor_col;
        EXPECT_EQ(y1, c.y1) << c.cursor_col;
    }
    // Relative to the current window's origin, and framed when a frame code is given.
    KitOnHeadless k;
    k.kit().WinOpen(20, 5, 60, 15, kWinSave | kWinClear, 0);
    k.kit().WinLocate(3, 2);
    PopupAtCursor(k.kit(), 10, 3, kWinSave | kWinClear, 0x105);
    int16_t x0, y0, x1, y1;
    k.kit().WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 25); // inside the frame at 24
    EXPECT_EQ(y0, 9);
    EXPECT_EQ(x1, 33);
    EXPECT_EQ(y1, 10);
    EXPECT_EQ(k.Cells(24, 8, 1), U8(u8"┏"));
}

TEST(PressAnyKey, ShowsTheMessageAndWaitsForOneKey) {
    KitOnHeadless k;
    k.kit().WinLocate(10, 10);
    const std::string before = k.Row(11);
    std::string message, prompt;
    int colour_message = -1, colour_prompt = -1;
    k.OnNextWait([&] {
        message = k.Cells(11, 11, 20);
        prompt = k.Cells(11, 12, 22);
        colour_message = k.ColourAt(11, 11);
        colour_prompt = k.ColourAt(11, 12);
        k.keys().AddKeys("x");
    });
    PressAnyKey(k.kit(), "twenty-byte message!");
    EXPECT_EQ(message, "twenty-byte message!");
    EXPECT_EQ(prompt, U8(u8"何かキ－を押して下さい"));
    EXPECT_EQ(colour_message, 38);
    EXPECT_EQ(colour_prompt, 54);
    EXPECT_EQ(k.keys().keys_left(), 0u);
    EXPECT_EQ(k.Row(11), before); // closed: the screen under it is back
}

TEST(PressAnyKey, AShortMessageLetsThePromptRunOverTheFollowingRows) {
    KitOnHeadless k;
    k.kit().WinLocate(10, 10);
    std::string rows[3];
    k.OnNextWait([&] {
        for (int r = 0; r < 3; ++r)
            rows[r] = k.Cells(11, 11 + r, 6);
        k.keys().AddKeys("{RET}");
    });
    // 3 bytes: a window of 6 columns and 3 rows; the 22-cell prompt fills rows 1 and 2,
    // then goes on from row 0 and over row 1 again.
    PressAnyKey(k.kit(), "abc");
    EXPECT_EQ(rows[0], U8(u8"して下"));
    EXPECT_EQ(rows[1], U8(u8"さいキ"));
    EXPECT_EQ(rows[2], U8(u8"－を押"));
}

} // namespace
} // namespace kvx
