/*
 * Lengths, sines and cosines are derived once from the eye and view points, then applied to a
 * model point as two rotations, first within the x-z plane and then towards y, before any
 * perspective scaling.
 */
#include "model/projection.h"

#include <cmath>

namespace kvx {

EyeView MakeEyeView(const Point3f& eye, const Point3f& view) {
    EyeView v;
    v.view = view;
    v.a = view.x - eye.x;
    v.c = view.y - eye.y;
    v.b = view.z - eye.z;
    v.h = std::sqrt(v.a * v.a + v.b * v.b);
    v.R = std::sqrt(v.h * v.h + v.c * v.c);
    if (v.h != 0) {
        v.cos_a = v.a / v.h;
        v.sin_a = v.b / v.h;
    }
    if (v.R != 0) {
        v.cos_b = v.h / v.R;
        v.sin_b = v.c / v.R;
    }
    return v;
}

PicturePoint ProjectEyePoint(const EyeView& v, float x, float y, float z, bool perspective) {
    PicturePoint p;
    const float u = x - v.view.x, w = z - v.view.z, vv = y - v.view.y;
    p.s1 = v.cos_a * u + v.sin_a * w;
    p.s2 = -v.sin_a * u + v.cos_a * w;
    p.d = v.cos_b * p.s1 + v.sin_b * vv;
    p.t = -v.sin_b * p.s1 + v.cos_b * vv;
    if (!perspective) {
        p.x = p.s2;
        p.y = p.t;
        return p;
    }
    // The depth d is 0 at the view point and -R at the eye, so with R = 10 a point at d = 10 is
    // drawn at k = 10 / 20 = 0.5 of its size.
    const float rd = v.R + p.d;
    if (rd > 0) {
        const float k = v.R / rd;
        p.x = k * p.s2;
        p.y = k * p.t;
    } else {
        p.behind_eye = true;
        p.x = p.y = kPictureBehindEye;
    }
    return p;
}

} // namespace kvx
