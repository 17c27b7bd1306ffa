#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "model/format_field.h"

namespace kvx {
namespace {

TEST(FormatField, Examples) {
    struct Case {
        const char* picture;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"####.###", 12.3456f, "  12.346"},
        {"####.###", -0.0004f, "   0.000"},
        {"####.###", -0.5f, "  -0.500"},
        {"####.###", 0.0f, "   0.000"},
        {"####.###", 12345.6f, "2345.600"},
        {"####.###", -1234.5f, "1234.500"},
        {"####", 7.0f, "   7"},
        {"####", -12.0f, " -12"},
        {"####", 12345.0f, "2345"},
        {"####", 2.5f, "   3"},
        {"####", -2.5f, "  -2"},
        // The sign goes before any digit.
        {"####.###", -999.5f, "-999.500"},
        {"####.###", -1000.0f, "1000.000"},
        // Rounding that carries into the whole part.
        {"####.###", 9.9996f, "  10.000"},
        {"####", 9999.5f, "0000"},
        // A value that rounds to zero shows no sign.
        {"####", -0.4f, "   0"},
        {"####", -0.0f, "   0"},
        // Rounding of the 4-byte value widened: 1.2345f is 1.23450005...
        {"#.###", 1.2345f, "1.235"},
        // Trailing point, leading point, point alone.
        {"####.", 12.0f, "  12."},
        {".###", 12.0f, "  12"},
        {".", 3.0f, "3"},
        {"#", -3.0f, "3"},
        {"##.#######", 0.1f, " 0.1000000"},
        {"######.###", 210000.0f, "210000.000"},
        {"##########", 111111.0f, "    111111"},
        {"####", -0.5f, "   0"}, // halves go up
        {"####", -1.5f, "  -1"},
        {"#####.####", -0.00005f, "    0.0000"}, // -4.99999987E-05 as a 4-byte real
        {"##", 0.0f, " 0"},
        // Characters other than the first point only count for the width.
        {"ab.cd", 1.25f, " 1.25"},
        {"#.#.#", 1.25f, "1.250"},
    };
    for (const Case& c : cases) {
        const std::string out = FormatField(c.value, c.picture);
        EXPECT_EQ(out, c.text) << c.picture << " " << c.value;
        EXPECT_EQ(out.size(), std::string(c.picture).size());
    }
    EXPECT_EQ(FormatField(5.0f, ""), "");
}

TEST(FormatField, WidthAlwaysThePictures) {
    const char* pictures[] = {"##",         "###",        "####",     "######",    "########",
                              "##########", "##.#######", "####.###", "####.####", "#####.###",
                              "#####.####", "######.###", "####."};
    const float values[] = {0,         -0.0f, 1e15f,    -1e15f,       123456789.0f,
                            -0.49999f, 0.5f,  3.14159f, -98765.4321f, 1e-20f};
    for (const char* p : pictures)
        for (float v : values)
            EXPECT_EQ(FormatField(v, p).size(), std::string(p).size()) << p;
}

// Every picture and field the package shows numbers in, with the shown text of stored
// values: the picture's text where it reads back as the value, else the nearest text of
// the field's width, else "*".
TEST(NumberField, ShownTextsOfStoredValuesForEveryPictureOfThePackage) {
    struct Case {
        const char* picture; // nullptr: a field without picture
        int width;
        FieldSlot slot;
        int zero_padded;
        double value;
        const char* text;
    };
    constexpr FieldSlot I = FieldSlot::kInteger, R = FieldSlot::kReal;
    const std::vector<Case> cases = {
        // Item numbers and node, member, material, section references.
        {"####", 6, I, 0, 7, "   7"},
        {"####", 6, I, 0, 12345, "12345"},
        {"####", 6, I, 0, -32768, "-32768"},
        {"####", 5, I, 0, -32768, "*****"},
        {"###", 3, I, 0, 123, "123"},
        {"###", 3, I, 0, -12, "-12"},
        {"###", 3, I, 0, 1234, "***"},
        {"###", 4, I, 0, 21, " 21"},
        // Codes, zero-padded: end codes (integers), restraints (reals).
        {"####", 4, I, 4, 11, "0011"},
        {"####", 4, I, 4, 1111, "1111"},
        {"####", 4, I, 4, 12345, "****"},
        {"####", 4, I, 4, -1, "  -1"},
        {"######", 6, R, 6, 101, "000101"},
        {"######", 6, R, 6, 0, "000000"},
        {"######", 6, R, 6, 111111, "111111"},
        {"######", 6, R, 6, 101.5, " 101.5"},
        {"######", 6, R, 6, 1234567, "1.23E6"},
        {"######", 6, R, 6, -1, "    -1"},
        // Coordinates, node loads, displacements, temperatures.
        {"#####.###", 10, R, 0, 0.5, "    0.500"},
        {"#####.###", 10, R, 0, 12.5, "   12.500"},
        {"#####.###", 10, R, 0, 1.2345, "   1.2345"},
        {"#####.###", 10, R, 0, 12.3456, "  12.3456"},
        {"#####.###", 10, R, 0, 0.0004, "    .0004"},
        {"#####.###", 10, R, 0, -0.0004, "   -.0004"},
        {"#####.###", 10, R, 0, 123456, "   123456"},
        {"#####.###", 10, R, 0, 12345678, " 12345678"},
        {"#####.###", 9, R, 0, 1E+06, "  1000000"},
        {"#####.###", 9, R, 0, -1.5E+10, " -1.5E+10"},
        // Member loads and combination factors.
        {"######.###", 10, R, 0, 1.5, "     1.500"},
        {"######.###", 11, R, 0, 0.013824, "   .013824"},
        {"######.###", 10, R, 0, -2.5E-07, "  -2.5E-07"},
        // Elastic moduli.
        {"##########", 11, R, 0, 2.05E+08, " 205000000"},
        {"##########", 11, R, 0, 2.1E+10, "   2.1E+10"},
        {"##########", 11, R, 0, 2.05E+11, "  2.05E+11"},
        // Thermal coefficients.
        {"##.#######", 11, R, 0, 1.2E-05, " 0.0000120"},
        {"##.#######", 11, R, 0, 1.17E-05, " 0.0000117"},
        {"##.#######", 11, R, 0, 1.234567E-08, "1.234567E-8"},
        // Sections.
        {"#####.####", 10, R, 0, 0.0625, "    0.0625"},
        {"#####.####", 10, R, 0, 0.00016, "    .00016"},
        {"#####.####", 10, R, 0, 0.00468, "    .00468"},
        {"#####.####", 10, R, 0, 7.21E-05, "  .0000721"},
        {"#####.####", 10, R, 0, 2.867E-04, "  .0002867"},
        {"#####.####", 10, R, 0, 1.914E-04, "  .0001914"},
        {"#####.####", 10, R, 0, 0.013824, "   .013824"},
        {"#####.####", 10, R, 0, 1E-08, "     1E-08"},
        {"#####.####", 10, R, 0, 12345678, "  12345678"},
        // Member angles.
        {"####.###", 9, R, 0, 90, "  90.000"},
        {"####.###", 9, R, 0, -0.5, "  -0.500"},
        {"####.###", 9, R, 0, -1234.5, " -1234.5"},
        // Spring stiffnesses.
        {"####.####", 9, R, 0, 1000, "1000.0000"},
        {"####.####", 9, R, 0, 1E+06, "  1000000"},
        {"####.####", 9, R, 0, -1E+06, " -1000000"},
        {"####.####", 9, R, 0, 1.5E+07, "  1.5E+07"},
        // Counts of the control screens and header forms.
        {nullptr, 5, I, 0, 12, " 12"},
        {nullptr, 5, I, 0, -5, "-5"},
        {nullptr, 5, I, 0, 12345, "12345"},
        {nullptr, 5, I, 0, -32768, "*****"},
        // The skeleton view's form.
        {nullptr, 8, R, 0, 1000, " 1000"},
        {nullptr, 8, R, 0, -1234.5678, "-1234.57"},
        {nullptr, 8, R, 0, 0.0001234, ".0001234"},
        {nullptr, 8, R, 0, 1E+30, " 1E+30"},
        {nullptr, 8, R, 0, HUGE_VAL, "********"},
        {nullptr, 3, I, 0, 1, " 1"},
        // The plotter's windows: five characters, the short exponent where it keeps a digit.
        {nullptr, 5, R, 0, 0, " 0"},
        {nullptr, 5, R, 0, -500, "-500"},
        {nullptr, 5, R, 0, 12.5, " 12.5"},
        {nullptr, 5, R, 0, 12345, "12345"},
        {nullptr, 5, R, 0, 12345.5, "12346"},
        {nullptr, 5, R, 0, -1234.56, "-1235"},
        {nullptr, 5, R, 0, 0.001234, ".0012"},
        {nullptr, 5, R, 0, 1E+09, "1E+09"},
        {nullptr, 5, R, 0, 1.5E+08, "1.5E8"},
        {nullptr, 5, R, 0, -2.6E-07, "-3E-7"},
        {nullptr, 5, R, 0, -123456, "-1E5"},
        {nullptr, 5, R, 0, -1.5E-20, "*****"},
    };
    for (const Case& c : cases) {
        const NumberField f = c.picture ? NumberField(c.picture, c.width, c.slot, c.zero_padded)
                                        : NumberField::Free(c.width, c.slot);
        const double v = c.slot == FieldSlot::kReal ? static_cast<float>(c.value) : c.value;
        const std::string shown = f.Text(v);
        EXPECT_EQ(shown, c.text) << (c.picture ? c.picture : "free") << " " << c.value;
        EXPECT_LE(shown.size(), static_cast<std::size_t>(c.width));
        // Left as shown, the field keeps the value exactly.
        EXPECT_EQ(f.Stored(shown + "  ", shown, 0, v), v) << c.value;
    }
}

TEST(NumberField, TypedNumbersAreStoredInTheSlotsKindAndThoseBeyondItRefused) {
    struct Case {
        FieldSlot slot;
        double typed;
        double stored; // the old value 9 where refused
    };
    constexpr FieldSlot I = FieldSlot::kInteger, R = FieldSlot::kReal;
    const std::vector<Case> cases = {
        {R, 7.21E-05, 7.21E-05f},
        {R, 2.867E-04, 2.867E-04f},
        {R, 1.2345, 1.2345f},
        {R, 0.013824, 0.013824f},
        {R, 3.4028235E+38, FLT_MAX}, // rounds to the largest real
        {R, 3.5E+38, 9},
        {R, -7E+51, 9},
        {R, 1E-50, 0},
        {I, 2.5, 2},
        {I, 3.5, 4},
        {I, -2.5, -2},
        {I, 32767.4, 32767},
        {I, 32767.5, 9},
        {I, -32768.5, -32768},
        {I, -32769, 9},
    };
    for (const Case& c : cases) {
        for (const NumberField& f :
             {NumberField("#####.####", 10, c.slot), NumberField::Free(5, c.slot)})
            EXPECT_EQ(f.Stored("x", " 9", c.typed, 9), c.stored) << c.typed;
    }
}

} // namespace
} // namespace kvx
