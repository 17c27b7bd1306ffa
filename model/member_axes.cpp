/*
 * Builds right-handed unit axes from coordinates and turns force and moment vectors between them
 * and the global axes. ThreePointAxes stores the axes as matrix columns; MemberAxes stores them as
 * rows, from a reference point for negative angles or from a roll angle otherwise. Both fill their
 * result even for unusable points, so the returned status must be checked before the axes are
 * used.
 */
#include "model/member_axes.h"

#include <cmath>

namespace kvx {
namespace {

Vec3 Minus(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Norm(const Vec3& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// Whether p, q and r fix a set of axes: q apart from p and r off the line p-q.
AxesStatus ThreePointStatus(const Vec3& p, const Vec3& q, const Vec3& r) {
    const Vec3 d = Minus(q, p);
    const Vec3 w = Minus(r, p);
    const double ld = Norm(d), lw = Norm(w);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(ld > 0)) return AxesStatus::kZeroLength;
    if (!(lw > 0)) return AxesStatus::kNoPlane;
    // Sine of the angle between p->q and p->r.
    return Norm(Cross(d, w)) > 1e-6 * ld * lw ? AxesStatus::kOk : AxesStatus::kNoPlane;
}

constexpr double kDegree = 0.01745329252;
constexpr double kVertical = 0.00001; // horizontal projection below which a member is vertical

} // namespace

long MemberReferenceNode(double angle) {
    // A NaN angle also gives 0. Otherwise -12 gives node 12.
    if (!(angle < 0)) return 0;
    return static_cast<long>(std::fmin(std::nearbyint(-angle), 1e9));
}

AxesStatus ThreePointAxes(const Vec3& p, const Vec3& q, const Vec3& r, AxisMatrix& a) {
    Vec3 x = Minus(q, p);
    const double lx = Norm(x);
    for (double& c : x)
        c /= lx;
    const Vec3 w = Minus(r, p);
    // z is normal to the plane of the three points, and z cross x is then already a unit vector on
    // r's side. For p (0, 0, 0), q (2, 0, 0), r (1, 3, 0), z is (0, 0, 1) and y is (0, 1, 0).
    Vec3 z = Cross(x, w);
    const double lz = Norm(z);
    for (double& c : z)
        c /= lz;
    const Vec3 y = Cross(z, x);
    for (int c = 0; c < 3; ++c) {
        a[c][0] = static_cast<float>(x[c]);
        a[c][1] = static_cast<float>(y[c]);
        a[c][2] = static_cast<float>(z[c]);
    }
    return ThreePointStatus(p, q, r);
}

AxesStatus MemberAxes(const Vec3& start, const Vec3& end, double angle, const Vec3& reference,
                      DirectionCosines& r) {
    r.fill(0.0);
    if (angle < 0) {
        AxisMatrix a;
        const AxesStatus st = ThreePointAxes(start, end, reference, a);
        // Columns of the axis matrix become rows of r.
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c)
                r[3 * i + c] = a[c][i];
        return st;
    }
    const double beta = angle * kDegree;
    const double dx = end[0] - start[0];
    const double dy = end[1] - start[1];
    const double dz = end[2] - start[2];
    const double f = 1.0 / std::sqrt(dx * dx + dy * dy + dz * dz);
    const double cx = dx * f, cy = dy * f, cz = dz * f;
    // Length of the unit direction's horizontal part, 0 for a member along global Y. It is a
    // divisor below, hence the separate vertical case.
    const double q = std::sqrt(cx * cx + cz * cz);
    if (q >= kVertical) {
        const double p = 1.0 / q;
        r[0] = cx, r[1] = cy, r[2] = cz;
        // Before the roll z is horizontal and y has the upward part q. A member along global X
        // with a 90 degree roll gets y = (0, 0, 1) and z = (0, -1, 0).
        if (beta == 0) {
            r[3] = -cx * cy * p, r[4] = q, r[5] = -cy * cz * p;
            r[6] = -cz * p, r[7] = 0, r[8] = cx * p;
        } else {
            const double c = std::cos(beta), sn = std::sin(beta);
            r[3] = -(cx * cy * c + cz * sn) * p, r[4] = q * c, r[5] = (cx * sn - cy * cz * c) * p;
            r[6] = (cx * cy * sn - cz * c) * p, r[7] = -q * sn, r[8] = (cy * cz * sn + cx * c) * p;
        }
    } else {
        // The tiny horizontal parts are dropped. An upward member without roll gets y = (-1, 0, 0)
        // and z = (0, 0, 1), its other entries staying 0 from the fill at the top.
        r[0] = 0, r[1] = cy, r[2] = 0;
        if (beta == 0) {
            r[3] = -cy, r[8] = 1;
        } else {
            const double c = std::cos(beta), sn = std::sin(beta);
            r[3] = -cy * c, r[4] = 0, r[5] = sn, r[6] = cy * sn, r[7] = 0, r[8] = c;
        }
    }
    // With coinciding ends the division above has left values that are not numbers; only this
    // status tells.
    return Norm(Minus(end, start)) > 0 ? AxesStatus::kOk : AxesStatus::kZeroLength;
}

namespace {

// A' v (transposed) or A v, on the force part and the moment part.
NodeVector Rotate(const AxisMatrix& a, const NodeVector& v, bool transposed) {
    // The axes are orthonormal, so the transpose is the inverse and the two directions undo each
    // other up to 4-byte rounding.
    NodeVector out{};
    for (int part = 0; part < 6; part += 3)
        for (int i = 0; i < 3; ++i) {
            double sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += double(transposed ? a[j][i] : a[i][j]) * v[part + j];
            out[part + i] = sum;
        }
    return out;
}

} // namespace

NodeVector GlobalToNodeAxes(const AxisMatrix& a, const NodeVector& global) {
    return Rotate(a, global, true);
}

NodeVector NodeToGlobalAxes(const AxisMatrix& a, const NodeVector& local) {
    return Rotate(a, local, false);
}

} // namespace kvx
