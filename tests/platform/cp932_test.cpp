// CP932, JIS and the host's UTF-8: conversions in both directions agree with each other.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace kvx {
namespace {

std::string U8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

// Every Shift-JIS pair of the JIS rows comes back from JIS, and its compact code too.
TEST(Cp932, JisAndCompactCodesGoBothWays) {
    int pairs = 0;
    for (int b1 = 0x81; b1 <= 0xFC; ++b1) {
        if (!SjisIsLead(b1)) continue;
        for (int b2 = 0x40; b2 <= 0xFC; ++b2) {
            if (b2 == 0x7F) continue;
            int j1 = 0, j2 = 0, s1 = 0, s2 = 0;
            SjisToJis(b1, b2, j1, j2);
            if (j1 > 0x7E) continue; // beyond JIS X 0208's rows
            ASSERT_TRUE(JisToSjis(j1, j2, s1, s2)) << b1 << " " << b2;
            EXPECT_EQ(s1, b1);
            EXPECT_EQ(s2, b2);
            const uint16_t raw = static_cast<uint16_t>(b1 | (b2 << 8));
            EXPECT_EQ(CompactToSjis(SjisToCompact(raw)), raw);
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 7000);
    int j1 = 0, j2 = 0;
    SjisToJis(0x88, 0x9F, j1, j2); // 亜
    EXPECT_EQ(j1, 0x30);
    EXPECT_EQ(j2, 0x21);
}

TEST(Cp932, CellCodesNameTheirCharacters) {
    struct Case {
        uint16_t code;
        char32_t cp;
        bool wide, right;
    } cases[] = {
        {'A', U'A', false, false},    {0xB1, U'ｱ', false, false},   {0x2204, U'あ', true, false},
        {0x2284, U'あ', true, true},  {0x250B, U'━', false, false}, // ruled line, one cell
        {0x4109, U'A', false, false},                               // row 9: a one-cell sign
        {0x0001, 0, false, false},
    };
    for (const auto& c : cases) {
        bool wide = false, right = false;
        EXPECT_EQ(CellCodePoint(c.code, wide, right), c.cp) << std::hex << c.code;
        EXPECT_EQ(wide, c.wide) << std::hex << c.code;
        EXPECT_EQ(right, c.right) << std::hex << c.code;
    }
}

TEST(Cp932, HostNamesShowOnTheScreenAndTypedNamesReachTheHost) {
    const std::string jp = U8(u8"構造モデル");
    const std::string sj = Utf8ToCp932(jp);
    ASSERT_EQ(sj.size(), 10u);
    EXPECT_EQ(HostToScreen(jp), sj);
    EXPECT_EQ(ScreenToHost(sj), jp);
    EXPECT_EQ(ScreenToHost(HostToScreen("/tmp/" + jp + "/a.KMD")), "/tmp/" + jp + "/a.KMD");
    EXPECT_EQ(HostToScreen("plain/ascii"), "plain/ascii");
    EXPECT_EQ(ScreenToHost("plain/ascii"), "plain/ascii");
    const std::string latin1 = "caf\xE9"; // no UTF-8: shown byte for byte
    EXPECT_EQ(HostToScreen(latin1), latin1);
    EXPECT_EQ(ScreenToHost("\xB1"), U8(u8"ｱ")); // half-width katakana
}

} // namespace
} // namespace kvx
