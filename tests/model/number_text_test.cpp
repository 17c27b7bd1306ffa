#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "model/number_text.h"
#include "model/value_stream.h"
#include "platform/error_stop.h"

namespace kvx {
namespace {

TEST(NumberText, PlainAndScaledForms) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.5f, ".5"},
        {-0.25f, "-.25"},
        {3.0f, "3"},
        {12.0f, "12"},
        {-3.0f, "-3"},
        {11.0f, "11"},
        {111111.0f, "111111"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {1.0e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {2.1e7f, "2.1E+07"},
        {1.0e-8f, "1E-08"},
        {1.0e-7f, ".0000001"}, // seven digit positions: still plain
        {1.5e-7f, "1.5E-07"},  // eight: scaled
        {1.2e-6f, ".0000012"},
        {1.25e-6f, "1.25E-06"},
        {0.1f, ".1"}, // 0.100000001... rounded to 7 digits
        {1.5f, "1.5"},
        {2.05e6f, "2050000"},
        {123.4567f, "123.4567"},
        {1234.5678f, "1234.568"},       // 7 significant digits
        {0.001234567f, "1.234567E-03"}, // nine digit positions
        {0.001234f, ".001234"},
        {-1.0e20f, "-1E+20"},
        {3.4028235e38f, "3.402823E+38"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText(c.v), c.text) << c.text;
}

TEST(NumberText, IntegerText) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-3), "-3");
    EXPECT_EQ(IntegerText(32767), "32767");
    EXPECT_EQ(IntegerText(-32768), "-32768");
}

// The blank stands where the sign would: 0 counts as not negative.
TEST(NumberText, IntegerWithBlank) {
    const std::pair<long, const char*> cases[] = {
        {0, " 0"}, {7, " 7"}, {-1, "-1"}, {-32768, "-32768"}, {123456, " 123456"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(IntegerWithBlank(value), text) << value;
}

TEST(NumberText, NotFiniteIsErrorStop) {
    for (float v : {INFINITY, -INFINITY, NAN}) {
        try {
            NumberText(v);
            FAIL();
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), kErrOverflow);
        }
    }
}

// Text -> float -> text is stable: what the files hold is read back to the same text.
TEST(NumberText, RoundTripIsStableForRandomFloats) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> frame(-1.0e5f, 1.0e5f);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        float v;
        if (i % 2 == 0) {
            const std::uint32_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            v = frame(rng);
        }
        const std::string t = NumberText(v);
        ValueStream in(t);
        const float back = in.ReadReal();
        ASSERT_EQ(NumberText(back), t) << v;
        // 7 significant digits: the value read back lies within half a unit of the seventh
        // digit (5E-07 relative) plus half a float ulp (6E-08) of the original.
        if (std::isnormal(v)) {
            ASSERT_LE(std::fabs(static_cast<double>(back) - v), std::fabs(v) * 5.7e-7);
        }
        ++checked;
    }
    EXPECT_GT(checked, 190000);
}

} // namespace
} // namespace kvx
