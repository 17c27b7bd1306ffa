// The eye-point projection the skeleton view and the plotter share: a model point seen from
// the eye point E towards the view point V becomes a picture point in the plane through V
// across the line of sight, in model units.
#pragma once

#include <cmath>
#include <initializer_list>

namespace kvx {

struct Point3f {
    float x = 0, y = 0, z = 0;
};

// The view quantities, once per drawing. An eye straight above or below the view point
// (h = 0) takes cos a = 1, sin a = 0; an eye on the view point (R = 0) takes cos b = 1,
// sin b = 0, so that no point divides by zero.
struct EyeView {
    Point3f view;
    float a = 0, b = 0, c = 0; // V - E: x, z, y
    float h = 0, R = 0;
    float cos_a = 1, sin_a = 0, cos_b = 1, sin_b = 0;
};

EyeView MakeEyeView(const Point3f& eye, const Point3f& view);

struct PicturePoint {
    float x = 0, y = 0; // picture x and y
    float s1 = 0, s2 = 0, d = 0, t = 0;
    bool behind_eye = false; // perspective only: the point is at or behind the eye's plane
};

// Picture x and y that the skeleton view takes as a point that cannot be drawn.
constexpr float kPictureBehindEye = 10000.0f;

// Projects (x, y, z). Parallel: picture (s2, t). Perspective: k = R / (R + d) when R + d > 0,
// else the point is behind the eye and gets the picture point (10000, 10000).
PicturePoint ProjectEyePoint(const EyeView& view, float x, float y, float z, bool perspective);

// Eye and view point moved together by step along the line of sight, computed in Real (the
// skeleton view's 4-byte reals, the plotter's 8-byte ones); false, and nothing moved, when
// the eye is on the view point (no line of sight).
template <class Real> bool MoveAlongSight(Point3f& eye, Point3f& view, float step) {
    const Real dx = Real(view.x) - eye.x, dy = Real(view.y) - eye.y, dz = Real(view.z) - eye.z;
    const Real d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d == 0) return false;
    const Real kx = step * dx / d, ky = step * dy / d, kz = step * dz / d;
    for (Point3f* p : {&eye, &view})
        *p = {static_cast<float>(p->x + kx), static_cast<float>(p->y + ky),
              static_cast<float>(p->z + kz)};
    return true;
}

} // namespace kvx
