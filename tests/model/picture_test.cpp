// The picture rule of formatted printing.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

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
        // Exact halves and very large values take the library conversion.
        {"##.##", {0.125}, " 0.12"},
        {".##", {-0.375}, "%-.38"},
        {"####", {-1e20}, "%-100000000000000000000"},
        {"##.", {2.5e15}, "%2500000000000000."},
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

// The fast paths give what the plain library conversions give: Real4 the double nearest
// the shortest digits of the 4-byte real, number fields the correctly rounded digits.
TEST(FormatPicture, FastNumberPathsMatchTheLibraryConversions) {
    auto real4 = [](float v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        double d = 0;
        std::from_chars(buf, r.ptr, d);
        return d;
    };
    auto fixed = [](double v, int decimals) {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        return std::string(buf, r.ptr);
    };
    std::mt19937 rng(11);
    std::vector<float> values = {0.0f,           -0.0f,       0.5f,    2.5f,
                                 0.125f,         1e-30f,      3.4e38f, -1e-7f,
                                 1.1754944e-38f, 16777217.0f, 0.0118f, 123456.789f};
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, 4);
        if (std::isfinite(f)) values.push_back(f);
        // Values as a listing holds them: a few digits in a moderate range.
        values.push_back(
            static_cast<float>(std::ldexp(double(rng() % 100000) - 50000, int(rng() % 40) - 30)));
    }
    for (float f : values) {
        const double d = Real4(f);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(real4(f))) << f;
        for (int decimals : {0, 1, 3, 4, 6, 10}) {
            // A field wide enough for every value: blanks, then the digits.
            const std::string picture =
                std::string(60, '#') + "." + std::string(static_cast<std::size_t>(decimals), '#');
            const std::string got = FormatPicture(picture, {d});
            const std::string expect =
                (std::signbit(d) && fixed(std::fabs(d), decimals).find_first_of("123456789") !=
                                        std::string::npos
                     ? "-"
                     : "") +
                fixed(std::fabs(d), decimals) + (decimals ? "" : ".");
            ASSERT_EQ(got.substr(got.find_first_not_of(' ')), expect) << f << " " << decimals;
        }
    }
}

// A 4-byte real in a row prints as its Real4 double prints, in every kind of field: the
// decimal halves between two printed numbers (a float on either side of them), values as a
// listing holds them, any bit pattern; narrow fields, no integer place, no decimals.
TEST(FormatPicture, RealsInARowPrintAsTheirRealFourDoubles) {
    std::mt19937 rng(29);
    std::vector<float> values = {0.0f,    -0.0f,  0.5f,    -2.5f,      0.125f,   1e-30f,
                                 3.4e38f, -1e-7f, 0.0118f, 1.0005f,    0.00015f, 9.9995f,
                                 -0.05f,  1e-45f, 1e15f,   123456.789f};
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, 4);
        if (std::isfinite(f)) values.push_back(f);
        values.push_back(
            static_cast<float>(std::ldexp(double(rng() % 100000) - 50000, int(rng() % 40) - 30)));
        // Full 24-bit mantissas from a millionth to ten thousand, as displacements and
        // forces come out of a solve.
        values.push_back(static_cast<float>(std::pow(10.0, double(rng() % 10000) / 1000 - 6)));
        // k + 1/2 at some place, and the floats next to it.
        const int places = static_cast<int>(rng() % 9);
        const float half =
            static_cast<float>((double(rng() % 2000000) - 1000000 + 0.5) / std::pow(10.0, places));
        for (float h : {half, std::nextafter(half, 0.0f), std::nextafter(half, HUGE_VALF)})
            values.push_back(h);
    }
    const char* pictures[] = {"#####.####", "####.########", "#########.###", ".####",
                              "##.###",     "###",           "####.",         "#.######"};
    for (const char* text : pictures) {
        const Picture picture(std::string("[") + text + "]");
        for (float f : values) {
            const double lead = 7;
            std::string got, expect;
            picture.AppendReals(got, &lead, 1, &f, 1);
            const double items[2] = {lead, Real4(f)};
            picture.AppendNumbers(expect, items, 2);
            ASSERT_EQ(got, expect) << f << " in " << text;
        }
    }
}

} // namespace
} // namespace kvx
