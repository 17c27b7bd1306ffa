#include "platform/graphic_console.h"

#include <gtest/gtest.h>

#include "platform/front_end.h"
#include "platform/key_script.h"

namespace kvx {
namespace {

TEST(GraphicConsole, SpecialKeysAreZeroAndThePcCode) {
    struct Case {
        SpecialKey key;
        int code; // 0: a single byte
        int byte;
    } cases[] = {
        {SpecialKey::kUp, 72, 0},    {SpecialKey::kDown, 80, 0},   {SpecialKey::kLeft, 75, 0},
        {SpecialKey::kRight, 77, 0}, {SpecialKey::kRollUp, 81, 0}, {SpecialKey::kRollDown, 73, 0},
        {SpecialKey::kF1, 59, 0},    {SpecialKey::kF2, 60, 0},     {SpecialKey::kF7, 65, 0},
        {SpecialKey::kF8, 66, 0},    {SpecialKey::kF9, 67, 0},     {SpecialKey::kF10, 68, 0},
        {SpecialKey::kIns, 82, 0},   {SpecialKey::kDel, 83, 0},    {SpecialKey::kHome, 71, 0},
        {SpecialKey::kBs, 0, 8},     {SpecialKey::kReturn, 0, 13}, {SpecialKey::kEsc, 0, 27},
    };
    for (const auto& k : cases) {
        const KeyEvent e = SpecialKeyEvent(k.key);
        const std::string want =
            k.code ? std::string(1, '\0') + char(k.code) : std::string(1, char(k.byte));
        Machine m;
        m.FeedKey(e);
        std::string got = m.Inkey();
        if (k.code) got += m.Inkey();
        EXPECT_EQ(got, want) << int(k.key);
        // ... and the key those bytes name.
        EXPECT_EQ(ConsoleSpecialKey(got), k.key) << int(k.key);
    }
    EXPECT_EQ(ConsoleSpecialKey(std::string(1, '\0') + char(99)), std::nullopt);
    EXPECT_EQ(ConsoleSpecialKey("x"), std::nullopt);
}

TEST(GraphicConsole, PrintAtRowAndColumnFromOne) {
    Machine m;
    ConsolePrintAt(m, 23, 1, "AB");
    ConsolePrintAt(m, 1, 55, "HARD COPY (Y/N)");
    // CodeAt takes column then row, both from zero, so row 23, column 1 is read back at (0, 22).
    EXPECT_EQ(m.text().CodeAt(0, 22), 'A');
    EXPECT_EQ(m.text().CodeAt(1, 22), 'B');
    EXPECT_EQ(m.text().CodeAt(54, 0), 'H');
    EXPECT_EQ(m.text().AttrAt(54, 0), 0xE1);
}

} // namespace
} // namespace kvx
