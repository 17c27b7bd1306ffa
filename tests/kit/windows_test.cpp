// Windows, the window stack and text output into text memory.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/kit.h"
#include "platform/headless_front_end.h"

namespace kvx {
namespace {

// Expected screen rows are UTF-8 (narrow literals are CP932 in this build).
std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

class WindowsTest : public ::testing::Test {
  protected:
    WindowsTest() : kit(m) { kit.WinInit(1, 32); }
    // Every cell gets a letter and a colour of its own, so a lost or moved cell shows.
    void Pattern() {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                m.text().SetCell(TextScreen::Offset(c, r),
                                 static_cast<uint16_t>('A' + (r + c) % 26),
                                 static_cast<uint8_t>(ColourToAttr((r * 3 + c) % 8)));
    }
    struct Snapshot {
        std::array<uint16_t, 2000> code;
        std::array<uint8_t, 2000> attr;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Snap() const {
        Snapshot s{};
        for (int i = 0; i < 2000; ++i) {
            s.code[static_cast<std::size_t>(i)] = m.text().Code(2 * i);
            s.attr[static_cast<std::size_t>(i)] = m.text().Attr(2 * i);
        }
        return s;
    }
    uint16_t Code(int c, int r) const { return m.text().CodeAt(c, r); }
    std::string Row(int r) const { return ScreenRowText(m.text(), r); }
    std::array<int, 4> Rect() {
        int16_t x0, y0, x1, y1;
        kit.WinGetRect(x0, y0, x1, y1);
        return {x0, y0, x1, y1};
    }
    std::array<int, 2> Cursor() {
        int16_t c, r, colour;
        kit.WinGetCursor(c, r, colour);
        return {c, r};
    }
    uint16_t BlockSize(uint32_t at) { return kit.StoreAccess().Get16(at); }

