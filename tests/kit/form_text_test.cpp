#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/form_text.h"

namespace kvx {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
std::string Str(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

TEST(TextHelpers, CountAndOffsetTakeLeadAndTrailAsOneCharacter) {
    auto t = Bytes("A\x82\xA0"
                   "B");
    EXPECT_EQ(TextCharCount(t), 3);
    EXPECT_EQ(TextCharOffset(t, 1), 1);
    EXPECT_EQ(TextCharOffset(t, 2), 2);
    EXPECT_EQ(TextCharOffset(t, 3), 4);
    EXPECT_EQ(TextCharOffset(t, 4), 0);
    EXPECT_EQ(TextCharOffset(t, 0), 0);
    auto lone = Bytes("AB\x82");
    EXPECT_EQ(TextCharCount(lone), 3);
    EXPECT_EQ(Str(lone), "AB "); // a lone lead byte at the end becomes a blank
}

TEST(TextHelpers, EditCharDeleteInsertReplace) {
    struct Case {
        const char* text;
        int n;
        TextEditOp op;
        std::uint16_t ch;
        const char* result;
    };
    const Case cases[] = {
        {"ABCD", 2, TextEditOp::kInsert, 'X', "AXBC"},
        {"ABCD", 2, TextEditOp::kReplace, 'X', "AXCD"},
        {"ABCD", 4, TextEditOp::kDelete, 0, "ABC "},
        {"ABCD", 1, TextEditOp::kDelete, 0, "BCD "},
        {"ABCD", 5, TextEditOp::kInsert, 'X', "ABCD"}, // no 5th character: nothing
        // a double-byte character with one byte of room becomes a blank
        {"ABCD", 4, TextEditOp::kInsert, 0xA082, "ABC "},
        // with two bytes left it takes both, pushing out what stood there
        {"ABCD", 3, TextEditOp::kInsert, 0xA082, "AB\x82\xA0"},
        {"A\x82\xA0"
         "B",
         2, TextEditOp::kDelete, 0, "AB  "},
        {"A\x82\xA0"
         "B",
         2, TextEditOp::kReplace, 'x', "AxB "},
    };
    for (const Case& c : cases) {
        auto t = Bytes(c.text);
        TextEditChar(t, c.n, c.op, c.ch);
        EXPECT_EQ(Str(t), c.result) << c.text << " " << c.n;
    }
}

TEST(TextHelpers, KeepStartAndEndNeverSplitACharacter) {
    struct Case {
        std::string_view text;
        std::size_t max;
        std::string_view start, end;
    };
    const Case cases[] = {
        {"ABCD", 4, "ABCD", "ABCD"},
        {"ABCD", 2, "AB", "CD"},
        {"ABCD", 0, "", ""},
        // the pair at the cut stays whole or goes whole
        {"A\x82\xA0"
         "B",
         2, "A", "B"},
        {"\x82\xA0\x82\xA1", 3, "\x82\xA0", "\x82\xA1"},
        // a lead byte that ends the text is one character of its own
        {"AB\x82", 3, "AB\x82", "AB\x82"},
        {"AB\x82", 1, "A", "\x82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextKeepStart(c.text, c.max), c.start) << c.text << " " << c.max;
        EXPECT_EQ(TextKeepEnd(c.text, c.max), c.end) << c.text << " " << c.max;
    }
}

} // namespace
} // namespace kvx
