#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/form.h"
#include "platform/keys.h"
#include "support/form_fixture.h"

namespace kvx {
namespace {

using test::KitOnHeadless;

struct EditResult {
    int field;
    int code;
    int key;
    int scan;
};

class FormTest : public ::testing::Test {
  protected:
    Kit& kit() { return k_.kit(); }
    // One FldEdit call with the keys of script typed ahead.
    EditResult Edit(int mode, int field, std::string_view script) {
        k_.keys().AddKeys(script);
        int16_t f = static_cast<int16_t>(field), code = -1, key = -1, scan = -1;
        FldEdit(kit(), mode, f, code, key, scan);
        return {f, code, key, scan};
    }
    std::string Text(int n) {
        std::string t;
        FldGet(kit(), n, t);
        return t;
    }
    // Fields at (col, row, length) with texts.
    void Form(const std::vector<std::tuple<int, int, int, std::string>>& fields) {
        FldClear(kit());
        for (auto& [c, r, l, t] : fields)
            FldDefine(kit(), c, r, l);
        for (std::size_t i = 0; i < fields.size(); ++i)
            FldSet(kit(), static_cast<int>(i + 1), std::get<3>(fields[i]));
    }
    KitOnHeadless k_;
};

TEST_F(FormTest, TabPastTheEndsIsHandedBackAndWrappedByTheNextCall) {
    Form({{1, 1, 5, "a"}, {1, 2, 5, "b"}, {1, 3, 5, "c"}});
    EditResult r = Edit(kFldEditMode, 3, "{TAB}");
    EXPECT_EQ(r.field, 4);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.scan & 0xFF, 0x0F);
    // The next call starts on field 1: SHIFT+TAB there hands back 0.
    r = Edit(kFldEditMode, r.field, "{S-TAB}");
    EXPECT_EQ(r.field, 0);
    EXPECT_EQ(r.code, 0);
    // ... and the call after it starts on field 3 (drawn as the current field).
    int colour = -1;
    k_.OnNextWait([&] {
        colour = k_.ColourAt(1, 3);
        k_.keys().AddKeys("{ESC}");
    });
    r = Edit(kFldEditMode, r.field, "");
    EXPECT_EQ(colour, 37);
    EXPECT_EQ(r.field, 3);
    EXPECT_EQ(r.code, 2);
}

TEST_F(FormTest, FirstTypedKeyClearsTheFieldAndTypingAdds256) {
    Form({{1, 1, 5, "345"}, {1, 2, 5, "x"}});
    EditResult r = Edit(kFldEditMode, 1, "12{TAB}");
    EXPECT_EQ(Text(1), "12   ");
    EXPECT_EQ(r.field, 2);
    EXPECT_EQ(r.code, 256);
    // The typing position lasts only one call: the next key clears the field again.
    r = Edit(kFldEditMode, 1, "9{TAB}");
    EXPECT_EQ(Text(1), "9    ");
}

TEST_F(FormTest, ReturnEndsOnTheLastFieldAndMovesOnElsewhere) {
    Form({{1, 1, 5, ""}, {1, 2, 5, ""}});
    EditResult r = Edit(kFldEditMode, 1, "7{RET}");
    EXPECT_EQ(r.field, 2);
    EXPECT_EQ(r.code, 256);
    r = Edit(kFldEditMode, 2, "8{RET}");
    EXPECT_EQ(r.field, 2);
    EXPECT_EQ(r.code, 1); // plain 1, the 256 dropped
    r = Edit(kFldEditMode, 1, "{RET}");
    EXPECT_EQ(r.field, 1);
    EXPECT_EQ(r.code, 1);
    r = Edit(kFldEditMode, 1, "5{ESC}");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Text(1), "5    ");
}

TEST_F(FormTest, InsertModeAndOverwriteModeAndDeletion) {
    struct Case {
        std::string keys;
        const char* text;
        int insert_after;
        int code;
    };
    const std::string a = test::U8(u8"あ"); // a double-byte character, typed as one key
    const Case cases[] = {
        {"{F1}{RIGHT}X{TAB}", "AXBC", 1, 256},
        {"{F1}{INS}{RIGHT}X{TAB}", "AXCD", 0, 256},
        {"{S-RIGHT}{RIGHT}X{TAB}", "AXBC", 1, 256}, // SHIFT+arrow also starts typing in place
        {"{F1}{BS}{TAB}", "ABCD", 1, 0},            // BS on the first character does nothing
        {"{F1}{RIGHT}{RIGHT}{RIGHT}{DEL}{TAB}", "ABC ", 1, 0}, // deleting adds no 256
        {"{F1}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}{BS}{TAB}", "ABD ", 1, 0},
        {"{F1}{RIGHT}{RIGHT}" + a + "{TAB}", "AB\x82\xA0", 1, 256}, // two bytes left: both
        {"{F1}{RIGHT}{RIGHT}{RIGHT}" + a + "{TAB}", "ABCD", 1, 0},  // one byte left: refused
    };
    for (const Case& c : cases) {
        kit().insert_mode = 1;
        Form({{1, 1, 4, "ABCD"}, {1, 2, 4, ""}});
        EditResult r = Edit(kFldEditMode, 1, c.keys);
        EXPECT_EQ(Text(1), c.text) << c.keys;
        EXPECT_EQ(kit().insert_mode, c.insert_after) << c.keys;
        EXPECT_EQ(r.code, c.code) << c.keys;
        EXPECT_EQ(r.field, 2) << c.keys;
    }
}