    Machine m;
    Kit kit;
};

TEST_F(WindowsTest, WinInitMakesTheWholeScreenCurrent) {
    EXPECT_EQ(Rect(), (std::array<int, 4>{0, 0, 79, 24}));
    int16_t c, r, colour;
    kit.WinGetCursor(c, r, colour);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(kit.current_window().attr, 0xE1);
    EXPECT_EQ(m.text().cursor_form(), (std::array<uint8_t, 3>{0x0F, 0x00, 0x7A}));
    EXPECT_FALSE(m.text().cursor_shown());
}

TEST_F(WindowsTest, FullScreenSaveComesBackWhole) {
    Pattern();
    const Snapshot before = Snap();
    kit.WinOpen(0, 0, 79, 24, 3, 0);
    const uint32_t start = kit.store().window_stack_start;
    EXPECT_EQ(BlockSize(start), 142 + 3 * 2000); // 6,142 bytes
    EXPECT_EQ(Code(40, 12), 0x0020);             // cleared
    kit.WinClose();
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(kit.StackTop(), start);
}

TEST_F(WindowsTest, SixteenKilobyteStackHoldsTwoFullSaves) {
    Pattern();
    const Snapshot before = Snap();
    const uint32_t start = kit.store().window_stack_start; // 32 KB store: 16,384-byte stack
    kit.WinOpen(0, 0, 79, 24, 3, 0);
    kit.WinPrint("first");
    const Snapshot first = Snap();
    kit.WinOpen(0, 0, 79, 24, 3, 0);
    kit.WinPrint("second");
    kit.WinOpen(0, 0, 79, 24, 3, 0); // no room for the cells: opens without saving
    EXPECT_EQ(BlockSize(start), 6142);
    EXPECT_EQ(BlockSize(start + 6142), 6142);
    EXPECT_EQ(BlockSize(start + 2 * 6142), 136);
    kit.WinPrint("third");
    kit.WinClose(); // restores the window state only
    EXPECT_EQ(Row(0).substr(0, 6), "third ");
    kit.WinClose();
    EXPECT_TRUE(Snap() == first);
    kit.WinClose();
    EXPECT_TRUE(Snap() == before);
}

TEST_F(WindowsTest, RefusedOpenDoesNotLetItsCloseTakeTheWindowBelow) {
    Kit small(m);
    small.WinInit(0, 3); // 1,536-byte stack: eleven plain blocks of 136 bytes
    for (int i = 0; i < 11; ++i)
        small.WinOpen(i, i, i + 20, i + 5, 0, 0);
    int16_t x0, y0, x1, y1;
    small.WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 10);
    small.WinOpen(50, 10, 60, 12, 3, 0x105); // no room: nothing changes
    EXPECT_EQ(small.refused_opens(), 1);
    small.WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(m.text().CodeAt(50, 10), 0x0020); // no frame drawn
    small.WinClose();                           // matches the refused open
    small.WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(y0, 10);
    small.WinClose(); // the eleventh window's own close
    small.WinGetRect(x0, y0, x1, y1);
    EXPECT_EQ(x0, 9);
}

TEST_F(WindowsTest, CloseOnEmptyStackRestoresNothing) {
    kit.WinOpen(5, 5, 20, 10, 0, 0);
    kit.WinClose();
    kit.WinClose();
    EXPECT_EQ(Rect(), (std::array<int, 4>{0, 0, 79, 24}));
}

TEST_F(WindowsTest, SwappedAndOffScreenCornersAreOrderedAndClamped) {
    kit.WinOpen(30, 10, 5, 2, 0, 0);
    EXPECT_EQ(Rect(), (std::array<int, 4>{5, 2, 30, 10}));
    kit.WinOpen(-20, 20, 200, 300, 0, 0);
    EXPECT_EQ(Rect(), (std::array<int, 4>{0, 20, 79, 24}));
    // Relative coordinates add the current origin.
    kit.WinOpen(1, 1, 3, 2, kWinRelative, 0);
    EXPECT_EQ(Rect(), (std::array<int, 4>{1, 21, 3, 22}));
}

TEST_F(WindowsTest, FramedWindowsShrinkByOneCellOnEverySide) {
    kit.WinOpen(10, 5, 12, 7, 3, 0x105); // 3 x 3: 1 x 1 inside
    EXPECT_EQ(Rect(), (std::array<int, 4>{11, 6, 11, 6}));
    EXPECT_EQ(Row(5).substr(10, 9), U8(u8"┏━┓"));
    EXPECT_EQ(Row(7).substr(10, 9), U8(u8"┗━┛"));
    EXPECT_EQ(m.text().AttrAt(10, 5), ColourToAttr(5));
    kit.WinClose();
    kit.WinOpen(20, 5, 21, 9, 3, 0x105); // 2 x 5: no frame, full size
    EXPECT_EQ(Rect(), (std::array<int, 4>{20, 5, 21, 9}));
    EXPECT_EQ(Code(20, 5), 0x0020);
}

TEST_F(WindowsTest, TabFillsToTheNextMultipleOfEight) {
    kit.WinPrint("AB\tC");
    EXPECT_EQ(Row(0).substr(0, 10), "AB      C ");
    EXPECT_EQ(Cursor(), (std::array<int, 2>{9, 0}));
    kit.WinLocate(8, 1);
    kit.WinPrint("\tC");
    EXPECT_EQ(Code(16, 1), 'C');
    EXPECT_EQ(Code(15, 1), ' ');
    kit.WinLocate(0, 2);
    m.text().SetCell(TextScreen::Offset(3, 2), 'x', 0xE1);
    kit.WinPrint("AB\t"); // a trailing TAB writes one blank
    EXPECT_EQ(Code(2, 2), ' ');
    EXPECT_EQ(Code(3, 2), 'x');
    EXPECT_EQ(Cursor(), (std::array<int, 2>{3, 2}));
    // The fill is relative to the window and wraps with it.
    kit.WinOpen(10, 10, 19, 12, 0, 0);
    kit.WinPrint("123456\tZ");
    EXPECT_EQ(Code(18, 10), 'Z');
    kit.WinLocate(0, 1);
    kit.WinPrint("12345678\tZ");
    EXPECT_EQ(Code(10, 2 + 10), 'Z');
}

TEST_F(WindowsTest, CarriageReturnGoesToTheNextRowAndWrapsToRowZero) {
    kit.WinOpen(0, 0, 9, 1, 0, 0);
    kit.WinPrint("a\rb\rc");
    EXPECT_EQ(Code(0, 0), 'c');
    EXPECT_EQ(Code(0, 1), 'b');
}

TEST_F(WindowsTest, FullWidthCharacterInTheLastColumnMovesOn) {
    const uint16_t a = SjisCellCode(0x82, 0xA0); // "あ": JIS 2422h
    EXPECT_EQ(a, 0x2204);
    kit.WinLocate(79, 3);
    kit.WinPrint("あ");
    EXPECT_EQ(Code(79, 3), 0x0020);
    EXPECT_EQ(Code(0, 4), 0x2204);
    EXPECT_EQ(Code(1, 4), 0x2284);
    EXPECT_EQ(Cursor(), (std::array<int, 2>{2, 4}));
    kit.WinLocate(79, 24);
    kit.WinPrint("い");
    EXPECT_EQ(Code(0, 0), SjisCellCode(0x82, 0xA2));
    EXPECT_EQ(Row(0).substr(0, 3), U8(u8"い"));
}

TEST_F(WindowsTest, OneCellDoubleByteCharactersTakeOneCell) {
    kit.WinPrint("\x85\x40X"); // 8540h: one cell
    EXPECT_EQ(Code(0, 0) & 0xFF, 0x09);
    EXPECT_EQ(Code(1, 0), 'X');
}

TEST_F(WindowsTest, PrintingOverARightHalfBlanksItsLeftHalf) {
    kit.WinLocate(10, 2);
    kit.WinPrint("日本");
    kit.WinLocate(11, 2);
    kit.WinPrint("x");
    EXPECT_EQ(Code(10, 2), 0x0020);
    EXPECT_EQ(Code(11, 2), 'x');
    EXPECT_EQ(Row(2).substr(10, 5), U8(u8" x本"));
}

TEST_F(WindowsTest, WinLocateWraps) {
    kit.WinLocate(80, 3);
    EXPECT_EQ(Cursor(), (std::array<int, 2>{0, 4}));
    kit.WinLocate(0, 25);
    EXPECT_EQ(Cursor(), (std::array<int, 2>{0, 0}));
    kit.WinLocate(-1, 5); // compared unsigned: 255 wraps too
    EXPECT_EQ(Cursor(), (std::array<int, 2>{0, 6}));
    kit.WinLocate(3, 7);
    EXPECT_EQ(m.text().cursor_address(), (160 * 7 + 2 * 3) / 2);
}

TEST_F(WindowsTest, CrossingFramesGetJunctionCharacters) {
    kit.WinBox(10, 5, 30, 15, 0x207);  // light
    kit.WinBox(20, 10, 40, 20, 0x107); // heavy, crossing it
    const auto ruled = [](int index) { return static_cast<uint16_t>((index << 8) | 0x0B); };
    EXPECT_EQ(Code(30, 10), ruled(0x63)); // light vertical, heavy horizontal: U+253F
    EXPECT_EQ(Code(20, 15), ruled(0x66)); // heavy vertical, light horizontal: U+2542
    EXPECT_EQ(Row(10).substr(20 * 1, 0), "");
    const std::string r10 = Row(10);
    EXPECT_NE(r10.find(U8(u8"┿")), std::string::npos);
    EXPECT_NE(Row(15).find(U8(u8"╂")), std::string::npos);
    // A light dashed line across a light solid one becomes solid at the junction.
    kit.WinBox(0, 12, 50, 12, 0x407);
    EXPECT_EQ(Code(10, 12), ruled(0x60)); // ┼
    EXPECT_EQ(Code(5, 12), ruled(0x28));  // light triple dash stays dashed
    // Two light boxes side by side share a column: T junctions.
    kit.WinBox(50, 0, 60, 4, 0x207);
    kit.WinBox(60, 0, 70, 4, 0x207);
    EXPECT_EQ(Row(0).substr(0, 0), "");
    EXPECT_EQ(Code(60, 0), ruled(0x50));        // ┬
    EXPECT_EQ(Code(60, 4), ruled(0x58));        // ┴
    EXPECT_EQ(Code(60, 2), ruled(0x24 + 0x02)); // │
}

TEST_F(WindowsTest, KindZeroFrameKeepsRuledLinesAndBlanksTheRest) {
    kit.WinBox(10, 5, 30, 15, 0x207);
    Pattern();
    kit.WinBox(10, 5, 30, 15, 0x207);
    kit.WinBox(5, 10, 20, 20, 0x0025); // kind 0, reverse cyan
    // (10, 10): the first box's light vertical line, kept in the new colour.
    EXPECT_EQ(Code(10, 10), static_cast<uint16_t>((0x24 + 0x02) << 8 | 0x0B));
    EXPECT_EQ(m.text().AttrAt(10, 10), ColourToAttr(0x25));
    EXPECT_EQ(Code(5, 15), 0x0020);
    EXPECT_EQ(m.text().AttrAt(5, 15), ColourToAttr(0x25));
    EXPECT_EQ(Code(12, 15), static_cast<uint16_t>((0x24 + 0x00) << 8 | 0x0B)); // inside: untouched
}

TEST_F(WindowsTest, SavedAreaTakesOneMoreColumnOnTheLeft) {
    kit.WinLocate(9, 3);
    kit.WinPrint("漢");
    const Snapshot before = Snap();
    kit.WinOpen(10, 2, 30, 6, 3, 0x105); // cuts the character in two
    EXPECT_EQ(BlockSize(kit.store().window_stack_start), 142 + 3 * 22 * 5);
    kit.WinClose();
    EXPECT_TRUE(Snap() == before);
    EXPECT_EQ(Row(3).substr(9, 3), U8(u8"漢"));
}

TEST_F(WindowsTest, WritesAtTheScreenEdgeStayOnTheScreen) {
    // A two-cell character in the last cell of the screen: its right half is dropped.
    kit.VramWriteText(3998, "あいう", 0xE1);
    EXPECT_EQ(Code(79, 24), 0x2204);
    kit.VramWriteChar(4000, 'x', 0xE1);
    kit.VramWriteChar(-2, 'x', 0xE1);
    // A one-cell window in the corner.
    kit.WinOpen(79, 24, 79, 24, 3, 0x105);
    kit.WinPrint("漢字");
    kit.WinClose();
    // A window at the bottom-right edge printing past its end wraps inside itself.
    kit.WinOpen(70, 20, 79, 24, 3, 0x105);
    for (int i = 0; i < 10; ++i)
        kit.WinPrint("日本語のテキスト\t");
    kit.WinClose();
    kit.WinPaint(-5, -5, 500, 500, 0x27);
    kit.WinScroll(0, 0, 79, 24, 100, 100);
    SUCCEED();
}

TEST_F(WindowsTest, OneColumnWindowKeepsFullWidthCharactersInside) {
    Pattern();
    const uint16_t right_of = Code(41, 5);
    kit.WinOpen(40, 5, 40, 10, 0, 0);
    kit.WinPrint("漢a");
    EXPECT_EQ(Code(41, 5), right_of); // nothing written beside the window
    // In the last (and only) column it first moves to the next row; it cannot be shown in
    // one cell; the cursor then moves on by two cells (two rows here).
    EXPECT_EQ(Code(40, 6), 0x0020);
    EXPECT_EQ(Code(41, 6), 'A' + (41 + 6) % 26); // where its right half would have gone
    EXPECT_EQ(Code(40, 8), 'a');
}

TEST_F(WindowsTest, StackWalkNeverLeavesTheStore) {
    const uint32_t start = kit.store().window_stack_start;
    StoreView s = kit.StoreAccess();
    s.Set16(start, 0xFFF0); // a size far past the store
    EXPECT_EQ(kit.StackTop(), start);
    s.Set16(start, 16000); // a block reaching to the store's last word
    s.Set16(start + 16000, 900);
    long last = -2;
    const uint32_t top = kit.StackTop(&last);
    EXPECT_LE(top + 2, s.size());
    EXPECT_EQ(last, static_cast<long>(start));
    // Opening and closing over such a stack stays inside the store and the screen.
    kit.WinOpen(0, 0, 79, 24, 3, 0x105);
    kit.WinClose();
    kit.WinClose();
    kit.WinClose();
    // A saved-cells block whose counts exceed its size restores only what it holds.
    kit.WinInit(1, 32);
    kit.WinOpen(0, 0, 9, 0, 1, 0);
    s = kit.StoreAccess();
    s.Set16(start + 138, 80);
    s.Set16(start + 140, 25);
    kit.WinClose();
}

TEST_F(WindowsTest, CursorFormAndPaint) {
    kit.WinCursorForm(1, 9, 15);
    EXPECT_EQ(m.text().cursor_form(), (std::array<uint8_t, 3>{0x8F, 0x09, 0x7C}));
    EXPECT_TRUE(m.text().cursor_shown());
    kit.WinOpen(10, 10, 20, 12, 0, 0); // a new window hides the cursor again
    EXPECT_FALSE(m.text().cursor_shown());
    kit.WinClose();
    EXPECT_TRUE(m.text().cursor_shown());
    kit.WinPrint("ab");
    kit.WinPaint(1, 0, 0, 0, 0x22);
    EXPECT_EQ(m.text().AttrAt(0, 0), ColourToAttr(0x22));
    EXPECT_EQ(m.text().AttrAt(1, 0), ColourToAttr(0x22));
    EXPECT_EQ(Code(0, 0), 'a');
}

TEST_F(WindowsTest, ScrollMovesCellsAndBlanksWhatIsLeft) {
    kit.WinPrint("abcd\refgh");
    kit.WinScroll(0, 0, 3, 1, 1, 0); // one column right
    EXPECT_EQ(Row(0).substr(0, 5), " abcd");
    EXPECT_EQ(Row(1).substr(0, 5), " efgh");
    kit.WinScroll(0, 0, 4, 1, 0, -1); // one row up
    EXPECT_EQ(Row(0).substr(0, 5), " efgh");
    EXPECT_EQ(Row(1).substr(0, 5), "     ");
    // What is left is white whatever the window's colour.
    kit.WinColor(0x25);
    kit.WinScroll(0, 0, 4, 0, 0, 1);
    EXPECT_EQ(m.text().AttrAt(1, 0), 0xE1);
    EXPECT_EQ(m.text().AttrAt(1, 1), ColourToAttr(7));
}

TEST(ColourTest, ColourCodeAndAttributeConvertBothWays) {
    EXPECT_EQ(ColourToAttr(7), 0xE1);
    EXPECT_EQ(ColourToAttr(37), 0xA5); // reverse cyan: 100101b -> 1010 0101
    EXPECT_EQ(ColourToAttr(69), 0xA9); // underline cyan
    for (int c = 0; c < 256; c += 8 + 1)
        EXPECT_EQ(AttrToColour(ColourToAttr(c)), c & 0xF7);
}

} // namespace
} // namespace kvx

