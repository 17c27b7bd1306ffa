#include <gtest/gtest.h>

#include "mech_model.h"

#include <cmath>

#include "solver/assembly.h"
#include "solver/force_recovery.h"
#include "solver/load_case.h"
#include "solver/load_vector.h"
#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "solver/skyline.h"

namespace kvx::test {

using namespace kvx::solver;

int MechModel::Node(double x, double y, double z, const std::string& restraint, int master) {
    nodes_.push_back({x, y, z, restraint, master});
    // The size after the push is the new node's 1-based number, so the first node is 1; Build
    // files it under the same number in the state.
    return static_cast<int>(nodes_.size());
}

int MechModel::Material(double e, double g, double alpha) {
    mats_.push_back({e, g, alpha});
    return static_cast<int>(mats_.size());
}

int MechModel::Section(double a, double asy, double asz, double ix, double iy, double iz) {
    secs_.push_back({a, asy, asz, ix, iy, iz});
    return static_cast<int>(secs_.size());
}

int MechModel::Member(int ni, int nj, int mat, int sec, double angle, int end_code) {
    // The node, material and section numbers are those returned by the other adders. They are not
    // checked here, and Build uses them as indexes, so they must exist by then.
    mems_.push_back({ni, nj, mat, sec, angle, end_code});
    return static_cast<int>(mems_.size());
}

void MechModel::Spring(int node, const std::array<double, 6>& k) {
    springs_.push_back({node, k});
}

void MechModel::Inclined(int node, int xnode, int ynode) {
    inclined_.push_back({node, xnode, ynode});
}

SolverState MechModel::Build(double store_size) const {
    SolverState s;
    s.nn = static_cast<int>(nodes_.size());
    s.nmat = static_cast<int>(mats_.size());
    s.nsec = static_cast<int>(secs_.size());
    s.nmem = static_cast<int>(mems_.size());
    s.nspring = static_cast<int>(springs_.size());
    s.ninclined = static_cast<int>(inclined_.size());
    s.nlc = 1;
    s.stiffness.capacity = store_size;
    const int nn = s.nn, ndof = 6 * nn;
    ReadCoefficientTables(s);
    s.x.Create(1, nn), s.y.Create(1, nn), s.z.Create(1, nn);
    s.restraint_upper.Create(1, nn), s.restraint_lower.Create(1, nn);
    s.restraint.Create(1, ndof), s.cum_restrained.Create(1, ndof);
    s.master.Create(1, nn);
    s.user_number.Create(0, nn), s.internal_number.Create(1, nn);
    s.eq.Create(1, 6, 1, nn);
    for (int n = 1; n <= nn; ++n) {
        const N& d = nodes_[n - 1];
        s.x(n) = static_cast<float>(d.x), s.y(n) = static_cast<float>(d.y),
        s.z(n) = static_cast<float>(d.z);
        s.master(n) = static_cast<int16_t>(d.master);
        s.user_number(n) = static_cast<int16_t>(n), s.internal_number(n) = static_cast<int16_t>(n);
        int upper = 0, lower = 0;
        for (int k = 1; k <= 6; ++k) {
            const int digit = d.r[k - 1] - '0';
            s.restraint(6 * (n - 1) + k) = static_cast<int16_t>(digit);
            (k <= 3 ? upper : lower) = (k <= 3 ? upper : lower) * 10 + digit;
        }
        s.restraint_upper(n) = static_cast<int16_t>(upper);
        s.restraint_lower(n) = static_cast<int16_t>(lower);
    }
    for (int k = 1; k <= ndof; ++k)
        s.cum_restrained(k) =
            static_cast<int16_t>((k > 1 ? s.cum_restrained(k - 1) : 0) + s.restraint(k));
    s.ndof = ndof;
    s.nfree = ndof - (ndof > 0 ? s.cum_restrained(ndof) : 0);
    s.e.Create(1, s.nmat), s.g.Create(1, s.nmat), s.alpha.Create(1, s.nmat);
    for (int i = 1; i <= s.nmat; ++i)
        s.e(i) = static_cast<float>(mats_[i - 1][0]), s.g(i) = static_cast<float>(mats_[i - 1][1]),
        s.alpha(i) = static_cast<float>(mats_[i - 1][2]);
    s.area.Create(1, s.nsec), s.asy.Create(1, s.nsec), s.asz.Create(1, s.nsec);
    s.ix.Create(1, s.nsec), s.iy.Create(1, s.nsec), s.iz.Create(1, s.nsec);
    for (int i = 1; i <= s.nsec; ++i) {
        const auto& v = secs_[i - 1];
        s.area(i) = static_cast<float>(v[0]), s.asy(i) = static_cast<float>(v[1]);
        s.asz(i) = static_cast<float>(v[2]), s.ix(i) = static_cast<float>(v[3]);
        s.iy(i) = static_cast<float>(v[4]), s.iz(i) = static_cast<float>(v[5]);
    }
    const int nm = s.nmem;
    s.length.Create(1, nm), s.start_node.Create(1, nm), s.end_node.Create(1, nm);
    s.material.Create(1, nm), s.section.Create(1, nm), s.angle.Create(1, nm);
    s.end_code.Create(1, nm), s.phi_z.Create(1, nm), s.phi_y.Create(1, nm);
    for (int m = 1; m <= nm; ++m) {
        const M& d = mems_[m - 1];
        s.start_node(m) = static_cast<int16_t>(d.ni), s.end_node(m) = static_cast<int16_t>(d.nj);
        s.material(m) = static_cast<int16_t>(d.mat), s.section(m) = static_cast<int16_t>(d.sec);
        s.angle(m) = d.angle, s.end_code(m) = static_cast<int16_t>(d.code);
        const double dx = static_cast<double>(s.x(d.nj)) - s.x(d.ni);
        const double dy = static_cast<double>(s.y(d.nj)) - s.y(d.ni);
        const double dz = static_cast<double>(s.z(d.nj)) - s.z(d.ni);
        const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
        s.length(m) = l;
        const double e = s.e(d.mat), g = s.g(d.mat);
        s.phi_z(m) = s.asy(d.sec) > 0 ? 12 * e * s.iz(d.sec) / (g * s.asy(d.sec) * l * l) : 0;
        s.phi_y(m) = s.asz(d.sec) > 0 ? 12 * e * s.iy(d.sec) / (g * s.asz(d.sec) * l * l) : 0;
    }
    s.spring_node.Create(0, s.nspring), s.spring_k.Create(0, s.nspring, 1, 6);
    for (int k = 1; k <= s.nspring; ++k) {
        s.spring_node(k) = static_cast<int16_t>(springs_[k - 1].first);
        for (int d = 1; d <= 6; ++d)
            s.spring_k(k, d) = static_cast<float>(springs_[k - 1].second[d - 1]);
    }
    s.inclined.Create(0, s.ninclined, 0, 3);
    for (int k = 1; k <= s.ninclined; ++k)
        for (int i = 1; i <= 3; ++i)
            s.inclined(k, i) = static_cast<int16_t>(inclined_[k - 1][i - 1]);
    s.prestress_force.Create(1, nm, 1, 12);
    s.dof_disp.Create(1, ndof + 1);
    return s;
}

void StiffnessPhases(SolverState& s, SolverIo& io) {
    SkylineSetup(s, io);
    AssembleStiffness(s, io);
    if (SkylineDecompose(s.stiffness) != SkylineStatus::kOk) io.Fatal(s, 401);
}

CaseTables NewCase(SolverState& s) {
    CaseTables c;
    NewCaseTables(s, c);
    s.dof_disp.Create(1, 6 * s.nn + 1);
    return c;
}

void SolveCase(SolverState& s, CaseTables& c, SolverIo& io) {
    AssembleLoadVector(s, c);
    if (SkylineSolve(s.stiffness, c.eq_load, KeyBStops(io)) == SkylineStatus::kStopped)
        throw test::RunEnded{};
    ExpandDisplacements(s, c.eq_load, c.prescribed);
    MemberEndForces(s, c.dof_force, c.end_force);
}

void AddNodeLoad(CaseTables& c, int n, int d, double value) {
    c.dof_force(6 * (n - 1) + d) += value;
}

double Disp(const SolverState& s, int n, int d) {
    return s.dof_disp(6 * (n - 1) + d);
}
double Reaction(const CaseTables& c, int n, int d) {
    return c.dof_force(6 * (n - 1) + d);
}

::testing::AssertionResult Near(double a, double b, double tol, double floor) {
    // Relative to the expected value; an expected 0 is taken against the floor, or 1.
    double scale = std::fmax(std::fabs(b), floor);
    if (scale == 0) scale = 1;
    // A NaN on either side makes this comparison false and so counts as a failure.
    if (std::fabs(a - b) <= tol * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (diff " << a - b << ")";
}

} // namespace kvx::test