TEST_F(FormTest, ACharacterThatDoesNotFitIsRefusedWithABeep) {
    struct Case {
        std::string keys;
        int insert;
        const char* text;
        int beeps;
    };
    const std::string a = test::U8(u8"あ");
    const Case cases[] = {
        {"0.0001{TAB}", 0, "0.000", 1}, // the sixth character is not written over the fifth
        {"0.0001{TAB}", 1, "0.000", 1},
        {"1234567{TAB}", 0, "12345", 2},
        {"12345{LEFT}9{TAB}", 0, "12395", 0}, // typing over a character the cursor is on
        {"12345{LEFT}{RIGHT}9{TAB}", 0, "12349", 0},
        {"1234" + a + "{TAB}", 0, "1234 ", 1}, // a double-byte character in one cell
        {"123" + a + "{TAB}", 0, "123\x82\xA0", 0},
        {"123" + a + "9{TAB}", 1, "123\x82\xA0", 1},
    };
    for (const Case& c : cases) {
        kit().insert_mode = c.insert;
        Form({{1, 1, 5, "old"}, {1, 2, 5, ""}});
        const int before = k_.machine().graphics().beep_count();
        const EditResult r = Edit(kFldEditMode, 1, c.keys);
        EXPECT_EQ(Text(1), c.text) << c.keys;
        EXPECT_EQ(k_.machine().graphics().beep_count() - before, c.beeps) << c.keys;
        EXPECT_EQ(r.code, kFldTyped) << c.keys;
        EXPECT_EQ(r.field, 2) << c.keys;
    }
}

TEST_F(FormTest, TypingShowsTheCursorOnTheTypedCharacterInItsAttribute) {
    Form({{10, 2, 6, "abc"}, {10, 3, 6, ""}});
    int colour = -1;
    bool shown = false;
    int address = -1;
    int form_top = -1;
    k_.OnNextWait([&] {
        colour = k_.ColourAt(10, 2);
        shown = k_.machine().text().cursor_shown();
        address = k_.machine().text().cursor_address();
        form_top = k_.machine().text().cursor_form()[1];
        k_.keys().AddKeys("{TAB}");
    });
    Edit(kFldEditMode, 1, "{F1}{RIGHT}");
    EXPECT_EQ(colour, 68);
    EXPECT_TRUE(shown);
    EXPECT_EQ(address, (160 * 2 + 2 * 11) / 2);
    EXPECT_EQ(form_top, 9); // half-height cursor in insert mode
    EXPECT_FALSE(k_.machine().text().cursor_shown());
}

TEST_F(FormTest, AttributesOfTheThreeModes) {
    struct Case {
        int mode;
        int other, other_first, current, current_first;
    };
    const Case cases[] = {
        {kFldEditMode, 69, 69, 37, 37},
        {kFldMenu, 7, 6, 38, 39},
        {kFldPick, 7, 7, 38, 38},
        {kFldEditMode | kFldMenu, 7, 7, 38, 38},
    };
    for (const Case& c : cases) {
        Form({{5, 1, 4, "1abc"}, {5, 2, 4, "2def"}});
        int seen[4] = {-1, -1, -1, -1};
        k_.OnNextWait([&] {
            seen[0] = k_.ColourAt(6, 1);
            seen[1] = k_.ColourAt(5, 1);
            seen[2] = k_.ColourAt(6, 2);
            seen[3] = k_.ColourAt(5, 2);
            k_.keys().AddKeys("{ESC}");
        });
        Edit(c.mode, 2, "");
        EXPECT_EQ(seen[0], c.other) << c.mode;
        EXPECT_EQ(seen[1], c.other_first) << c.mode;
        EXPECT_EQ(seen[2], c.current) << c.mode;
        EXPECT_EQ(seen[3], c.current_first) << c.mode;
        // On return the current field is drawn like the others.
        EXPECT_EQ(k_.ColourAt(6, 2), c.other) << c.mode;
    }
    // An underlined field gets an underlined blank before it and a plain one after it.
    Form({{5, 1, 4, "1abc"}});
    Edit(kFldEditMode, 1, "{ESC}");
    EXPECT_EQ(k_.ColourAt(4, 1), 69);
    EXPECT_EQ(k_.ColourAt(9, 1), 5);
}

