/*
 * Keeps the graphic pages as three bit planes each and draws lines, boxes, points and stored
 * pictures into them. Coordinates arrive as doubles, pass through the optional window into pixel
 * positions and are rounded; parts off the screen are dropped. Drawing and Capture work on the
 * draw page, while the shown page is chosen separately, so a picture can be built out of sight.
 * Capture and Place share one picture layout, whose size ImageWords gives. The palette is stored
 * beside the planes and does not alter the colour numbers in them.
 */
#include "platform/graphic_screen.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// The bound also keeps the sums in Line within 64 bits: a visible step is at most about 2^30 and
// the minor length at most 2^31, so 2 * i * m stays near 2^62.
constexpr double kFar = 1073741824.0; // 2^30: beyond it a line is cut before rounding

// Cohen-Sutherland clip of a segment to the square |x|, |y| <= kFar; false when nothing is
// left. A cut end point gets the edge's coordinate exactly; long double keeps the
// differences of the largest doubles from overflowing.
bool ClipFar(double& x1, double& y1, double& x2, double& y2) {
    using R = long double;
    const R far = kFar;
    R ax = x1, ay = y1, bx = x2, by = y2;
    auto code = [&](R x, R y) {
        return (x < -far ? 1 : 0) | (x > far ? 2 : 0) | (y < -far ? 4 : 0) | (y > far ? 8 : 0);
    };
    // Each round cuts one end at one edge, then both ends are classified again. The fixed count
    // makes the loop end whatever the rounding does.
    for (int round = 0; round < 8; ++round) {
        const int ca = code(ax, ay), cb = code(bx, by);
        if (!(ca | cb)) {
            x1 = static_cast<double>(ax), y1 = static_cast<double>(ay);
            x2 = static_cast<double>(bx), y2 = static_cast<double>(by);
            return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
        }
        // Both ends beyond the same edge means that nothing crosses the square. Past this test the
        // ends lie on different sides of the edge being cut, so the dx or dy used as divisor is
        // not zero.
        if (ca & cb) return false;
        const bool first = ca != 0;
        const int c = first ? ca : cb;
        R& px = first ? ax : bx;
        R& py = first ? ay : by;
        const R dx = bx - ax, dy = by - ay;
        if (c & 3) {
            const R edge = (c & 1) ? -far : far;
            // px and py refer to one of the end points, so py has to be worked out before px
            // overwrites the ax it may depend on. The other branch keeps the same order with the
            // axes swapped.
            py = ay + dy * ((edge - ax) / dx);
            px = edge;
        } else {
            const R edge = (c & 4) ? -far : far;
            px = ax + dx * ((edge - ay) / dy);
            py = edge;
        }
    }
    return false;
}

// Range of steps i in 0..n for which start + sign * i lies in 0..limit - 1.
void VisibleSteps(long long start, int sign, long long n, int limit, long long& lo, long long& hi) {
    // With start -5, sign 1, n 10 and limit 640 the steps are 5 to 10. With start 700, sign -1 and
    // n 100 they are 61 to 100, step 61 being pixel 639. When nothing is visible lo ends up above
    // hi and the caller's loop does not run.
    if (sign > 0) {
        lo = -start;
        hi = limit - 1 - start;
    } else {
        lo = start - (limit - 1);
        hi = start;
    }
    lo = std::max(lo, 0LL);
    hi = std::min(hi, n);
}

} // namespace

GraphicScreen::GraphicScreen() {
    DefaultPalette();
}

void GraphicScreen::SelectMode() {
    for (auto& page : planes_)
        for (auto& p : page)
            p.fill(0);
    draw_page_ = 0;
    shown_page_ = 0;
    DefaultPalette();
    ResetWindow();
    Touch();
}

void GraphicScreen::SetDrawPage(int page) {
    if (page >= 0 && page < kPages) draw_page_ = page;
}

void GraphicScreen::SetShownPage(int page) {
    if (page >= 0 && page < kPages) shown_page_ = page;
    Touch();
}

void GraphicScreen::ClearPage() {
    for (auto& p : planes_[draw_page_])
        p.fill(0);
    Touch();
}

