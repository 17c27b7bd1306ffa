#include "solver/skyline.h"

#include <string>
#include <vector>

#include "solver/member_axes.h"
#include "solver/member_stiffness.h"

namespace kvx::solver {
namespace {

int Flag(const SolverState& s, int n, int d) {
    return s.restraint(6 * (n - 1) + d);
}

// The node whose DOF d stands for DOF d of n: n itself unless the DOF is tied (digit 1 on
// a dependent node), then the master's, followed along the chain of masters.
int OwnerNode(const SolverState& s, int n, int d) {
    int cur = n;
    for (int step = 0; step <= s.nn; ++step) {
        if (Flag(s, cur, d) != 1 || s.master(cur) <= 0) return cur;
        cur = s.master(cur);
    }
    return 0; // not reached after CheckStructure: chains are at most NN long
}

// Shortest number text with its leading blank (" 21").
std::string BandWidthText(long v) {
    return (v >= 0 ? " " : "") + std::to_string(v);
}

} // namespace

void CheckStructure(SolverState& s, SolverIo& io) {
    for (int k = 1; k <= 6 * s.nn; ++k) {
        const int f = s.restraint(k);
        if (f != 0 && f != 1) io.Fatal(s, 201);
    }
    for (int n = 1; n <= s.nn; ++n) {
        if (s.master(n) > s.nn) io.Fatal(s, 201);
        // A chain of masters longer than the node count runs in a circle.
        int cur = n, steps = 0;
        while (s.master(cur) > 0) {
            cur = s.master(cur);
            if (++steps > s.nn) io.Fatal(s, 201);
        }
    }
    CheckMemberGeometry(s, io);
    CheckEndConnectionCodes(s, io);
}

void SkylineSetup(SolverState& s, SolverIo& io) {
    CheckStructure(s, io);
    io.Progress("BANDW " + io.TimeOfDay());
    const int nn = s.nn, ndof = 6 * nn;
    std::vector<long> h(static_cast<std::size_t>(ndof) + 1, 0);
    s.eq.Create(1, 6, 1, nn);
    s.dof_owner.Create(1, 6, 1, nn);
    for (int n = 1; n <= nn; ++n)
        for (int d = 1; d <= 6; ++d)
            s.eq(d, n) = static_cast<int16_t>(-Flag(s, n, d));
    int neq = 0;
    for (int n = 1; n <= nn; ++n)
        for (int d = 1; d <= 6; ++d)
            if (s.eq(d, n) == 0) s.eq(d, n) = static_cast<int16_t>(++neq);
    s.neq = neq;
    // Tied DOFs take the equation of the final master along the chain, whatever the
    // numbering; -1 when that master's DOF is restrained.
    for (int n = 1; n <= nn; ++n)
        for (int d = 1; d <= 6; ++d) {
            const int owner = OwnerNode(s, n, d);
            s.dof_owner(d, n) = static_cast<int16_t>(owner);
            if (owner != n) s.eq(d, n) = Flag(s, owner, d) == 0 ? s.eq(d, owner) : -1;
        }
    s.meq.Create(1, 12, 1, s.nmem);
    for (int m = 1; m <= s.nmem; ++m) {
        int low = ndof + 1;
        for (int d = 1; d <= 6; ++d) {
            s.meq(d, m) = s.eq(d, s.start_node(m));
            s.meq(d + 6, m) = s.eq(d, s.end_node(m));
        }
        for (int i = 1; i <= 12; ++i)
            if (s.meq(i, m) > 0 && s.meq(i, m) < low) low = s.meq(i, m);
        for (int i = 1; i <= 12; ++i) {
            const int e = s.meq(i, m);
            if (e > 0 && e - low > h[e]) h[e] = e - low;
        }
    }
    s.diag.Create(1, ndof + 1);
    s.diag(1) = 1;
    if (ndof + 1 >= 2) s.diag(2) = 2;
    for (int k = 2; k <= neq; ++k)
        s.diag(k + 1) = static_cast<int32_t>(s.diag(k) + h[k] + 1);
    s.nprof = s.diag(neq + 1) - s.diag(1);
    if (static_cast<double>(s.nprof) > s.store_size) io.Fatal(s, 301);
    io.Progress("-" + io.TimeOfDay() + "- band Width=" + BandWidthText(s.nprof) + "\r");
}

SkylineStatus SkylineDecompose(SolverState& s) {
    Table<double>& a = s.a;
    const Table<int32_t>& diag = s.diag;
    // A one-equation system gets the same pivot test as every other.
    for (int n = 1; n <= s.neq; ++n) {
        const long kn = diag(n), kl = kn + 1, ku = diag(n + 1) - 1, kh = ku - kl;
        if (kh > 0) {
            long k = n - kh, klt = ku;
            long ic = 0;
            for (long rep = 0; rep < kh; ++rep) {
                ++ic;
                --klt;
                const long ki = diag(k);
                const long nd = diag(k + 1) - ki - 1;
                if (nd > 0) {
                    const long kk = ic < nd ? ic : nd;
                    double c = 0;
                    for (long l = 1; l <= kk; ++l)
                        c += a(ki + l) * a(klt + l);
                    a(klt) = a(klt) - c;
                }
                ++k;
            }
        }
        if (kh >= 0) {
            long k = n;
            double b = 0;
            for (long kk = kl; kk <= ku; ++kk) {
                --k;
                const long ki = diag(k);
                const double c = a(kk) / a(ki);
                b += c * a(kk);
                a(kk) = c;
            }
            a(kn) = a(kn) - b;
        }
        if (!(a(kn) > 0)) return SkylineStatus::kNonPositivePivot;
    }
    return SkylineStatus::kOk;
}

StopRequest KeyBStops(SolverIo& io) {
    return [&io] { return io.PollKey() == 'B'; };
}

SkylineStatus SkylineSolve(SolverState& s, const StopRequest& stop_requested) {
    Table<double>& a = s.a;
    Table<double>& v = s.eq_load;
    const Table<int32_t>& diag = s.diag;
    const int neq = s.neq;
    for (int n = 1; n <= neq; ++n) {
        long k = n;
        double c = 0;
        for (long kk = diag(n) + 1; kk <= diag(n + 1) - 1; ++kk) {
            --k;
            c += a(kk) * v(k);
        }
        v(n) = v(n) - c;
    }
    for (int k = 1; k <= neq; ++k)
        v(k) = v(k) / a(diag(k));
    int n = neq;
    for (int rep = 0; rep < neq - 1; ++rep) {
        long k = n;
        for (long kk = diag(n) + 1; kk <= diag(n + 1) - 1; ++kk) {
            --k;
            v(k) = v(k) - a(kk) * v(n);
        }
        if (stop_requested()) return SkylineStatus::kStopped;
        --n;
    }
    return SkylineStatus::kOk;
}

} // namespace kvx::solver
