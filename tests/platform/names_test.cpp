#include <gtest/gtest.h>

#include "platform/names.h"

namespace kvx {
namespace {

TEST(Names, TrimTakesOnlyOuterBlanks) {
    const struct {
        const char* text;
        const char* trimmed;
        const char* upper;
    } kCases[] = {
        {"  frame.kmd ", "frame.kmd", "FRAME.KMD"},
        {"a b", "a b", "A B"},
        {"    ", "", ""},
        {"", "", ""},
        {"\tx ", "\tx", "\tX"}, // only blanks are trimmed
        {" y1 ", "y1", "Y1"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << c.text;
        EXPECT_EQ(TrimUpper(c.text), c.upper) << c.text;
    }
}

TEST(Names, ExtensionStartsAtTheLastPointOfTheLastComponent) {
    constexpr std::size_t kNone = std::string_view::npos;
    const struct {
        const char* name;
        std::size_t dot;
    } kCases[] = {
        {"FRAME.KMD", 5},        {"a.1.kmd", 3},      {"FRAME", kNone}, {"frame.", 5},
        {"my.dir/frame", kNone}, {"my.dir/f.kmd", 8}, {".kmd", 0},      {"", kNone},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ExtensionDot(c.name), c.dot) << c.name;
}

} // namespace
} // namespace kvx
