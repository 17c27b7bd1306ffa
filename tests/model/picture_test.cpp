// The picture rule of formatted printing.
#include <gtest/gtest.h>

#include "model/picture.h"
#include "platform/error_stop.h"

namespace kvx {
namespace {

struct PictureCase {
    const char* picture;
    std::vector<PictureItem> items;
    const char* expected;
};

TEST(FormatPicture, NumberAndStringFields) {
    const std::vector<PictureCase> cases = {
        {"####", {5.0}, "   5"},
        {"####", {-12.0}, " -12"},
        {"###.##", {3.14159}, "  3.14"},
        {"###.##", {-0.5}, " -0.50"},
        {"###.##", {2.675}, "  2.67"},  // 2.675 is held as 2.67499..., rounded as held
        {"###.##", {-0.001}, "  0.00"}, // rounds to zero: no sign
        {".##", {0.5}, ".50"},
        {"##", {123.0}, "%123"}, // too wide: whole, marked
        {"##.#", {-99.96}, "%-100.0"},
        {"** #### **", {201.0}, "**  201 **"},
        {"NO.&!", {std::string("ab")}, "NO.ab!"},
        {"[##]", {1.0, 2.0, 3.0}, "[ 1][ 2][ 3]"}, // picture reused from its start
        {"A ## B ## C", {7.0}, "A  7 B "},         // ends before the first field without item
        {"TITLE", {}, "TITLE"},
        {"##.", {4.4}, " 4."},
        {"####", {5011.0}, "5011"},
        {"######.###", {1.25}, "     1.250"},
    };
    for (const PictureCase& c : cases)
        EXPECT_EQ(FormatPicture(c.picture, c.items), c.expected) << c.picture;
}

TEST(FormatPicture, FourByteRealsPrintTheirDecimalValue) {
    EXPECT_EQ(FormatPicture("####.##########", {Real4(0.0118f)}), "   0.0118000000");
    EXPECT_EQ(FormatPicture("####.##########", {double(0.0118f)}), "   0.0118000004");
    EXPECT_EQ(FormatPicture("###########.###", {Real4(2.05e8f)}), "  205000000.000");
    EXPECT_EQ(FormatPicture("##.###", {Real4(-1.25f)}), "-1.250");
}

TEST(FormatPicture, WrongItemKindIsTheErrorStop) {
    try {
        FormatPicture("####", {std::string("x")});
        FAIL();
    } catch (const ErrorStop& e) {
        EXPECT_EQ(e.number(), kErrTypeMismatch);
    }
}

} // namespace
} // namespace kvx
