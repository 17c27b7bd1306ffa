#include "solver/skyline.h"

#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        if (f != 0 && f != 1) io.Fatal(s, kFatalNodeRecord);
    }
    for (int n = 1; n <= s.nn; ++n) {
        if (s.master(n) > s.nn) io.Fatal(s, kFatalNodeRecord);
        // A chain of masters longer than the node count runs in a circle.
        int cur = n, steps = 0;
        while (s.master(cur) > 0) {
            cur = s.master(cur);
            if (++steps > s.nn) io.Fatal(s, kFatalNodeRecord);
        }
    }
    CheckMemberGeometry(s, io);
    CheckEndConnectionCodes(s, io);
}

SkylineStatus NumberEquations(SolverState& s) {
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
    s.stiffness.equations = neq;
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
    s.stiffness.diagonal.Create(1, ndof + 1);
    s.stiffness.diagonal(1) = 1;
    if (ndof + 1 >= 2) s.stiffness.diagonal(2) = 2;
    for (int k = 2; k <= neq; ++k)
        s.stiffness.diagonal(k + 1) = static_cast<int32_t>(s.stiffness.diagonal(k) + h[k] + 1);
    s.stiffness.length = s.stiffness.diagonal(neq + 1) - s.stiffness.diagonal(1);
    return static_cast<double>(s.stiffness.length) > s.stiffness.capacity
               ? SkylineStatus::kStoreTooSmall
               : SkylineStatus::kOk;
}

void SkylineSetup(SolverState& s, SolverIo& io) {
    CheckStructure(s, io);
    io.Progress("BANDW " + io.TimeOfDay());
    if (NumberEquations(s) != SkylineStatus::kOk) io.Fatal(s, kFatalStoreTooSmall);
    io.Progress("-" + io.TimeOfDay() + "- band Width=" + BandWidthText(s.stiffness.length) + "\r");
}

namespace {

// The profile store and its diagonal addresses, checked once for equations 1..neq: the
// addresses rise, no column reaches above the first equation and the store holds every
// column. The kernels then index without a check; a store given const is only read.
template <class Store> class Profile {
  public:
    Profile(Store& a, const Table<int32_t>& diag, int neq)
        : a_(a.data()), a0_(a.lo()), d_(diag.data()), d0_(diag.lo()) {
        if (neq < 1) return;
        bool ok = diag.InRange(1) && diag.InRange(neq + 1);
        for (long k = 1; ok && k <= neq; ++k) {
            const long height = diag(k + 1) - diag(k) - 1;
            ok = diag(k) >= 1 && height >= 0 && height <= k - 1;
        }
        ok = ok && a.InRange(diag(1)) && a.InRange(diag(neq + 1) - 1);
        if (!ok) RaiseErrorStop(kErrSubscriptOutOfRange, "profile store");
    }
    auto& a(long i) const { return a_[i - a0_]; }
    auto* at(long i) const { return a_ + (i - a0_); } // may be one past the last term
    long diag(long k) const { return d_[k - d0_]; }

  private:
    decltype(std::declval<Store&>().data()) a_;
    long a0_;
    const int32_t* d_;
    long d0_;
};

// top[-i] = top[-i] - col[i] * vn for i = 0 .. height - 1: one column of the back
// substitution, the store running up while the vector runs down. Each term is formed as in
// the plain loop (a product, then a difference), two at a time where the processor can.
void SubtractColumn(double* top, const double* col, long height, double vn) {
    long i = 0;
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(vn);
    for (; i + 2 <= height; i += 2) {
        const __m128d c = _mm_loadu_pd(col + i);
        const __m128d down = _mm_shuffle_pd(c, c, 1); // col[i + 1], col[i]
        double* const at = top - i - 1;               // top[-i - 1], top[-i]
        _mm_storeu_pd(at, _mm_sub_pd(_mm_loadu_pd(at), _mm_mul_pd(down, scale)));
    }
#endif
    for (; i < height; ++i)
        top[-i] = top[-i] - col[i] * vn;
}

} // namespace

SkylineStatus SkylineDecompose(ProfileStiffness& k) {
    k.factorised = false;
    const Profile p(k.store, k.diagonal, k.equations);
    // A one-equation system gets the same pivot test as every other.
    for (int n = 1; n <= k.equations; ++n) {
        const long kn = p.diag(n), kl = kn + 1, ku = p.diag(n + 1) - 1, kh = ku - kl;
        if (kh > 0) {
            long k = n - kh, klt = ku;
            long ic = 0;
            for (long rep = 0; rep < kh; ++rep) {
                ++ic;
                --klt;
                const long ki = p.diag(k);
                const long nd = p.diag(k + 1) - ki - 1;
                if (nd > 0) {
                    const long kk = ic < nd ? ic : nd;
                    double c = 0;
                    for (long l = 1; l <= kk; ++l)
                        c += p.a(ki + l) * p.a(klt + l);
                    p.a(klt) = p.a(klt) - c;
                }
                ++k;
            }
        }
        if (kh >= 0) {
            long k = n;
            double b = 0;
            for (long kk = kl; kk <= ku; ++kk) {
                --k;
                const long ki = p.diag(k);
                const double c = p.a(kk) / p.a(ki);
                b += c * p.a(kk);
                p.a(kk) = c;
            }
            p.a(kn) = p.a(kn) - b;
        }
        if (!(p.a(kn) > 0)) return SkylineStatus::kNonPositivePivot;
    }
    k.factorised = true;
    return SkylineStatus::kOk;
}

StopRequest KeyBStops(SolverIo& io) {
    return [&io] { return IsStopKey(io.PollKey(), 'B'); };
}

SkylineStatus SkylineSolve(const ProfileStiffness& k, Table<double>& eq_load,
                           const StopRequest& stop_requested) {
    if (!k.factorised) RaiseErrorStop(kErrIllegalFunctionCall, "stiffness not factorised");
    const Profile p(k.store, k.diagonal, k.equations);
    const int neq = k.equations;
    if (neq >= 1 && !(eq_load.InRange(1) && eq_load.InRange(neq)))
        RaiseErrorStop(kErrSubscriptOutOfRange, "equation load vector");
    double* const v0 = eq_load.data();
    const long lo = eq_load.lo();
    const auto v = [v0, lo](long k) -> double& { return v0[k - lo]; };
    for (int n = 1; n <= neq; ++n) {
        long k = n;
        double c = 0;
        for (long kk = p.diag(n) + 1; kk <= p.diag(n + 1) - 1; ++kk) {
            --k;
            c += p.a(kk) * v(k);
        }
        v(n) = v(n) - c;
    }
    for (int k = 1; k <= neq; ++k)
        v(k) = v(k) / p.a(p.diag(k));
    int n = neq;
    for (int rep = 0; rep < neq - 1; ++rep) {
        // v(n) is final here (the loop writes below it): held, not read again each term.
        const long first = p.diag(n) + 1;
        SubtractColumn(&v(n - 1), p.at(first), p.diag(n + 1) - first, v(n));
        if (stop_requested()) return SkylineStatus::kStopped;
        --n;
    }
    return SkylineStatus::kOk;
}

} // namespace kvx::solver
