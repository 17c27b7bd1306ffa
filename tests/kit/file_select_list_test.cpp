#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/file_select_list.h"

namespace kvx {
namespace {

// Packs a date as DOS does: years since 1980 from bit 9, month from bit 5, day below. 1999-12-31
// gives 19 * 512 + 12 * 32 + 31 = 10143. Years before 1980 do not fit.
std::uint16_t Date(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

std::string Line(const DosFindEntry& e) {
    std::uint8_t buf[kDirLineLength];
    DirLineFormat(e, std::span<std::uint8_t, kDirLineLength>(buf, kDirLineLength));
    // The length is given explicitly, so trailing blanks are compared too.
    return std::string(buf, buf + kDirLineLength);
}

TEST(DirLineFormat, ColumnsOfNameSizeAndDate) {
    EXPECT_EQ(Line({"FRAME1.KMD", 1234, Date(1999, 12, 31), 0}), "FRAME1  .KMD "
                                                                 "   1234"
                                                                 " 99/12/31");
    EXPECT_EQ(Line({"FRAME", 0, Date(2000, 5, 1), 0}), "FRAME        "
                                                       "      0"
                                                       " 00/05/01");
    EXPECT_EQ(Line({"a.1.kmd", 7, Date(2026, 1, 9), 0}), "a.1     .kmd "
                                                         "      7"
                                                         " 26/01/09");
    // longer than the columns: shortened on screen, marked with "~"
    EXPECT_EQ(Line({"long_model_name.kmd", 10, Date(1985, 3, 4), 0}), "long_mo~.kmd "
                                                                      "     10"
                                                                      " 85/03/04");
    EXPECT_EQ(Line({"x.longext", 9999999, Date(1980, 1, 1), 0}), "x       .lon~"
                                                                 "9999999"
                                                                 " 80/01/01");
    EXPECT_EQ(Line({"big.dat", 123456789, Date(1980, 1, 1), 0}), "big     .dat "
                                                                 "120563K"
                                                                 " 80/01/01");
    // A name that just fills its columns is shown whole; from 8 figures a size is in K.
    EXPECT_EQ(Line({"FRAMEWRK.KMD", 10000000, Date(2001, 2, 3), 0}), "FRAMEWRK.KMD "
                                                                     "  9765K"
                                                                     " 01/02/03");
    EXPECT_EQ(Line({"x.json", 5, Date(2001, 2, 3), 0}), "x       .json"
                                                        "      5"
                                                        " 01/02/03");
}

TEST(DirLineFormat, Utf8NamesAreShownInShiftJisAndCutBetweenCharacters) {
    const std::string model = reinterpret_cast<const char*>(u8"モデル.kmd");
    const std::string long_name = reinterpret_cast<const char*>(u8"長い名前のモデル.kmd");
    // "モデル" is 6 bytes of Shift-JIS: 83 82 83 66 83 8B
    EXPECT_EQ(Line({model, 1, Date(2020, 1, 1), 0}).substr(0, 13),
              "\x83\x82\x83\x66\x83\x8B  .kmd ");
    // 16 bytes: three characters fit in 7 bytes, then a blank and "~"
    EXPECT_EQ(Line({long_name, 1, Date(2020, 1, 1), 0}).substr(0, 13),
              "\x92\xB7\x82\xA2\x96\xBC ~.kmd ");
}

TEST(DirLineFormat, SqueezeBlanksRemovesEveryBlank) {
    std::string s = " A B  C ";
    std::vector<std::uint8_t> b(s.begin(), s.end());
    // The result counts the bytes kept; the rest of the buffer is filled with blanks.
    EXPECT_EQ(SqueezeBlanks(b), 3);
    EXPECT_EQ(std::string(b.begin(), b.end()), "ABC     ");
}

TEST(DirList, SortsByNameOrDateAndKeepsWholeNames) {
    std::vector<std::uint8_t> area(4 * kDirSlotBytes);
    DirList list{area, {}, 0};
    ASSERT_EQ(list.capacity(), 4);
    EXPECT_TRUE(list.Add({"long_model_name.kmd", 1, Date(1999, 12, 31), 0}));
    EXPECT_TRUE(list.Add({"frame2.kmd", 1, Date(2000, 5, 1), 0}));
    EXPECT_TRUE(list.Add({"FRAME1.KMD", 1, Date(1990, 1, 1), 0}));
    EXPECT_TRUE(list.Add({"long_model_name_b.kmd", 1, Date(2001, 1, 1), 0}));
    // All four slots are taken, so the fifth entry is refused and the list stays as it was.
    EXPECT_FALSE(list.Add({"more.kmd", 1, 0, 0}));
    list.Sort(1);
    std::vector<std::string> names;
    for (int i = 0; i < list.count; ++i)
        names.push_back(list.Name(i));
    // Both long names look the same once shortened to "long_mo~.kmd"; only the stored whole names
    // tell them apart.
    EXPECT_EQ(names, (std::vector<std::string>{"FRAME1.KMD", "frame2.kmd", "long_model_name.kmd",
                                               "long_model_name_b.kmd"}));
    // By date text: years 00-79 before 80-99.
    list.Sort(0);
    names.clear();
    for (int i = 0; i < list.count; ++i)
        names.push_back(list.Name(i));
    // The order follows 00/05/01, 01/01/01, 90/01/01, 99/12/31.
    EXPECT_EQ(names, (std::vector<std::string>{"frame2.kmd", "long_model_name_b.kmd", "FRAME1.KMD",
                                               "long_model_name.kmd"}));
}

} // namespace
} // namespace kvx
