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

    // A real from a palette of awkward values, or any float.
    std::string Real() {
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
    std::string Int(int lo, int hi) { return std::to_string(p_.ConsumeIntegralInRange(lo, hi)); }
    // A restraint or hinge code: a digit string of 0s and 1s.
    std::string Digits(int n) {
        std::string t;
        for (int i = 0; i < n; ++i)
            t += p_.ConsumeBool() ? '1' : '0';
        const auto first = t.find('1');
        return first == std::string::npos ? "0" : t.substr(first);
    }
    // A node reference, now and then a negative one (a member angle's reference node).
    std::string Node(int nn) { return Int(1, nn); }
    std::string Name() {
        std::string n = p_.ConsumeBytesAsString(p_.ConsumeIntegralInRange(0, 25));
        for (char& c : n)
            if (c == '\r' || c == '\n') c = ' ';
        return n;
    }
    std::string Range(int n) { // a range pair (a, b)
        const int a = p_.ConsumeIntegralInRange(1, n);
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
        const int nn = p_.ConsumeIntegralInRange(1, 6);
        const int nmat = p_.ConsumeIntegralInRange(1, 2);
        const int nsec = p_.ConsumeIntegralInRange(1, 2);
        const int nmem = p_.ConsumeIntegralInRange(1, 8);
        const int nspring = p_.ConsumeIntegralInRange(0, 2);
        const int ninc = p_.ConsumeIntegralInRange(0, 2);
        line(Name());
        line(std::to_string(nn) + "," + std::to_string(nmat) + "," + std::to_string(nsec) + "," +
             std::to_string(nmem) + "," + std::to_string(nspring) + "," + std::to_string(ninc));
        for (int i = 1; i <= nn; ++i)
            line(std::to_string(i) + "," + Real() + "," + Real() + "," + Real() + "," + Digits(6) +
                 "," + (p_.ConsumeIntegralInRange(0, 7) == 0 ? Node(nn) : "0"));
        for (int i = 1; i <= nmat; ++i)
            line(std::to_string(i) + "," + Real() + "," + Real() + "," + Real());
        for (int i = 1; i <= nsec; ++i)
            line(std::to_string(i) + "," + Real() + "," + Real() + "," + Real() + "," + Real() +
                 "," + Real() + "," + Real());
        for (int i = 1; i <= nmem; ++i) {
            const std::string angle =
                p_.ConsumeIntegralInRange(0, 3) == 0 ? "-" + Node(nn) : Real();
            line(std::to_string(i) + "," + Node(nn) + "," + Node(nn) + "," + Int(1, nmat) + "," +
                 Int(1, nsec) + "," + angle + "," + Digits(4));
        }
        for (int i = 1; i <= nspring; ++i)
            line(Node(nn) + "," + Real() + "," + Real() + "," + Real() + "," + Real() + "," +
                 Real() + "," + Real());
        for (int i = 1; i <= ninc; ++i)
            line(Node(nn) + "," + Node(nn) + "," + Node(nn));
        const int nlc = p_.ConsumeIntegralInRange(1, 3);
        const int ncomb = p_.ConsumeIntegralInRange(0, 2);
        line(std::to_string(nlc) + "," + std::to_string(ncomb) + ",0");
        for (int c = 1; c <= nlc; ++c) {
            const int a = p_.ConsumeIntegralInRange(0, 3), b = p_.ConsumeIntegralInRange(0, 2),
                      m = p_.ConsumeIntegralInRange(0, 3), t = p_.ConsumeIntegralInRange(0, 2),
                      s = p_.ConsumeIntegralInRange(0, 2);
            line(Name());
            line(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(m) + "," +
                 std::to_string(t) + "," + std::to_string(s));
            for (int i = 0; i < a; ++i)
                line(Range(nn) + "," + Real() + "," + Real() + "," + Real() + "," + Real() + "," +
                     Real() + "," + Real());
            for (int i = 0; i < b; ++i)
                line(Node(nn) + "," + Real() + "," + Real() + "," + Real() + "," + Real() + "," +
                     Real() + "," + Real());
            for (int i = 0; i < m; ++i)
                line(Range(nmem) + "," + Int(0, 40) + "," + Real() + "," + Real());
            for (int i = 0; i < t; ++i)
                line(Range(nmem) + "," + Real());
            for (int i = 0; i < s; ++i)
                line(Range(nmem) + "," + Real() + "," + Real() + "," + Real() + "," + Real() + "," +
                     Real() + "," + Real());
        }
        for (int k = 1; k <= ncomb; ++k) {
            const int terms = p_.ConsumeIntegralInRange(0, nlc);
            line(Name());
            line(std::to_string(terms));
            for (int i = 0; i < terms; ++i)
                line(Int(1, nlc) + "," + Real());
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
