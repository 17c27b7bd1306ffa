// The 640 x 400 graphic screen in 8 colours with two pages. Each page is three bit planes
// (blue, red, green), 80 bytes a raster line, the leftmost pixel in the high bit, because the
// screen hard copy reads the planes directly. Drawing goes to the drawing page; a front end
// shows the shown page. Coordinates pass through the coordinate window (physical pixels with
// y downwards until one is set); whatever the coordinates, nothing is written outside the
// planes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace kvx {

class GraphicScreen {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;
    static constexpr int kBytesPerLine = 80;
    static constexpr int kPlaneBytes = kBytesPerLine * kHeight;
    static constexpr int kPages = 2;
    enum Plane : int { kBlue = 0, kRed = 1, kGreen = 2 };

    // Placement of a captured image: copied over its rectangle, or with every pixel's
    // colour number inverted.
    enum class PlaceMode { kCopy, kInvert };

    GraphicScreen();

    // The mode of the 640 x 400 screen with two pages: both pages cleared, drawing and shown
    // page 0, default palette, physical coordinates.
    void SelectMode();

    void SetDrawPage(int page);
    void SetShownPage(int page);
    int draw_page() const { return draw_page_; }
    int shown_page() const { return shown_page_; }

    // Clears the drawing page.
    void ClearPage();
    // Clears page 1 (drawn while page 0 is shown), then page 0 (drawn while page 1 is
    // shown): the start of a picture built on page 0 behind the shown page 1.
    void ClearBothPages();

    // Coordinate window over the whole screen: (x0, y0) at the bottom-left pixel and
    // (x1, y1) at the top-right pixel, y upwards.
    void SetWindow(double x0, double y0, double x1, double y1);
    // Back to physical pixel coordinates (y downwards).
    void ResetWindow();
    // Window x of pixel column 1 minus that of column 0, and window y of pixel row 0 minus
    // that of row 1 (both 1 in the window (0, 0)-(639, 399)).
    void PixelSize(double& px, double& py) const;

    // A line from (x1, y1) to (x2, y2), both end points included, in a colour (0-7) with a
    // 16-bit style mask: the high bit for the first pixel, a 0 bit leaves the pixel as it is.
    void Line(double x1, double y1, double x2, double y2, int colour, uint16_t style = 0xFFFF);
    // Outlined box with corners (x1, y1) and (x2, y2).
    void Box(double x1, double y1, double x2, double y2, int colour, uint16_t style = 0xFFFF);
    void Point(double x, double y, int colour);

    // Palette: entry n (0-15) shows colour c (0-7). The planes hold colour numbers 0-7, so
    // entries 8-15 are kept but never seen.
    void DefaultPalette();
    void SetPaletteEntry(int entry, int colour);
    int palette(int entry) const;

    // Captures the pixel rectangle with corners (x1, y1) and (x2, y2) of the drawing page
    // into image: word 0 the width, word 1 the height in pixels, then for each plane (blue,
    // red, green) and raster line from the top, ceil(width / 8) bytes (leftmost pixel in the
    // high bit), two bytes a word, low byte first. Pixels off the screen read as 0. Returns
    // false and captures nothing when the image does not fit.
    bool Capture(double x1, double y1, double x2, double y2, std::span<int16_t> image) const;
    // Words a capture of w x h pixels takes.
    static int ImageWords(int width, int height);
    // Places an image at (x, y): the point's pixel is the image's left column; in a window
    // with y upwards the image's bottom raster line lies just above that pixel, otherwise its
    // top line is the pixel's line. An image whose header does not match its size draws
    // nothing; pixels off the screen are left out.
    void Place(double x, double y, std::span<const int16_t> image, PlaceMode mode);

    // Sounds the beep (counted; a front end may ring it).
    void Beep();
    int beep_count() const { return beeps_; }
    void set_beep_hook(std::function<void()> hook) { beep_hook_ = std::move(hook); }

    // Colour number 0-7 of a pixel of a page (0 off the screen).
    int Pixel(int page, int col, int row) const;
    // A plane of a page, kPlaneBytes bytes.
    std::span<const uint8_t> plane(int page, int plane) const;
    // Changes to what the shown page shows (any drawing, page switch, palette) step this.
    uint64_t version() const { return version_; }

    // Pixel of a window point, rounded to the nearest pixel (halves to even); false when
    // the point is not a number.
    bool ToPixel(double x, double y, long long& col, long long& row) const;

  private:
    void SetPixel(int col, int row, int colour);
    void Touch() { ++version_; }

    std::array<std::array<std::array<uint8_t, kPlaneBytes>, 3>, kPages> planes_{};
    std::array<int, 16> palette_{};
    int draw_page_ = 0;
    int shown_page_ = 0;
    bool window_ = false;
    double wx0_ = 0, wy0_ = 0, wx1_ = kWidth - 1, wy1_ = kHeight - 1;
    int beeps_ = 0;
    std::function<void()> beep_hook_;
    uint64_t version_ = 0;
};

} // namespace kvx