// Each page is cleared while the other one is shown. Afterwards page 0 is the draw page and page 1
// the shown one, whatever was selected before.
void GraphicScreen::ClearBothPages() {
    SetDrawPage(1);
    SetShownPage(0);
    ClearPage();
    SetDrawPage(0);
    SetShownPage(1);
    ClearPage();
}

void GraphicScreen::SetWindow(double x0, double y0, double x1, double y1) {
    // An empty or non-finite extent leaves the old window in force, since the mapping divides by
    // these differences. Reversed limits are accepted and mirror the picture.
    if (!(x1 != x0) || !(y1 != y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return;
    window_ = true;
    wx0_ = x0, wy0_ = y0, wx1_ = x1, wy1_ = y1;
}

void GraphicScreen::ResetWindow() {
    window_ = false;
    wx0_ = 0, wy0_ = 0, wx1_ = kWidth - 1, wy1_ = kHeight - 1;
}

// Gives the change of x for one pixel to the right and of y for one pixel up. Without a window y
// grows downwards, hence -1.
void GraphicScreen::PixelSize(double& px, double& py) const {
    if (!window_) {
        px = 1;
        py = -1;
        return;
    }
    px = (wx1_ - wx0_) / (kWidth - 1);
    py = (wy1_ - wy0_) / (kHeight - 1);
}

namespace {

struct RealPixel {
    double col, row;
};

// A window point as an unrounded pixel position.
RealPixel ToRealPixel(bool window, double wx0, double wy0, double wx1, double wy1, double x,
                      double y) {
    if (!window) return {x, y};
    // The first corner lands on the bottom left pixel and the second on the top right one. In a
    // window from 0 to 10 both ways, the point (0, 0) becomes column 0, row 399 and (10, 10)
    // becomes column 639, row 0.
    return {(x - wx0) * (GraphicScreen::kWidth - 1) / (wx1 - wx0),
            (GraphicScreen::kHeight - 1) - (y - wy0) * (GraphicScreen::kHeight - 1) / (wy1 - wy0)};
}

} // namespace

bool GraphicScreen::ToPixel(double x, double y, long long& col, long long& row) const {
    RealPixel p = ToRealPixel(window_, wx0_, wy0_, wx1_, wy1_, x, y);
    if (std::isnan(p.col) || std::isnan(p.row)) return false;
    // The clamp comes before the cast because converting a double too large for long long is
    // undefined. Infinities thus become far off-screen pixels, and callers must still check the
    // screen limits.
    col = static_cast<long long>(std::nearbyint(std::clamp(p.col, -kFar, kFar)));
    row = static_cast<long long>(std::nearbyint(std::clamp(p.row, -kFar, kFar)));
    return true;
}

void GraphicScreen::SetPixel(int col, int row, int colour) {
    if (col < 0 || col >= kWidth || row < 0 || row >= kHeight) return;
    const int at = row * kBytesPerLine + col / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (col % 8));
    auto& page = planes_[draw_page_];
    // All three planes are written, clearing bits as well as setting them, so the new colour
    // replaces the old one. Touch is not called here; Line, Point and Place call it once per
    // figure.
    for (int p = 0; p < 3; ++p) {
        if (colour & (1 << p))
            page[p][at] |= bit;
        else
            page[p][at] &= static_cast<uint8_t>(~bit);
    }
}

int GraphicScreen::Pixel(int page, int col, int row) const {
    if (page < 0 || page >= kPages || col < 0 || col >= kWidth || row < 0 || row >= kHeight)
        return 0;
    const int at = row * kBytesPerLine + col / 8;
    const int shift = 7 - col % 8;
    int c = 0;
    for (int p = 0; p < 3; ++p)
        c |= ((planes_[page][p][at] >> shift) & 1) << p;
    return c;
}

std::span<const uint8_t> GraphicScreen::plane(int page, int plane) const {
    // An index out of range is moved to the nearest valid one, so the span always covers a real
    // plane.
    page = std::clamp(page, 0, kPages - 1);
    plane = std::clamp(plane, 0, 2);
    return planes_[page][plane];
}

void GraphicScreen::Line(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
    RealPixel a = ToRealPixel(window_, wx0_, wy0_, wx1_, wy1_, x1, y1);
    RealPixel b = ToRealPixel(window_, wx0_, wy0_, wx1_, wy1_, x2, y2);
    // A line to a point that is not a finite number has no course: nothing is drawn.
    if (!std::isfinite(a.col) || !std::isfinite(a.row) || !std::isfinite(b.col) ||
        !std::isfinite(b.row))
        return;
    if (!ClipFar(a.col, a.row, b.col, b.row)) return;
    const long long c1 = static_cast<long long>(std::nearbyint(a.col));
    const long long r1 = static_cast<long long>(std::nearbyint(a.row));
    const long long c2 = static_cast<long long>(std::nearbyint(b.col));
    const long long r2 = static_cast<long long>(std::nearbyint(b.row));
    colour &= 7;
    Touch();
    const long long dc = c2 >= c1 ? c2 - c1 : c1 - c2;
    const long long dr = r2 >= r1 ? r2 - r1 : r1 - r2;
    const int sc = c2 >= c1 ? 1 : -1;
    const int sr = r2 >= r1 ? 1 : -1;
    // Step i along the major axis; the minor offset is i * minor / major rounded, halves up.
    const bool by_col = dc >= dr;
    const long long n = by_col ? dc : dr;
    const long long m = by_col ? dr : dc;
    // Only the major axis is limited here, which spares walking the steps of a very long line
    // outside the screen. The minor axis is tested pixel by pixel in the loop.
    long long lo, hi;
    if (by_col)
        VisibleSteps(c1, sc, n, kWidth, lo, hi);
    else
        VisibleSteps(r1, sr, n, kHeight, lo, hi);
    for (long long i = lo; i <= hi; ++i) {
        // The style is read from bit 15 down and repeats every 16 steps. It is counted from the
        // line's true start, so cutting at the screen edge does not shift the dashes.
        if (!((style >> (15 - (i & 15))) & 1)) continue;
        // From (0, 0) to (4, 2), n is 4 and m is 2, and steps 0 to 4 give rows 0, 1, 1, 2, 2. A
        // line of a single pixel has n 0 and must skip the division.
        const long long off = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
        const long long col = by_col ? c1 + sc * i : c1 + sc * off;
        const long long row = by_col ? r1 + sr * off : r1 + sr * i;
        if (col < 0 || col >= kWidth || row < 0 || row >= kHeight) continue;
        SetPixel(static_cast<int>(col), static_cast<int>(row), colour);
    }
}

void GraphicScreen::Box(double x1, double y1, double x2, double y2, int colour, uint16_t style) {
    // The sides run round the box from corner to corner, and each begins the style again at bit
    // 15.
    Line(x1, y1, x2, y1, colour, style);
    Line(x2, y1, x2, y2, colour, style);
    Line(x2, y2, x1, y2, colour, style);
    Line(x1, y2, x1, y1, colour, style);
}

void GraphicScreen::Point(double x, double y, int colour) {
    long long col, row;
    if (!ToPixel(x, y, col, row)) return;
    Touch();
    if (col < 0 || col >= kWidth || row < 0 || row >= kHeight) return;
    SetPixel(static_cast<int>(col), static_cast<int>(row), colour & 7);
}

void GraphicScreen::DefaultPalette() {
    // Entries 8 to 15 repeat the colours 0 to 7.
    for (int i = 0; i < 16; ++i)
        palette_[i] = i & 7;
    Touch();
}

void GraphicScreen::SetPaletteEntry(int entry, int colour) {
    if (entry < 0 || entry >= 16 || colour < 0 || colour > 7) return;
    palette_[entry] = colour;
    Touch();
}

int GraphicScreen::palette(int entry) const {
    return entry >= 0 && entry < 16 ? palette_[entry] : 0;
}

int GraphicScreen::ImageWords(int width, int height) {
    if (width <= 0 || height <= 0) return 2;
    // Two words hold width and height, then come three planes of rows padded to whole bytes, two
    // bytes to a word. A 9 x 1 picture has 2 bytes a row, 6 in all, and needs 5 words.
    const long long bytes = 3LL * height * ((width + 7) / 8);
    return static_cast<int>(2 + (bytes + 1) / 2);
}

bool GraphicScreen::Capture(double x1, double y1, double x2, double y2,
                            std::span<int16_t> image) const {
    long long ca, ra, cb, rb;
    if (!ToPixel(x1, y1, ca, ra) || !ToPixel(x2, y2, cb, rb)) return false;
    // The corners may come in either order and both belong to the picture, hence the + 1. The size
    // tests come before anything is written, so a refused capture leaves the image as it was.
    const long long c0 = std::min(ca, cb), r0 = std::min(ra, rb);
    const long long wl = std::max(ca, cb) - c0 + 1, hl = std::max(ra, rb) - r0 + 1;
    if (wl > kWidth || hl > kHeight) return false;
    const int w = static_cast<int>(wl), h = static_cast<int>(hl);
    const std::size_t words = static_cast<std::size_t>(ImageWords(w, h));
    if (words > image.size()) return false;
    // The words must start at zero because the bytes are or-ed into them below.
    std::fill(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(words), int16_t{0});
    image[0] = static_cast<int16_t>(w);
    image[1] = static_cast<int16_t>(h);
    const int row_bytes = (w + 7) / 8;
    std::size_t byte = 0;
    for (int p = 0; p < 3; ++p) {
        for (int r = 0; r < h; ++r) {
            for (int k = 0; k < row_bytes; ++k, ++byte) {
                uint8_t v = 0;
                for (int bit = 0; bit < 8 && k * 8 + bit < w; ++bit) {
                    const long long col = c0 + k * 8 + bit, row = r0 + r;
                    // Pixels off the screen stay 0 in the picture, which keeps its full size.
                    if (col < 0 || col >= kWidth || row < 0 || row >= kHeight) continue;
                    const int at =
                        static_cast<int>(row) * kBytesPerLine + static_cast<int>(col) / 8;
                    if ((planes_[draw_page_][p][at] >> (7 - col % 8)) & 1) v |= 0x80 >> bit;
                }
                // Even bytes go to the low half of a word and odd ones to the high half: byte 3 is
                // the high half of image[3]. Place reads them back the same way.
                uint16_t& word = reinterpret_cast<uint16_t&>(image[2 + byte / 2]);
                word = static_cast<uint16_t>(byte % 2 ? word | (v << 8) : word | v);
            }
        }
    }
    return true;
}

void GraphicScreen::Place(double x, double y, std::span<const int16_t> image, PlaceMode mode) {
    if (image.size() < 2) return;
    // The size comes from the caller's data, so it is checked against the screen and the length of
    // the span before any pixel is read.
    const int w = image[0], h = image[1];
    if (w < 1 || w > kWidth || h < 1 || h > kHeight) return;
    if (static_cast<std::size_t>(ImageWords(w, h)) > image.size()) return;
    long long col0, row0;
    if (!ToPixel(x, y, col0, row0)) return;
    // With a window the picture stands above the point: row 100 and height 16 cover rows 84 to 99.
    // Without one the point is its top left pixel.
    if (window_) row0 -= h;
    Touch();
    const int row_bytes = (w + 7) / 8;
    auto byte_at = [&](std::size_t i) -> uint8_t {
        const uint16_t word = static_cast<uint16_t>(image[2 + i / 2]);
        return static_cast<uint8_t>(i % 2 ? word >> 8 : word & 0xFF);
    };
    for (int r = 0; r < h; ++r) {
        const long long row = row0 + r;
        if (row < 0 || row >= kHeight) continue;
        for (int q = 0; q < w; ++q) {
            const long long col = col0 + q;
            if (col < 0 || col >= kWidth) continue;
            int c = 0;
            for (int p = 0; p < 3; ++p) {
                // Planes follow one another, each row by row. In a 9 x 2 picture, plane 1, row 1,
                // column 8 is byte (2 + 1) * 2 + 1 = 7.
                const std::size_t i = static_cast<std::size_t>((p * h + r) * row_bytes + q / 8);
                if ((byte_at(i) >> (7 - q % 8)) & 1) c |= 1 << p;
            }
            // Inverting flips all three colour bits, so 2 becomes 5. Colour 0 is written like the
            // others and covers what was there.
            if (mode == PlaceMode::kInvert) c = 7 - c;
            SetPixel(static_cast<int>(col), static_cast<int>(row), c);
        }
    }
}

// The count goes up even when no hook is set.
void GraphicScreen::Beep() {
    ++beeps_;
    if (beep_hook_) beep_hook_();
}

} // namespace kvx
