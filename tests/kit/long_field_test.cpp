// The long text field: what it shows of a text longer than its cells, and the keys.
#include <gtest/gtest.h>

#include <string>

#include "kit/form.h"
#include "kit/long_field.h"
#include "support/form_fixture.h"

namespace kvx {
namespace {

using test::KitOnHeadless;

TEST(LongFieldView, ShowsWhereTheTextIsCut) {
    const std::string sj = "\x82\xa0\x82\xa2"; // あい in Shift-JIS, two cells each
    struct Case {
        std::string text;
        int first, cells, cursor;
        std::string view;
        int cursor_cell;
    } cases[] = {
        {"abc", 0, 5, 3, "abc  ", 3},
        {"abcdefgh", 0, 5, 0, "abcd>", 0},
        {"abcdefgh", 3, 5, 5, "<def>", 3},
        {"abcdefgh", 4, 5, 8, "<efgh", -1}, // the end cell is taken: scroll on
        {"abcdefgh", 5, 5, 8, "<fgh ", 4},
        {"a" + sj, 0, 4, 3, "a" + sj.substr(0, 2) + ">", -1}, // no half character
        {"a" + sj, 1, 4, 1, "<" + sj.substr(0, 2) + ">", 1},
        {"", 0, 3, 0, "   ", 0},
    };
    for (const auto& c : cases) {
        int cell = -2;
        EXPECT_EQ(LongFieldView(c.text, c.first, c.cells, c.cursor, cell), c.view)
            << c.text << " from " << c.first;
        EXPECT_EQ(cell, c.cursor_cell) << c.text << " from " << c.first;
    }
}

TEST(LongFieldEdit, KeysEditTheWholeText) {
    struct Case {
        std::string start, keys;
        std::string result;
        int code;
    } cases[] = {
        {"old", "new{RET}", "new", kFldReturn},                  // first key replaces
        {"old", "{F1}x{RET}", "xold", kFldReturn},               // F1 edits (insert mode)
        {"old", "{S-RIGHT}{RIGHT}{DEL}{RET}", "od", kFldReturn}, // SHIFT + arrow edits
        {"old", "{F1}{RIGHT}{RIGHT}{RIGHT}{BS}{BS}{RET}", "o", kFldReturn},
        {"old", "ab{ESC}", "ab", kFldEsc}, // ESC keeps what was typed
        {"old", "{RET}", "old", kFldReturn},
        {"", std::string(300, 'p') + "{RET}", std::string(300, 'p'), kFldReturn},
        {"", "{F1}{INS}ab{LEFT}{LEFT}x{RET}", "xb", kFldReturn}, // replace mode
    };
    for (const auto& c : cases) {
        KitOnHeadless k;
        k.keys().AddKeys(c.keys);
        std::string text = c.start;
        EXPECT_EQ(LongFieldEdit(k.kit(), 1, 1, 10, text), c.code) << c.keys;
        EXPECT_EQ(text, c.result) << c.keys;
    }
    // The size limit: characters beyond it are refused with a beep.
    KitOnHeadless k;
    k.keys().AddKeys("abcdef{RET}");
    std::string text;
    LongFieldEdit(k.kit(), 1, 1, 10, text, 4);
    EXPECT_EQ(text, "abcd");
    EXPECT_EQ(k.machine().graphics().beep_count(), 2);
}

// Moved past either end of what it shows, the field scrolls to keep the cursor in view.
TEST(LongFieldEdit, TheViewFollowsTheCursorBothWays) {
    KitOnHeadless k;
    std::string right, left;
    for (int i = 0; i < 11; ++i)
        right += "{RIGHT}";
    for (int i = 0; i < 11; ++i)
        left += "{LEFT}";
    std::string at_end, back;
    int back_cursor = -1;
    k.keys().AddKeys("{F1}" + right);
    k.OnNextWait([&] {
        at_end = k.Cells(1, 1, 10);
        k.keys().AddKeys(left);
        k.OnNextWait([&] {
            back = k.Cells(1, 1, 10);
            back_cursor = k.machine().text().cursor_address();
            k.keys().AddKeys("{RET}");
        });
    });
    std::string text = "abcdefghijkl";
    EXPECT_EQ(LongFieldEdit(k.kit(), 1, 1, 10, text), kFldReturn);
    EXPECT_EQ(at_end, "<defghijkl");
    EXPECT_EQ(back, "abcdefghi>");
    EXPECT_EQ(back_cursor, 80 + 1);
}

// A form of a long field 1 and a plain field 2 moves as the form editor does.
TEST(LongFormEdit, StepsEndAndMoveAsTheFormEditors) {
    struct Case {
        std::string keys;
        int field, code;
        std::string text;
    } cases[] = {
        {"{TAB}", 2, kFldOther, "old"},
        {"{DOWN}", 2, kFldOther, "old"},
        {"abc{RET}", 2, kFldOther | kFldTyped, "abc"}, // RETURN while typing: the next field
        {"{RET}", 1, kFldReturn, "old"},
        {"ab{ESC}", 1, kFldEsc, "ab"},
        {"{S-TAB}", 0, kFldOther, "old"}, // the form editor wraps it to the last field
    };
    for (const auto& c : cases) {
        KitOnHeadless k;
        k.keys().AddKeys(c.keys);
        FldClear(k.kit());
        FldDefine(k.kit(), 1, 1, 10);
        FldDefine(k.kit(), 1, 3, 5);
        std::string text = "old";
        const LongFormField longs[] = {{1, &text}};
        int16_t field = 1, code = -1;
        LongFormEdit(k.kit(), field, code, longs);
        EXPECT_EQ(field, c.field) << c.keys;
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(text, c.text) << c.keys;
    }
    // On the plain field the step is the form editor's; a long text shows its start.
    KitOnHeadless k;
    k.keys().AddKeys("7{RET}");
    FldClear(k.kit());
    FldDefine(k.kit(), 1, 1, 10);
    FldDefine(k.kit(), 1, 3, 5);
    std::string text = std::string(20, 'x');
    LongFieldSet(k.kit(), 1, text);
    const LongFormField longs[] = {{1, &text}};
    int16_t field = 2, code = -1;
    LongFormEdit(k.kit(), field, code, longs);
    EXPECT_EQ(code, kFldReturn);
    std::string slot, number;
    FldGet(k.kit(), 1, slot);
    FldGet(k.kit(), 2, number);
    EXPECT_EQ(slot, std::string(9, 'x') + ">");
    EXPECT_EQ(number, "7    ");
}

} // namespace
} // namespace kvx
