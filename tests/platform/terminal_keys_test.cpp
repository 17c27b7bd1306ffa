#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace kvx {
namespace {

// The keys as text: a special key by its name (with S- / C- for its shift), a character
// by its bytes in hex.
std::string Names(const std::vector<KeyEvent>& keys) {
    std::string out;
    for (const KeyEvent& k : keys) {
        if (!out.empty()) out += ' ';
        bool named = false;
        for (int i = 0; i <= static_cast<int>(SpecialKey::kF10) && !named; ++i) {
            const SpecialKeyInfo& s = SpecialKeyOf(static_cast<SpecialKey>(i));
            if (s.scan == k.scan && s.byte == k.bytes[0] && k.count == 1) {
                if (k.shift & kShiftBit) out += "S-";
                if (k.shift & kCtrlBit) out += "C-";
                out += s.name;
                named = true;
            }
        }
        if (named) continue;
        char buf[8];
        for (int i = 0; i < k.count; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", k.bytes[static_cast<std::size_t>(i)]);
            out += buf;
        }
    }
    return out;
}

TEST(TerminalKeys, BytesBecomeKeysAndUnfinishedOnesWait) {
    struct Case {
        const char* bytes;
        bool timed_out;
        const char* keys;
        const char* left; // the bytes kept for the next read
    } cases[] = {
        {"\x1b[A\x1b[B\x1bOC\x1b[D", false, "UP DOWN RIGHT LEFT", ""},
        {"a\x1b[6~b", false, "61 ROLLUP 62", ""},
        {"\x1b[1;6A", false, "S-C-UP", ""},
        {"\x1b[Z", false, "S-TAB", ""},
        {"\x1bx", false, "ESC 78", ""}, // ESC and then a character
        {"\x1b", false, "", "\x1b"},
        {"\x1b", true, "ESC", ""},
        {"\x1bO", true, "ESC", ""},
        {"\x1b[1;", false, "", "\x1b[1;"},
        {"\x1b[1;", true, "", ""}, // cut short: no key, and not ESC
        {"x\x1b[[", false, "78", "\x1b[["},
        {"\x1b[[E", false, "F5", ""},
        {"\x1b[99~", false, "", ""}, // a sequence of no key of ours
        {"\n", false, "RET", ""},
        {"\x7f\x08", false, "BS BS", ""},
        {"a\0b", false, "61 62", ""},
        {"\x80z", false, "7A", ""}, // a stray byte is dropped
        {"\xe3\x81", false, "", "\xe3\x81"},
        {"\xe3\x81", true, "", ""},
        {"\xe3\x81\x82", false, "82A0", ""},
    };
    for (const auto& c : cases) {
        std::string input = c.bytes;
        if (input == "a") input = std::string("a\0b", 3); // a NUL stops the literal
        SCOPED_TRACE(testing::PrintToString(input));
        EXPECT_EQ(Names(DecodeTerminalKeys(input, c.timed_out)), c.keys);
        EXPECT_EQ(input, c.left);
    }
}

TEST(TerminalKeys, ASequenceSplitAcrossReadsIsOneKey) {
    std::string input = "\x1b[2";
    EXPECT_TRUE(DecodeTerminalKeys(input, false).empty());
    input += "1~q";
    EXPECT_EQ(Names(DecodeTerminalKeys(input, false)), "F10 71");
    EXPECT_TRUE(input.empty());
}

} // namespace
} // namespace kvx