namespace kvx {
namespace {

// Random kit operations with arguments far outside the screen, over a store whose
// window stack is overwritten with random bytes now and then: every access must stay
// inside the screen and the store (the sanitizer build checks); and a balanced
// open/close sequence whose saves all fit must bring back the screen.
TEST(WindowsRobustnessTest, RandomOperationsStayInBounds) {
    std::mt19937 rng(12345);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string texts[] = {"abc", "日本語のテキスト",   "\t\tx", "\r\r", "\x82",
                                 "ｱｲｳ", std::string(300, 'x')};
    for (int round = 0; round < 20; ++round) {
        Machine m;
        Kit kit(m);
        kit.WinInit(any(0, 1), any(0, 70));
        for (int step = 0; step < 300; ++step) {
            switch (any(0, 9)) {
            case 0:
            case 1:
                kit.WinOpen(any(-100, 200), any(-100, 200), any(-100, 200), any(-100, 200),
                            any(0, 7), any(0, 0x5FF));
                break;
            case 2:
                kit.WinClose();
                break;
            case 3:
                kit.WinLocate(any(-300, 300), any(-300, 300));
                break;
            case 4:
                kit.WinPrint(texts[any(0, 6)]);
                break;
            case 5:
                kit.WinBox(any(-50, 120), any(-50, 120), any(-50, 120), any(-50, 120),
                           any(0, 0x5FF));
                break;
            case 6:
                kit.VramWriteText(any(-10, 4010), texts[any(0, 6)], 0xE1);
                break;
            case 7:
                kit.WinScroll(any(-5, 85), any(-5, 30), any(-5, 85), any(-5, 30), any(-90, 90),
                              any(-30, 30));
                break;
            case 8:
                kit.WinCls();
                break;
            case 9:
                if (round % 2 == 1) { // damage the window stack
                    StoreView s = kit.StoreAccess();
                    const uint32_t start = kit.store().window_stack_start;
                    const uint32_t at = start + static_cast<uint32_t>(any(0, 400));
                    s.Set16(at, static_cast<uint16_t>(any(0, 0xFFFF)));
                }
                break;
            }
        }
        while (kit.StackTop() != kit.store().window_stack_start || kit.refused_opens() > 0)
            kit.WinClose();
    }
}

TEST(WindowsRobustnessTest, BalancedOpensAndClosesRestoreTheScreen) {
    std::mt19937 rng(777);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Machine m;
    Kit kit(m);
    kit.WinInit(1, 64); // a 32 KB stack: five full-screen saves fit
    for (int r = 0; r < 25; ++r) {
        kit.WinLocate(0, r);
        kit.WinPrint(std::string(40, static_cast<char>('a' + r)) +
                     "漢字かな交じり文の行です。。。");
    }
    const std::string before = ScreenDump(m.text());
    int depth = 0;
    for (int step = 0; step < 400; ++step) {
        if (depth < 5 && (depth == 0 || any(0, 2) > 0)) {
            kit.WinOpen(any(0, 79), any(0, 24), any(0, 79), any(0, 24), 3, any(0, 4) << 8 | 5);
            kit.WinPrint("窓" + std::to_string(step));
            ++depth;
        } else {
            kit.WinClose();
            --depth;
        }
    }
    while (depth-- > 0)
        kit.WinClose();
    EXPECT_EQ(ScreenDump(m.text()), before);
    EXPECT_EQ(kit.StackTop(), kit.store().window_stack_start);
}

} // namespace
} // namespace kvx