TEST_F(FormTest, MenuLettersSelectTheFieldThatBeginsWithThem) {
    Form({{1, 1, 6, "1 ONE"}, {1, 2, 6, "2 TWO"}, {1, 3, 6, "A ADD"}});
    EditResult r = Edit(kFldMenu, 1, "a");
    EXPECT_EQ(r.field, 3);
    EXPECT_EQ(r.code, 1);
    r = Edit(kFldMenu, 1, "2");
    EXPECT_EQ(r.field, 2);
    EXPECT_EQ(r.code, 1);
    r = Edit(kFldMenu, 1, "b");
    EXPECT_EQ(r.field, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.key, 'b');
    EXPECT_EQ(Text(1), "1 ONE "); // menus never type into fields
    // Pick mode hands the letter back without moving.
    r = Edit(kFldPick, 1, "a");
    EXPECT_EQ(r.field, 1);
    EXPECT_EQ(r.code, 0);
}

TEST_F(FormTest, ArrowsMoveToTheNearestField) {
    // rows 3, 4 (two fields), 5
    Form({{10, 3, 3, ""}, {2, 4, 3, ""}, {12, 4, 3, ""}, {9, 5, 3, ""}, {20, 5, 3, ""}});
    EXPECT_EQ(Edit(kFldPick, 4, "{UP}").field, 3); // row 4 by column (|9-12| < |9-2|)
    EXPECT_EQ(Edit(kFldPick, 3, "{UP}").field, 1);
    EXPECT_EQ(Edit(kFldPick, 1, "{UP}").field, 1);   // nothing above
    EXPECT_EQ(Edit(kFldPick, 1, "{DOWN}").field, 3); // row 4, column 12 nearer 10
    EXPECT_EQ(Edit(kFldPick, 4, "{LEFT}").field, 4); // nothing left on row 5
    EXPECT_EQ(Edit(kFldPick, 4, "{RIGHT}").field, 5);
    EXPECT_EQ(Edit(kFldPick, 2, "{RIGHT}").field, 3);
    // Equal distances: the higher field number wins.
    Form({{5, 1, 3, ""}, {3, 2, 3, ""}, {7, 2, 3, ""}});
    EXPECT_EQ(Edit(kFldPick, 1, "{DOWN}").field, 3);
}

TEST_F(FormTest, FieldNumbersAreLimitedAndDefinitionsBounded) {
    Form({{1, 1, 3, ""}, {1, 2, 3, ""}, {1, 3, 3, ""}, {1, 4, 3, ""}, {1, 5, 3, ""}});
    FldSet(kit(), 0, "one");
    FldSet(kit(), 99, "fiveX");
    EXPECT_EQ(Text(1), "one");
    EXPECT_EQ(Text(5), "fiv");
    EXPECT_EQ(Text(-3), "one");
    FldDefine(kit(), 0, 0, 300);
    EXPECT_EQ(kit().store().field_count, 6);
    EXPECT_EQ(Text(6).size(), 44u);
    // The 128 records are the limit; a definition beyond them is refused.
    FldClear(kit());
    for (int i = 0; i < 130; ++i)
        FldDefine(kit(), 0, 0, 1);
    EXPECT_EQ(kit().store().field_count, kMaxFields);
    // So is a text beyond the field text area.
    FldClear(kit());
    for (int i = 0; i < 100; ++i)
        FldDefine(kit(), 0, 0, 255);
    EXPECT_LE(kit().store().next_text_offset, kit().store().window_stack_start);
    // A text that ends just at the window stack still fits; one byte more does not.
    const int room = kit().store().window_stack_start - kit().store().next_text_offset;
    const int before = kit().store().field_count;
    FldDefine(kit(), 0, 0, room);
    EXPECT_EQ(kit().store().field_count, before + 1);
    EXPECT_EQ(kit().store().next_text_offset, kit().store().window_stack_start);
    FldDefine(kit(), 0, 0, 1);
    EXPECT_EQ(kit().store().field_count, before + 1);
    // No fields: FldGet gives an empty text, FldEdit one key and field 0.
    FldClear(kit());
    FldSet(kit(), 1, "x");
    EXPECT_EQ(Text(1), "");
    EditResult r = Edit(kFldEditMode, 1, "{ESC}");
    EXPECT_EQ(r.field, 0);
    EXPECT_EQ(r.code, 2);
    r = Edit(kFldEditMode, 1, "x");
    EXPECT_EQ(r.code, 0);
}

