// Clipping of a line segment to the 640 x 400 graphic screen.
#include <cmath>

#include "kit/kit.h"

namespace kvx {

// Rounds to the nearest integer, ties going to the even one: 2.5 gives 2, 3.5 gives 4, and -2.5,
// whose floor is the odd -3, gives -2. The clamp comes before the cast because converting an
// out-of-range double to int16_t is undefined.
int16_t RoundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
    if (r > 32767.0) r = 32767.0;
    if (r < -32768.0) r = -32768.0;
    return static_cast<int16_t>(r);
}

void ClipToScreen(float x1, float y1, float x2, float y2, std::span<int16_t> X,
                  std::span<int16_t> Y, int16_t& n) {
    n = 0;
    auto append = [&](float a, float b) {
        const std::size_t k = static_cast<std::size_t>(n);
        if (k >= X.size() || k >= Y.size()) return; // never beyond the caller's arrays
        X[k] = RoundHalfEven(a);
        Y[k] = RoundHalfEven(b);
        ++n;
    };
    auto inside = [](float x, float y) { return 0 < x && x < 639 && 0 < y && y < 399; };
    if (inside(x1, y1)) append(x1, y1);
    if (inside(x2, y2)) append(x2, y2);
    if (n == 2) return;
    // Where the segment crosses the edge at e of the other axis: a2 moved by the run along
    // a, each step in single precision in the order written.
    auto cross = [](float a1, float a2, float b1, float b2, float e) {
        float t = (a2 - a1) * (e - b2);
        t = t / (b2 - b1);
        return a2 + t;
    };
    if (y1 != y2) {
        const float xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
        const float xt = cross(x1, x2, y1, y2, 0.0f);
        if (xmin < xt && xt < xmax && 0 < xt && xt < 639) append(xt, 0);
        const float xb = cross(x1, x2, y1, y2, 399.0f);
        if (xmin < xb && xb < xmax && 0 < xb && xb < 639) append(xb, 399);
    }
    if (x1 != x2) {
        const float ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
        const float yr = cross(y1, y2, x1, x2, 639.0f);
        if (ymin < yr && yr < ymax && 0 < yr && yr < 399) append(639, yr);
        const float yl = cross(y1, y2, x1, x2, 0.0f);
        if (ymin < yl && yl < ymax && 0 < yl && yl < 399) append(0, yl);
    }
}

} // namespace kvx
