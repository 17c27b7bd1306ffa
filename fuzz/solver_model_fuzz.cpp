// The whole solver run on small well-formed models made from the fuzz bytes: every record
// in its place and every count within capacity, but odd contents (zero lengths, coincident
// nodes, hinges everywhere, huge and tiny numbers), so the stiffness, solution and listing
// phases are reached.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>

#include "fuzz/support/solver_run.h"

namespace {

class ModelMaker {
  public:
    explicit ModelMaker(FuzzedDataProvider& p) : p_(p) {}

    // Each item has a plain value, which it takes when the bytes say so or have run out, so
    // that short inputs make a sound cantilever and the fuzzer varies it item by item.
    // Otherwise a real from a palette of awkward values, or any float.
    std::string Real(const char* plain) {
        if (!p_.ConsumeBool()) return plain;
        static const float kPalette[] = {0,      1,       -1,       0.5f,   2,      1e-30f,
                                         1e30f,  3.4e38f, -3.4e38f, 1e-38f, 1e-45f, 123456.7f,
                                         -1e-6f, 1e6f,    90,       45.5f,  360,    1e15f};
        float v;
        if (p_.ConsumeBool())
            v = kPalette[p_.ConsumeIntegralInRange<size_t>(0, std::size(kPalette) - 1)];
        else
            v = p_.ConsumeFloatingPoint<float>();
        if (!(v == v) || v > 3.4e38f || v < -3.4e38f) v = 0; // the file holds numbers only
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        std::string t(buf, end);
        for (char& c : t)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    }
    std::string Real(int plain) { return Real(std::to_string(plain).c_str()); }
    int Count(int plain, int lo, int hi) {
        return p_.ConsumeBool() ? p_.ConsumeIntegralInRange(lo, hi) : plain;
    }
    std::string Int(int plain, int lo, int hi) { return std::to_string(Count(plain, lo, hi)); }
    // A restraint or hinge code: a digit string of 0s and 1s.
    std::string Digits(const char* plain, int n) {
        if (!p_.ConsumeBool()) return plain;
        std::string t;
        for (int i = 0; i < n; ++i)
            t += p_.ConsumeBool() ? '1' : '0';
        const auto first = t.find('1');
        return first == std::string::npos ? "0" : t.substr(first);
    }
    std::string Name() {
        std::string n = p_.ConsumeBytesAsString(p_.ConsumeIntegralInRange(0, 25));
        for (char& c : n)
            if (c == '\r' || c == '\n') c = ' ';
        return n;
    }
    std::string Range(int plain, int n) { // a range pair (a, b)
        const int a = Count(plain, 1, n);
        switch (p_.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return std::to_string(a) + ",0";
        case 1:
            return std::to_string(a) + "," + std::to_string(p_.ConsumeIntegralInRange(a, n));
        default:
            return std::to_string(a) + ",-" + std::to_string(p_.ConsumeIntegralInRange(1, n));
        }
    }

    std::string Make() {
        std::string f;
        auto line = [&f](const std::string& l) { f += l + "\r\n"; };
        auto join = [](std::initializer_list<std::string> items) {
            std::string l;
            for (const auto& i : items)
                l += (l.empty() ? "" : ",") + i;
            return l;
        };
        const int nn = Count(2, 1, 6);
        const int nmat = Count(1, 1, 2);
        const int nsec = Count(1, 1, 2);
        const int nmem = Count(nn > 1 ? nn - 1 : 1, 1, 8);
        const int nspring = Count(0, 0, 2);
        const int ninc = Count(0, 0, 2);
        line(Name());
        line(join({std::to_string(nn), std::to_string(nmat), std::to_string(nsec),
                   std::to_string(nmem), std::to_string(nspring), std::to_string(ninc)}));
        for (int i = 1; i <= nn; ++i)
            line(join({std::to_string(i), Real(4 * (i - 1)), Real("0"), Real("0"),
                       Digits(i == 1 ? "111111" : "0", 6), Int(0, 0, nn)}));
        for (int i = 1; i <= nmat; ++i)
            line(join({std::to_string(i), Real("2.05E+08"), Real("7.9E+07"), Real("1.2E-05")}));
        for (int i = 1; i <= nsec; ++i)
            line(join({std::to_string(i), Real(".01"), Real(".005"), Real(".005"), Real("2E-05"),
                       Real("1E-05"), Real("1E-05")}));
        for (int i = 1; i <= nmem; ++i) {
            const int ni = std::min(i, nn), nj = std::min(i + 1, nn);
            const std::string angle = p_.ConsumeBool() ? "-" + Int(1, 1, nn) : Real("0");
            line(join({std::to_string(i), Int(ni, 1, nn), Int(nj, 1, nn), Int(1, 1, nmat),
                       Int(1, 1, nsec), angle, Digits("0", 4)}));
        }
        for (int i = 1; i <= nspring; ++i)
            line(join({Int(nn, 1, nn), Real("1E+10"), Real("0"), Real("0"), Real("0"), Real("0"),
                       Real("0")}));
        for (int i = 1; i <= ninc; ++i)
            line(join({Int(nn, 1, nn), Int(1, 1, nn), Int(1, 1, nn)}));
        const int nlc = Count(1, 1, 3);
        const int ncomb = Count(0, 0, 2);
        line(join({std::to_string(nlc), std::to_string(ncomb), "0"}));
        for (int c = 1; c <= nlc; ++c) {
            const int a = Count(1, 0, 3), b = Count(0, 0, 2), m = Count(0, 0, 3),
                      t = Count(0, 0, 2), s = Count(0, 0, 2);
            line(Name());
            line(join({std::to_string(a), std::to_string(b), std::to_string(m), std::to_string(t),
                       std::to_string(s)}));
            for (int i = 0; i < a; ++i)
                line(join({Range(nn, nn), Real("0"), Real("-10"), Real("0"), Real("0"), Real("0"),
                           Real("0")}));
            for (int i = 0; i < b; ++i)
                line(join({Int(1, 1, nn), Real(".001"), Real("0"), Real("0"), Real("0"), Real("0"),
                           Real("0")}));
            for (int i = 0; i < m; ++i)
                line(join({Range(1, nmem), Int(1, 0, 40), Real("-3.5"), Real("0")}));
            for (int i = 0; i < t; ++i)
                line(join({Range(1, nmem), Real("30")}));
            for (int i = 0; i < s; ++i)
                line(join({Range(1, nmem), Real("100"), Real("100"), Real("0"), Real("0"),
                           Real("0"), Real("0")}));
        }
        for (int k = 1; k <= ncomb; ++k) {
            const int terms = Count(nlc, 0, nlc);
            line(Name());
            line(std::to_string(terms));
            for (int i = 0; i < terms; ++i)
                line(join({Int(i + 1, 1, nlc), Real("1.5")}));
        }
        return f;
    }

  private:
    FuzzedDataProvider& p_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider p(data, size);
    // Now and then a small free-memory figure, so the store sizing limits are met too.
    const long free_memory = p.ConsumeBool() ? p.ConsumeIntegralInRange<long>(1, 600000) : 0;
    const std::string cdt = ModelMaker(p).Make();
    kvx::fuzz::RunSolverOn(cdt, {}, free_memory);
    return 0;
}
