#include <gtest/gtest.h>

#include <cmath>

#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "common/cost_growth.h"
#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "model/value_stream.h"
#include "platform/error_stop.h"

namespace kvx {
namespace {

using test::StopNumber;

TEST(ValueStream, ItemsAcrossCommasBlanksAndLineEnds) {
    // A record split over two lines, blanks after commas, LF alone and CR LF.
    ValueStream in("3,  7\r\n1.50 ,-.25,\n  2E+01\n1e-2, +4\r\nname, \"x\"  \r\n");
    EXPECT_EQ(in.ReadInt(), 3);
    EXPECT_EQ(in.ReadInt(), 7);
    EXPECT_EQ(in.ReadReal(), 1.5f);
    EXPECT_EQ(in.ReadReal(), -0.25f);
    EXPECT_EQ(in.ReadReal(), 20.0f);
    EXPECT_EQ(in.ReadDouble(), 0.01);
    EXPECT_EQ(in.ReadInt(), 4);
    // The line end after the last item was consumed: the free-text line is whole.
    EXPECT_EQ(in.ReadLine(), "name, \"x\"  ");
    EXPECT_TRUE(in.AtEnd());
}

// Plain decimals in every form, each with the separator behind it consumed.
TEST(ValueStream, PlainDecimalsAndTheirSeparators) {
    ValueStream in("5.,+.5 , -0\r007 \n\n12345678.9,16777216\rend");
    EXPECT_EQ(in.ReadReal(), 5.0f);
    EXPECT_EQ(in.ReadReal(), 0.5f);
    const float zero = in.ReadReal();
    EXPECT_TRUE(zero == 0 && std::signbit(zero));
    EXPECT_EQ(in.ReadInt(), 7);
    EXPECT_EQ(in.ReadDouble(), 12345678.9);
    EXPECT_EQ(in.ReadReal(), 16777216.0f);
    EXPECT_EQ(in.ReadLine(), "end");
}

TEST(ValueStream, BlankEndsANumberItem) {
    ValueStream in("3  7\r\n");
    EXPECT_EQ(in.ReadInt(), 3);
    EXPECT_EQ(in.ReadInt(), 7);
    EXPECT_TRUE(in.AtEnd());
}

TEST(ValueStream, IntegerItemsRoundHalfToEven) {
    ValueStream in("1.6,2.5,3.5,-2.5,-0.4,12.6,32767.4,-32768.4");
    for (int expected : {2, 2, 4, -2, 0, 13, 32767, -32768})
        EXPECT_EQ(in.ReadInt(), expected);
}

TEST(ValueStream, RealsRoundToSinglePrecision) {
    ValueStream in("0.1,16777217,1E-50,-1E-50");
    EXPECT_EQ(in.ReadReal(), 0.1f);
    EXPECT_EQ(in.ReadReal(), 16777216.0f);
    EXPECT_EQ(in.ReadReal(), 0.0f);
    EXPECT_EQ(in.ReadReal(), 0.0f);
}

// Every number text reads as the library's correctly rounded conversion reads it: plain
// decimals of every length (the short ones take a quicker way), with and without a point, a
// sign or an exponent.
TEST(ValueStream, NumbersReadAsTheLibraryConversionReadsThem) {
    std::mt19937 rng(5);
    for (int i = 0; i < 40000; ++i) {
        std::string t = rng() % 4 == 0 ? "-" : (rng() % 8 == 0 ? "+" : "");
        const int digits = 1 + static_cast<int>(rng() % 19);
        const int point = static_cast<int>(rng() % (digits + 2)) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + (d == 0 && rng() % 3 == 0 ? 0 : rng() % 10));
        }
        if (point == digits) t += '.';
        if (rng() % 6 == 0) t += "E" + std::to_string(static_cast<int>(rng() % 60) - 30);
        const std::string plain = t[0] == '+' ? t.substr(1) : t;
        float want_f = 0;
        double want_d = 0;
        // Values beyond a 4-byte real's range have tests of their own.
        if (std::from_chars(plain.data(), plain.data() + plain.size(), want_f).ec != std::errc())
            continue;
        std::from_chars(plain.data(), plain.data() + plain.size(), want_d);
        ValueStream in(t + "," + t + "\r\n");
        const float got_f = in.ReadReal();
        const double got_d = in.ReadDouble();
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got_f), std::bit_cast<std::uint32_t>(want_f)) << t;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got_d), std::bit_cast<std::uint64_t>(want_d)) << t;
    }
}

TEST(ValueStream, LinesKeepTheirBytes) {
    // Trailing blanks, commas, quotes and Shift-JIS bytes (0x5C as a second byte) stay.
    const std::string sjis = "\x83\x5C\x83\x74\x83\x67"; // ソフト
    ValueStream in("a, \"b\",c   \r\n" + sjis + "\\\r\n\r\nlast");
    EXPECT_EQ(in.ReadLine(), "a, \"b\",c   ");
    EXPECT_EQ(in.ReadLine(), sjis + "\\");
    EXPECT_EQ(in.ReadLine(), "");
    EXPECT_EQ(in.ReadLine(), "last");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(StopNumber([&] { in.ReadLine(); }), kErrInputPastEnd);
}

