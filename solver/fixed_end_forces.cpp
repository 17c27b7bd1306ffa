#include "solver/fixed_end_forces.h"

#include <array>

#include "solver/member_axes.h"
#include "solver/member_stiffness.h"

namespace kvx::solver {
namespace {

// End moments of one plane from the simple-beam terms Ri, Rj; di, dj hinge digits (any
// non-zero digit counts as a hinge).
void HingeRule(double ri, double rj, double phi, int di, int dj, double& mi, double& mj) {
    // With phi = 0, a uniform load p = 12 on l = 2 gives ri = 24 and rj = -24. Both ends fixed: mi
    // = -(4 * 24 - 2 * 24) / 12 = -4, which is -p l2 / 12. Hinge at j: mi = -24 / 4 = -6, which is
    // -p l2 / 8.
    if (di == 0 && dj == 0) {
        mi = -((phi + 4) * ri + (2 - phi) * rj) / (12 * (phi + 1));
        mj = -((2 - phi) * ri + (phi + 4) * rj) / (12 * (phi + 1));
    } else if (di == 0) {
        mi = -ri / (phi + 4);
        mj = 0;
    } else if (dj == 0) {
        mi = 0;
        mj = -rj / (phi + 4);
    } else {
        mi = mj = 0;
    }
}

void AddRow(CaseTables& lc, int m, const std::array<double, 13>& f) {
    double* const row = lc.end_force.Row(m, 1, 12);
    for (int i = 1; i <= 12; ++i)
        row[i - 1] += f[i];
}

} // namespace

void FixedEndForces(const SolverState& s, CaseTables& lc, int m, int t, double a, double p) {
    const double l = s.length(m), b = l - a, l2 = l * l;
    const EndDigits d = SplitEndCode(s.end_code(m));
    const double phz = s.phi_z(m), phy = s.phi_y(m);
    std::array<double, 13> f{};
    double ri = 0, rj = 0;
    switch (t) {
    case 1:
        f[1] = -p * b / l;
        f[7] = -p - f[1];
        break;
    case 2:
        ri = 2 * p * b * (l2 - b * b) / l2;
        rj = -2 * p * a * (l2 - a * a) / l2;
        HingeRule(ri, rj, phz, d.d1, d.d3, f[6], f[12]);
        f[2] = -p * b / l + (f[6] + f[12]) / l;
        f[8] = -p - f[2];
        break;
    case 3:
        ri = -2 * p * b * (l2 - b * b) / l2;
        rj = 2 * p * a * (l2 - a * a) / l2;
        HingeRule(ri, rj, phy, d.d2, d.d4, f[5], f[11]);
        f[3] = -p * b / l - (f[5] + f[11]) / l;
        f[9] = -p - f[3];
        break;
    case 4:
        f[4] = -p * b / l;
        f[10] = -p - f[4];
        break;
    case 5:
        ri = -p * (2 * l2 - 6 * b * b - phy * l2) / l2;
        rj = -p * (2 * l2 - 6 * a * a - phy * l2) / l2;
        HingeRule(ri, rj, phy, d.d2, d.d4, f[5], f[11]);
        f[3] = -p / l - (f[5] + f[11]) / l;
        f[9] = -f[3];
        break;
    case 6:
        ri = -p * (2 * l2 - 6 * b * b - phz * l2) / l2;
        rj = -p * (2 * l2 - 6 * a * a - phz * l2) / l2;
        HingeRule(ri, rj, phz, d.d1, d.d3, f[6], f[12]);
        f[2] = p / l + (f[6] + f[12]) / l;
        f[8] = -f[2];
        break;
    case 7:
        f[1] = -p * l / 2;
        f[7] = -p * l - f[1];
        break;
    case 8:
        ri = p * l2 / 2;
        rj = -p * l2 / 2;
        HingeRule(ri, rj, phz, d.d1, d.d3, f[6], f[12]);
        f[2] = -p * l / 2 + (f[6] + f[12]) / l;
        f[8] = -p * l - f[2];
        break;
    case 9:
        ri = -p * l2 / 2;
        rj = p * l2 / 2;
        HingeRule(ri, rj, phy, d.d2, d.d4, f[5], f[11]);
        f[3] = -p * l / 2 - (f[5] + f[11]) / l;
        f[9] = -p * l - f[3];
        break;
    case 10:
        f[4] = -p * l / 2;
        f[10] = -p * l / 2;
        break;
    default:
        return;
    }
    AddRow(lc, m, f);
}

void MemberLoadForces(const SolverState& s, CaseTables& lc, int m, int type, double wp, double al) {
    lc.member_load_flag(m) = 1;
    double w = wp;
    if (type > 20) {
        const double area = s.area(s.section(m));
        w = area > 990 ? 0.0 : area * wp;
        type -= 4;
    }
    if (type <= 10) {
        FixedEndForces(s, lc, m, type, al, w);
        return;
    }
    int first, c;
    if (type <= 13) {
        first = 1, c = type - 10;
    } else if (type <= 16) {
        first = 4, c = type - 13;
    } else if (type <= 19) {
        first = 7, c = type - 16;
    } else {
        return;
    }
    // Column c of the member's rotation R.
    const DirectionCosines& rot = FrameOf(s, m).rotation;
    const double r1 = Rot(rot, 1, c), r2 = Rot(rot, 2, c), r3 = Rot(rot, 3, c);
    FixedEndForces(s, lc, m, first, al, w * r1);
    FixedEndForces(s, lc, m, first + 1, al, w * r2);
    FixedEndForces(s, lc, m, first + 2, al, w * r3);
}

void TemperatureForces(const SolverState& s, CaseTables& lc, int m, double t) {
    lc.member_load_flag(m) = 1;
    const double area = s.area(s.section(m));
    const double e = s.e(s.material(m)), alpha = s.alpha(s.material(m));
    const double n = area * e * t * alpha;
    lc.end_force(m, 1) += n;
    lc.end_force(m, 7) -= n;
}

namespace {

// Prestress end moments of one plane; at a hinged end the released moment carries over
// to the other end with the member's carry-over factor (2 - phi) / (4 + phi).
void PrestressPlane(int di, int dj, double phi, double mis, double mjs, double& mi, double& mj) {
    // For phi = 0 the factor is 0.5. With mis = 8, mjs = 4 and a hinge at j, mi = -8 - 4 * 0.5 =
    // -10 and mj = 0.
    const double carry = (2 - phi) / (4 + phi);
    mi = mj = 0;
    if (di == 0 && dj == 0) {
        mi = -mis, mj = mjs;
    } else if (di == 0 && dj == 1) {
        mi = -mis - mjs * carry;
    } else if (di == 1 && dj == 0) {
        mj = mjs + mis * carry;
    }
}

} // namespace

void PrestressForces(const SolverState& s, CaseTables& lc, int m, double pi, double pj, double miy,
                     double miz, double mjy, double mjz) {
    lc.prestress_flag(m) = 1;
    const double l = s.length(m);
    const EndDigits d = SplitEndCode(s.end_code(m));
    lc.end_force(m, 1) += -(pi + pj) / 2;
    lc.end_force(m, 7) += (pi + pj) / 2;
    double mi, mj;
    PrestressPlane(d.d2, d.d4, s.phi_y(m), miy, mjy, mi, mj);
    lc.end_force(m, 5) += mi;
    lc.end_force(m, 11) += mj;
    lc.end_force(m, 3) += -(mi + mj) / l;
    lc.end_force(m, 9) += (mi + mj) / l;
    PrestressPlane(d.d1, d.d3, s.phi_z(m), miz, mjz, mi, mj);
    lc.end_force(m, 6) += mi;
    lc.end_force(m, 12) += mj;
    lc.end_force(m, 2) += (mi + mj) / l;
    lc.end_force(m, 8) += -(mi + mj) / l;
}

} // namespace kvx::solver
