// Keys with their scan words, and the Shift-JIS character codes.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "platform/headless_front_end.h"
#include "platform/key_script.h"

namespace kvx {
namespace {

TEST(SjisTest, CompactCodesAndBack) {
    struct Case {
        uint16_t pair; // first byte high here, for reading
        int16_t compact;
    };
    const Case cases[] = {
        {0x82A0, 539},   // あ
        {0x889F, 1666},  // 亜
        {0x8140, 256},   // first code
        {0xFCFC, 11535}, // last code, 2D0Fh
        {0x817E, 256 + 62},
        {0x8180, 256 + 63}, // trail 7Fh does not exist: 80h follows 7Eh
        {0x9FFC, 256 + 188 * 30 + 187},
        {0xE040, 256 + 188 * 31},
    };
    for (const auto& c : cases) {
        const uint16_t raw = static_cast<uint16_t>((c.pair >> 8) | ((c.pair & 0xFF) << 8));
        SCOPED_TRACE(c.pair);
        EXPECT_EQ(SjisToCompact(raw), c.compact);
        EXPECT_EQ(CompactToSjis(c.compact), raw);
    }
    EXPECT_EQ(SjisToCompact('A'), 'A');
    EXPECT_EQ(SjisToCompact(0xFFFF), -1);
    EXPECT_EQ(CompactToSjis('A'), 'A');
    EXPECT_EQ(CompactToSjis(0x2D10), 0xFFFF);
    EXPECT_EQ(CompactToSjis(-1), 0xFFFF);
    // Every compact code from 256 to 2D0Fh comes back to itself.
    for (int c = 0x100; c <= 0x2D0F; ++c)
        ASSERT_EQ(SjisToCompact(CompactToSjis(static_cast<int16_t>(c))), c);
}

TEST(SjisTest, JisRowAndColumn) {
    int j1 = 0, j2 = 0;
    SjisToJis(0x88, 0x9F, j1, j2);
    EXPECT_EQ(j1, 0x30);
    EXPECT_EQ(j2, 0x21);
    SjisToJis(0x82, 0xA0, j1, j2); // あ: 2422h
    EXPECT_EQ(j1, 0x24);
    EXPECT_EQ(j2, 0x22);
    SjisToJis(0x81, 0x40, j1, j2);
    EXPECT_EQ(j1, 0x21);
    EXPECT_EQ(j2, 0x21);
    SjisToJis(0xEA, 0xA4, j1, j2); // last JIS X 0208 kanji: 7426h
    EXPECT_EQ(j1, 0x74);
    EXPECT_EQ(j2, 0x26);
    SjisToJis('A', 0, j1, j2);
    EXPECT_EQ(j1, 'A');
}

TEST(SjisTest, CharacterClasses) {
    EXPECT_EQ(SjisCharClass(0x85, 0x40), kSjisOneCell);
    EXPECT_EQ(SjisCharClass(0x86, 0x9E), kSjisOneCell);
    EXPECT_EQ(SjisCharClass(0x84, 0xBF), kSjisTwoCell);
    EXPECT_EQ(SjisCharClass(0x86, 0xA0), kSjisTwoCell);
    EXPECT_EQ(SjisCharClass(0xA5, 0x00), kSjisSingle);
    EXPECT_EQ(SjisCharClass(0x80, 0x40), kSjisSingle);
    EXPECT_EQ(SjisCharClass(0xA0, 0x40), kSjisSingle);
    EXPECT_EQ(SjisCharClass(0xFD, 0x40), kSjisSingle);
    EXPECT_EQ(SjisCharClass(0xE0, 0x40), kSjisTwoCell);
}

class KeyTest : public ::testing::Test {
  protected:
    KeyTest() : m(std::make_unique<HeadlessFrontEnd>()), kit(m) {}
    HeadlessFrontEnd& keys() { return *m.headless(); }
    std::pair<int, int> Wait() {
        int16_t key = 0, scan = 0;
        kit.KeyWait(key, scan);
        return {key, static_cast<uint16_t>(scan)};
    }
    Machine m;
    Kit kit;
};

TEST_F(KeyTest, PollWithNoKeyGivesShiftStateAndFFh) {
    int16_t key = 5, scan = 0;
    kit.KeyPoll(key, scan);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(scan, 0x00FF);
    uint16_t raw = 7;
    kit.KeyReadRaw(raw, scan);
    EXPECT_EQ(raw, 0);
    EXPECT_EQ(scan & 0xFF, 0xFF);
}

TEST_F(KeyTest, KeysArriveWithTheirScanCodes) {
    keys().AddKeys("a{RET}{ESC}{TAB}{BS}{DEL}{INS}{UP}{LEFT}{RIGHT}{DOWN}{PGDN}{PGUP}{F1}{F10}"
                   "W{S-TAB}{C-C}{HOME}");
    struct Expect {
        int key;
        int scan;
    };
    const Expect want[] = {
        {'a', 0x1D},  {0x0D, 0x1C},  {0x1B, 0x00},   {0x09, 0x0F}, {0x08, 0x0E},
        {-1, 0x39},   {-1, 0x38},    {-1, 0x3A},     {-1, 0x3B},   {-1, 0x3C},
        {-1, 0x3D},   {-1, 0x36},    {-1, 0x37},     {-1, 0x62},   {-1, 0x6B},
        {'W', 0x111}, {0x09, 0x10F}, {0x03, 0x102B}, {-1, 0x3E},
    };
    for (const auto& w : want) {
        const auto [key, scan] = Wait();
        SCOPED_TRACE(scan);
        if (w.key >= 0) {
            EXPECT_EQ(key, w.key);
        } else {
            // A key without a character of its own still delivers one below 1Ch.
            EXPECT_GT(key, 0);
            EXPECT_LT(key, 0x1C);
        }
        EXPECT_EQ(scan, w.scan);
    }
}

TEST_F(KeyTest, DoubleByteCharacterIsOneKey) {
    keys().AddKeys(reinterpret_cast<const char*>(u8"あ亜x")); // UTF-8
    keys().AddKeys("あ");                                     // CP932
    EXPECT_EQ(Wait(), (std::pair<int, int>{539, 0xFF}));
    EXPECT_EQ(Wait(), (std::pair<int, int>{1666, 0xFF}));
    EXPECT_EQ(Wait().first, 'x');
    EXPECT_EQ(Wait(), (std::pair<int, int>{539, 0xFF}));
    uint16_t raw = 0;
    int16_t scan = 0;
    keys().AddKeys("あ");
    kit.KeyWaitRaw(raw, scan);
    EXPECT_EQ(raw, 0xA082);
}

TEST_F(KeyTest, ConsoleBytes80hAndFFhGiveMinusOne) {
    m.FeedKey(KeyEvent{0xFF, 0, 1, {0x80, 0}});
    int16_t key = 0, scan = 0;
    kit.KeyPoll(key, scan);
    EXPECT_EQ(key, -1);
    m.FeedKey(KeyEvent{0xFF, 0, 2, {0xFF, 0x41}});
    kit.KeyPoll(key, scan);
    EXPECT_EQ(key, -1);
    kit.KeyPoll(key, scan);
    EXPECT_EQ(key, 0); // the byte after FFh was taken with it
}

TEST_F(KeyTest, AnotherWaitingKeySetsBit15) {
    keys().set_type_ahead(true);
    keys().AddKeys("ab");
    auto [k1, s1] = Wait();
    EXPECT_EQ(k1, 'a');
    EXPECT_EQ(s1, 0x801D); // b is waiting; the scan code is a's own
    auto [k2, s2] = Wait();
    EXPECT_EQ(k2, 'b');
    EXPECT_EQ(s2, 0x002D);
}

TEST_F(KeyTest, KeyBufferPointersWrapInsideTheBuffer) {
    // The scan code of the key just read is found at the put pointer less 2, with the
    // pointer wrapping from 0502h back to 0520h.
    for (int i = 0; i < 40; ++i) {
        keys().AddKeys(i % 2 ? "{UP}" : "q");
        const auto [key, scan] = Wait();
        ASSERT_EQ(scan, i % 2 ? 0x3A : 0x10);
        const uint16_t put = m.PeekWord(0x524);
        ASSERT_GE(put, 0x502);
        ASSERT_LE(put, 0x520);
    }
}

TEST_F(KeyTest, WaitWithoutKeysEndsTheInput) {
    int16_t key = 0, scan = 0;
    EXPECT_THROW(kit.KeyWait(key, scan), InputEnded);
    int calls = 0;
    keys().SetOnWait([&](Machine& mm) {
        ++calls;
        mm.headless()->AddKeys("z");
    });
    kit.KeyWait(key, scan);
    EXPECT_EQ(key, 'z');
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace kvx