TEST(ValueStream, BadItemsEndInTheErrorStop) {
    struct Case {
        const char* bytes;
        int number;
    };
    const Case cases[] = {
        {"abc", kErrTypeMismatch},      {"1.2.3", kErrTypeMismatch}, {"", kErrInputPastEnd},
        {" \r\n \n", kErrInputPastEnd}, {".", kErrTypeMismatch},     {"1E", kErrTypeMismatch},
        {",5", kErrTypeMismatch},       {"inf", kErrTypeMismatch},   {"nan", kErrTypeMismatch},
        {"0x10", kErrTypeMismatch},     {"1E+39", kErrOverflow},     {"-1E+400", kErrOverflow},
        {"12a", kErrTypeMismatch},      {"\"5\"", kErrTypeMismatch}, {"12\t", kErrTypeMismatch},
        {"5..", kErrTypeMismatch},      {"-", kErrTypeMismatch},     {"+.", kErrTypeMismatch},
        {"1-", kErrTypeMismatch},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StopNumber([&] {
                      ValueStream in(c.bytes);
                      in.ReadReal();
                  }),
                  c.number)
            << c.bytes;
    }
    // Beyond the 16-bit range of an integer field.
    for (const char* big : {"32768", "-32769", "32767.5", "1E+10", "1E+400"}) {
        EXPECT_EQ(StopNumber([&] {
                      ValueStream in(big);
                      in.ReadInt();
                  }),
                  kErrOverflow)
            << big;
    }
    // A double takes what a float cannot.
    ValueStream wide("1E+39");
    EXPECT_EQ(wide.ReadDouble(), 1e39);
}

TEST(ValueStream, FromFile) {
    test::TempDir dir;
    test::WriteBytes(dir.File("a.kmd"), "1,2\r\n");
    ValueStream in = ValueStream::FromFile(dir.File("a.kmd"));
    EXPECT_EQ(in.ReadInt() + in.ReadInt(), 3);
    EXPECT_EQ(StopNumber([&] { ValueStream::FromFile(dir.File("missing.kmd")); }),
              kErrFileNotFound);
    EXPECT_EQ(StopNumber([&] { ValueStream::FromFile(dir.path().string()); }), kErrFileNotFound);
}

// The error stop names the file (without its directory), the line and the line's text.
TEST(ValueStream, ErrorStopsNameFileLineAndText) {
    const std::string long_line = std::string(90, '7') + ",x";
    struct Case {
        std::string bytes; // a title line, then integer items read until the stop
        int number;
        std::string shown_tail;
    };
    const Case cases[] = {
        {"FRAME\r\n2,1\r\n1,O,3\r\n", kErrTypeMismatch, ": FRAME1.CDT line 3: \"1,O,3\""},
        {"T\n2\n\n 4, 1E+40\n", kErrOverflow, ": FRAME1.CDT line 4: \" 4, 1E+40\""},
        {"T\r\n1\r\n2\r\n", kErrInputPastEnd, ": FRAME1.CDT line 4"},
        {"T\n1,40000", kErrOverflow, ": FRAME1.CDT line 2: \"1,40000\""},
        {"T\n" + long_line, kErrOverflow,
         ": FRAME1.CDT line 2: \"" + std::string(80, '7') + "...\""},
        // A Shift-JIS character across the cut is shown whole (lead bytes 81-9F and E0-FC).
        {"T\n" + std::string(79, ' ') + "\x88\x9fx", kErrTypeMismatch,
         ": FRAME1.CDT line 2: \"" + std::string(79, ' ') + "\x88\x9f...\""},
        {"T\n" + std::string(79, ' ') + "\xe0\x40x", kErrTypeMismatch,
         ": FRAME1.CDT line 2: \"" + std::string(79, ' ') + "\xe0\x40...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ValueStream in(c.bytes, "/some/dir/FRAME1.CDT");
        in.ReadLine();
        try {
            for (int i = 0; i < 100; ++i)
                in.ReadInt();
            ADD_FAILURE() << "no error stop";
        } catch (const ErrorStop& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.message(), ErrorStopMessage(c.number) + c.shown_tail);
        }
    }
}

// Reading costs the same per item wherever the item stands in the file.
TEST(ValueStream, CostGrowsLinearlyWithTheFile) {
    auto records = [](int n) {
        std::string text = "LOADS\r\n";
        for (int i = 1; i <= n; ++i)
            text += std::to_string(i % 200 + 1) + ",0,1.5,-1,.25,0,0,2.5E-03\r\n";
        return text;
    };
    auto read_all = [](const std::string& text, int n) {
        return [&text, n] {
            ValueStream in(text, "LOADS.CDT");
            in.ReadLine();
            double sum = 0;
            for (int i = 0; i < n; ++i) {
                sum += in.ReadInt() + in.ReadInt();
                for (int k = 0; k < 6; ++k)
                    sum += in.ReadReal();
            }
            EXPECT_TRUE(in.AtEnd());
            EXPECT_GT(sum, 0);
        };
    };
    const std::string small = records(3000), large = records(30000);
    EXPECT_LE(test::CostRatio(read_all(small, 3000), read_all(large, 30000)), test::kLinearRatio);
}

} // namespace
} // namespace kvx
