// Helpers of the plotter's tests: a temporary directory, and HP-GL rendered by hp2xx.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace kvx::test {

using TempDir = kvx::test::TempDir;

std::string ReadFileBytes(const std::filesystem::path& path);

// A PNG read back: width, height and 3 bytes a pixel.
struct PngPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool Dark(int x, int y) const; // not white; false off the picture
    bool DarkNear(int x, int y, int r) const;
};
bool ReadPngFile(const std::string& path, PngPicture& picture);

// hp2xx's rendering of an HP-GL stream at 5 pixels a millimetre, the plotter's whole hard-clip
// range (the sheet's user point (-20, -10) at the bottom-left corner).
struct Hp2xxResult {
    bool ran = false;
    int status = -1;
    std::string log;
    PngPicture picture;
    // Pixel of a sheet point in millimetres.
    static int Col(double x) { return static_cast<int>(std::lround((x + 20) * 5)); }
    int Row(double y) const { return static_cast<int>(std::lround((273.55 - y) * 5)); }
};
bool Hp2xxInstalled();
Hp2xxResult RenderHpgl(const std::string& hpgl, const std::filesystem::path& dir);

} // namespace kvx::test
