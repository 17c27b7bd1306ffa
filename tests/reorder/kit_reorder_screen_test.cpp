// The reordering program's windows on the real window kit.
#include <gtest/gtest.h>

#include <memory>

#include "kit/kit.h"
#include "platform/headless_front_end.h"
#include "platform/machine.h"
#include "reorder/kit_reorder_screen.h"

namespace kvx::reorder {
namespace {

TEST(KitReorderScreen, WindowsTakeTheSizesGivenToPopupAtCursor) {
    Machine machine(std::make_unique<HeadlessFrontEnd>());
    ProgramShell shell(machine);
    Kit& kit = shell.kit();
    KitReorderScreen screen(shell);
    int16_t x0, y0, x1, y1;

    // 80 x 25 from anywhere is the whole screen; the frame takes the outer cells.
    screen.OpenMainWindow();
    kit.WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 1);
    EXPECT_EQ(y0, 1);
    EXPECT_EQ(x1, 78);
    EXPECT_EQ(y1, 23);

    // 60 x 10 beside the cursor at column 1, row 9 of the frame (absolute 2, 10): it opens
    // over columns 3 to 63 and rows 11 to 21, its inside one cell in from the frame.
    kit.WinLocate(1, 9);
    screen.OpenProgress();
    kit.WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 4);
    EXPECT_EQ(y0, 12);
    EXPECT_EQ(x1, 62);
    EXPECT_EQ(y1, 20);
    screen.CloseProgress();
    screen.CloseMainWindow();
}

} // namespace
} // namespace kvx::reorder
