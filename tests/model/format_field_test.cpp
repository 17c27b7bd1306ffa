#include <gtest/gtest.h>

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

} // namespace
} // namespace kvx