TEST_F(FormTest, CompanionNumberRoutines) {
    Form({{1, 1, 8, ""}, {1, 2, 8, ""}});
    FldPutInt(kit(), 1, 42);
    EXPECT_EQ(Text(1), "42      ");
    FldSet(kit(), 1, "  2.5xyz");
    int16_t v = 0;
    FldGetInt(kit(), 1, v);
    EXPECT_EQ(v, 2); // halves to the even neighbour
    FldSet(kit(), 1, "-3.5");
    FldGetInt(kit(), 1, v);
    EXPECT_EQ(v, -4);
    FldSet(kit(), 1, "abc");
    FldGetInt(kit(), 1, v);
    EXPECT_EQ(v, 0);
    float f = 0;
    FldPutSng(kit(), 2, BlankSentinel());
    EXPECT_EQ(Text(2), "        ");
    FldGetSng(kit(), 2, f);
    EXPECT_EQ(std::bit_cast<uint32_t>(f), 1u);
    FldPutSng(kit(), 2, 1.5f);
    EXPECT_EQ(Text(2), " 1.5    ");
    FldGetSng(kit(), 2, f);
    EXPECT_EQ(f, 1.5f);
    // A blank before a value that is not negative, zero too; at most 7 digits.
    const struct {
        float value;
        const char* text;
    } puts[] = {
        {0.0f, " 0      "}, {-1.5f, "-1.5    "}, {1234567.8f, " 1234568"}, {0.1f, " 0.1    "}};
    for (const auto& c : puts) {
        FldPutSng(kit(), 2, c.value);
        EXPECT_EQ(Text(2), c.text) << c.value;
    }
}

// Only an optional sign, digits with or without a point and an optional exponent make a
// number; "inf", "nan" or a second sign are texts without a number and read as 0.
TEST_F(FormTest, TextsWithoutANumberReadAsZero) {
    Form({{1, 1, 8, ""}});
    const struct {
        const char* text;
        float value;
    } cases[] = {{"inf", 0}, {"nan", 0}, {" -nan", 0},  {"infinity", 0},   {"--5", 0},
                 {"+-5", 0}, {"-+5", 0}, {" .5", 0.5f}, {"-.25e1", -2.5f}, {"+7.", 7}};
    for (const auto& c : cases) {
        FldSet(kit(), 1, c.text);
        float f = -1;
        FldGetSng(kit(), 1, f);
        EXPECT_EQ(f, c.value) << c.text;
        int16_t v = -1;
        FldGetInt(kit(), 1, v);
        EXPECT_EQ(v, RoundHalfEven(c.value)) << c.text;
    }
}

// Which keys type, which start typing on the text as it is, and which edit while typing.
TEST(ReadFieldKey, TextStartEditingAndOtherKeys) {
    const int shift = scan::kShiftWord, ctrl = scan::kCtrlWord;
    const struct {
        int key, scan;
        FieldKey want;
    } cases[] = {
        {'a', 0x1D, FieldKey::kText},
        {0x1C, 0x2B, FieldKey::kText}, // the lowest text code
        {0x1B, scan::kEsc, FieldKey::kOther},
        {0x0D, scan::kReturn, FieldKey::kOther},
        {0x0D, scan::kReturn | shift, FieldKey::kStart},
        {0x10, scan::kF1, FieldKey::kStart},
        {0x10, 0x63, FieldKey::kOther}, // f2
        {0x0B, scan::kUp | shift, FieldKey::kStart},
        {0x0A, scan::kDown | shift, FieldKey::kStart},
        {0x0B, scan::kUp | shift | ctrl, FieldKey::kOther},
        {0x0B, scan::kUp, FieldKey::kOther},
        {0x08, scan::kLeft, FieldKey::kLeft},
        {0x0C, scan::kRight, FieldKey::kRight},
        {0x14, scan::kIns, FieldKey::kIns},
        {0x08, scan::kBs, FieldKey::kBs},
        {0x15, scan::kDel, FieldKey::kDel},
        {0x09, scan::kTab, FieldKey::kOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFieldKey(static_cast<int16_t>(c.key), static_cast<int16_t>(c.scan)).key,
                  c.want)
            << std::hex << c.key << " " << c.scan;
}

} // namespace
} // namespace kvx
