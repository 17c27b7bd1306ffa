// A sixel decoder of the tests' own, to read back what the terminal front end sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::test {

struct SixelPicture {
    int width = 0, height = 0; // from the raster attributes
    // Colour number 0-7 of every pixel from its register's RGB (bit 0 blue, 1 red, 2 green),
    // -1 where no sixel painted the pixel.
    std::vector<int> colour;
    int At(int x, int y) const { return colour[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes the first sixel image (DCS ... q ... ST) in text; false when there is none or it
// does not decode (an unknown command, a register without a colour, a pixel beyond the
// raster size).
bool DecodeSixel(std::string_view text, SixelPicture& picture, std::string* error = nullptr);

// The number of sixel images in text.
int CountSixelImages(std::string_view text);

} // namespace kvx::test
