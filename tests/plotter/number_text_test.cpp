// Number texts of the plotter: the label picture, the short entry fields and the path split.
#include <gtest/gtest.h>

#include "plotter/diagrams.h"
#include "plotter/dialogs.h"
#include "plotter/number_fields.h"

namespace kvx::plotter {
namespace {

TEST(FormatFixed, RoundsRightAlignsAndWritesTheRoundedValueBack) {
    struct Case {
        float value;
        const char* picture;
        const char* text;
        float rounded;
    };
    const Case cases[] = {
        {12.34f, "#######.#", "     12.3", 12.3f},
        {-12.34f, "#######.#", "    -12.3", -12.3f},
        {-0.5f, "#######.#", "     -0.5", -0.5f}, // minus sign and 0 for a whole part above -1
        {0.04f, "#######.#", "      0.0", 0.0f},
        {0.05f, "#######.#", "      0.1", 0.1f},
        {1234567.0f, "#######.#", "1234567.0", 1234567.0f},
        {-1234567.0f, "#######.#", "1234567.0", -1234567.0f}, // leftmost character cut
        {-2.5f, "####", "  -2", -2.0f},                       // INT(-2.5 + 0.5) = -2
        {17.6f, "####", "  18", 18.0f},
        {17.6f, "####.", "  18.", 18.0f},
        {3.14159f, ".###", "   3", 3.0f}, // a leading point gives no decimals
        {1.005f, "##.##", " 1.00", 1.0f},
        // The decimals are those of the rounded value, not of its 4-byte approximation
        // (123.7 is 123.69999695 in 4 bytes).
        {123.7f, "#######.#", "    123.7", 123.7f},
        {-123.7f, "#######.#", "   -123.7", -123.7f},
        {12345.6f, "#######.#", "  12345.6", 12345.6f},
        {-0.07f, "##.##", "-0.07", -0.07f},
        {99.96f, "#######.#", "    100.0", 100.0f},
        // Whole numbers and whole parts take the shortest text: scaled from eight digits on.
        {9999999.6f, "########", "   1E+07", 1E+7f},
        {-12345678.0f, "##############", " -1.234568E+07", -12345678.0f},
        {12345678.0f, "###############.#", "   1.234568E+07.0", 12345678.0f},
    };
    for (const Case& c : cases) {
        float v = c.value;
        EXPECT_EQ(FormatFixed(v, c.picture), c.text) << c.value << " " << c.picture;
        EXPECT_FLOAT_EQ(v, c.rounded) << c.value << " " << c.picture;
    }
}

// The shortest text with its leading blank, for the labels and headings; FormatFixed's
// whole numbers and whole parts are this text too.
TEST(ShortText, GivesTheShortestTextWithItsBlankForEveryKindOfValue) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"}, // -0 counts as not negative: a blank, no minus sign
        {1.0f, " 1"},
        {-1.0f, "-1"},
        {-0.5f, "-.5"},
        {1E-5f, " .00001"},
        {-1E-5f, "-.00001"},
        {1.5E-6f, " .0000015"}, // seven digit positions: still the plain form
        {1.5E-7f, " 1.5E-07"},  // eight: the scaled form
        {1234567.0f, " 1234567"},
        {-1234567.0f, "-1234567"},
        {9999999.0f, " 9999999"},
        {1E+7f, " 1E+07"},
        {-1E+7f, "-1E+07"},
        {12345678.0f, " 1.234568E+07"}, // the eighth digit rounds the seventh up
        {4999999.5f, " 5000000"},       // the rounding carries through every digit
        {-4999999.5f, "-5000000"},
        {99999.99f, " 99999.99"}, // 99999.9921875 in 4 bytes
        {123.7f, " 123.7"},       // 123.69999695 in 4 bytes
        {12345.6f, " 12345.6"},
        {3.4028235E+38f, " 3.402823E+38"}, // the largest 4-byte real
        {1.4E-45f, " 1.401298E-45"},       // the smallest
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortText(c.value), c.text) << c.value;
}

// Five characters are the limit. Decimals are rounded away first, as in 12345.5 to 12346, and very
// large or small values take a short exponent form, whose mantissa is rounded too: -2.6E-07
// becomes -3E-7.
TEST(NumberFields, TextsFitTheFieldWithoutCuttingLeadingDigits) {
    struct Case {
        float value;
        const char* text;
    };
    // The leading blank stands in the sign's place; 12345 needs all five characters and goes
    // without it.
    const Case cases[] = {
        {0.0f, " 0"},        {-500.0f, "-500"},    {12.5f, " 12.5"},     {1234.0f, " 1234"},
        {12345.0f, "12345"}, {12345.5f, "12346"},  {-1234.56f, "-1235"}, {0.001234f, ".0012"},
        {1.5E+08f, "1.5E8"}, {-2.6E-07f, "-3E-7"},
    };
    for (const Case& c : cases) {
        const std::string t = FitNumberText(c.value, 5);
        EXPECT_EQ(t, c.text) << c.value;
        EXPECT_LE(t.size(), 5u);
    }
}

TEST(NumberFields, AnUnchangedFieldKeepsItsValueAndAnEditedOneReadsItsText) {
    // The shown text is "12346", so reading it back would change the value by half a unit; the
    // checks below depend on that difference.
    const std::string shown = FitNumberText(12345.5f, 5);
    EXPECT_EQ(FieldValue(shown, shown, 12345.5f), 12345.5f);
    // Blanks after the text do not count as an edit.
    EXPECT_EQ(FieldValue(shown + "   ", shown, 12345.5f), 12345.5f);
    EXPECT_EQ(FieldValue(" 1234", shown, 12345.5f), 1234.0f);
    // An edited text without a number reads as 0, not as the old value.
    EXPECT_EQ(FieldValue("abc  ", shown, 12345.5f), 0.0f);
    EXPECT_EQ(FieldValue("1.5E8", " 0", 0.0f), 1.5E+08f);
}

TEST(SplitPathTrim, SplitsAtTheLastSeparatorAndTrimsBothParts) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    };
    const Case cases[] = {
        {"/FRAME1.CDT", "/", "FRAME1.CDT"}, // the root, not the current directory
        {"A:/DATA/FRAME1.CDT", "A:/DATA", "FRAME1.CDT"},
        {" data/sub /  frame.cdt ", "data/sub", "frame.cdt"},
        {"FRAME.CDT", "", "FRAME.CDT"},
        {"/", "/", ""}, // the root alone: no name
    };
    for (const Case& c : cases) {
        std::string dir = "old", path = c.path;
        SplitPathTrim(dir, path);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(path, c.name) << c.path;
    }
}

TEST(Dialogs, IntMaxAndShortText) {
    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(IntMax(-4, 3), 3);
    // A positive number keeps a blank where the minus sign would stand; NumberText below gives
    // none.
    EXPECT_EQ(ShortText(3), " 3");
    EXPECT_EQ(ShortText(-0.5f), "-.5");
    EXPECT_EQ(NumberText(0.5f), ".5");
}

} // namespace
} // namespace kvx::plotter
