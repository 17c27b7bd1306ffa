#include "solver/load_case.h"

#include <cstdlib>
#include <string>

#include "solver/input.h"
#include "solver/listing.h"

#include "solver/fixed_end_forces.h"
#include "solver/load_vector.h"
#include "solver/member_axes.h"

namespace kvx::solver {

namespace {

void Row(SolverState& s, const std::string& picture, const std::vector<PictureItem>& items) {
    s.rst.Line(FormatPicture(picture, items));
    s.lines_left -= 1;
}

std::string Label(const SolverState& s, int l, int k, PictureItem item, int pl, int pk) {
    return FormString(s, l, k) + FormatPicture(FormString(s, pl, pk), {std::move(item)});
}

} // namespace

PairItems RangePairItems(int a, int b) {
    if (b == 0 || b == -a) return {a, 1, 1};
    if (b < 0) return {a, -b - long(a), 2};
    return {a, 1, b >= a ? long(b) - a + 1 : 0};
}

void ReadLoadCase(SolverState& s, SolverIo& io, int c) {
    kvx::ValueStream& in = DataFile(s);
    s.case_read = c;
    s.case_names(c) = in.ReadLine();
    for (int& n : s.load_counts)
        n = in.ReadInt();
    NewPage(s);
    s.rst.Line();
    s.rst.Line(Label(s, 7, 2, double(c), 1, 1));
    s.rst.Line();
    s.rst.Line(Label(s, 7, 3, s.case_names(c), 1, 2));
    for (int k = 0; k < 5; ++k)
        s.rst.Line(Label(s, 7, 4 + k, double(s.load_counts[k]), 1, 1));
    s.lines_left -= 9;
    s.prescribed.Clear();
    NodalLoads(s, io);
    PrescribedDisplacements(s, io);
    MemberLoads(s, io);
    TemperatureLoads(s, io);
    PrestressLoads(s, io);
    AssembleLoadVector(s);
}

void NodalLoads(SolverState& s, SolverIo& io) {
    const int count = s.load_counts[0];
    if (count < 1) return;
    kvx::ValueStream& in = DataFile(s);
    const std::initializer_list<std::string> heading = {"", FormString(s, 8, 1), "",
                                                        FormString(s, 8, 2), ""};
    if (s.lines_left < 10) NewPage(s);
    for (const std::string& h : heading)
        s.rst.Line(h);
    s.lines_left -= 5;
    for (int r = 1; r <= count; ++r) {
        const int a = in.ReadInt(), b = in.ReadInt();
        double p[6];
        for (double& v : p)
            v = in.ReadReal();
        if (a < 1 || a > s.nn || (b != 0 && std::abs(b) > s.nn)) io.Fatal(s, kFatalNodeLoad);
        const int ua = s.user_number(a);
        const int ub = b > 0 ? s.user_number(b) : (b < 0 ? -s.user_number(-b) : 0);
        TableRowCheck(s, 5, heading, 5);
        const double lead[2] = {double(ua), double(ub > 0 ? ub : -ub)};
        float reals[6];
        for (int j = 0; j < 6; ++j)
            reals[j] = static_cast<float>(p[j]);
        NumberLine(s, FormPicture(s, 8, ub > 0 ? 3 : (ub == 0 ? 4 : 5)), lead, ub != 0 ? 2 : 1,
                   reals, 6);
        s.lines_left -= 1;
        for (int u : RangePairItems(ua, ub)) {
            const int n = (u >= 1 && u <= s.nn) ? s.internal_number(u) : 0;
            if (n < 1 || n > s.nn) io.Fatal(s, kFatalNodeLoad);
            NodeVector q = {p[0], p[1], p[2], p[3], p[4], p[5]};
            AxisMatrix a;
            if (InclinedNodeAxesOf(s, n, a)) q = GlobalToNodeAxes(a, q);
            for (int j = 1; j <= 6; ++j)
                s.dof_force(6 * (n - 1) + j) += q[j - 1];
        }
    }
}

void PrescribedDisplacements(SolverState& s, SolverIo& io) {
    const int count = s.load_counts[1];
    if (count < 1) return;
    kvx::ValueStream& in = DataFile(s);
    const std::initializer_list<std::string> heading = {"", FormString(s, 8, 6), "",
                                                        FormString(s, 8, 7), ""};
    if (s.lines_left < 10) NewPage(s);
    for (const std::string& h : heading)
        s.rst.Line(h);
    s.lines_left -= 5;
    for (int r = 1; r <= count; ++r) {
        const int n = in.ReadInt();
        float v[6];
        for (float& f : v)
            f = in.ReadReal();
        if (n < 1 || n > s.nn) io.Fatal(s, kFatalPrescribedDisplacement);
        TableRowCheck(s, 5, heading, 5);
        const double lead = s.user_number(n);
        NumberLine(s, FormPicture(s, 8, 8), &lead, 1, v, 6);
        s.lines_left -= 1;
        // The load terms of these values (minus K u of the members at the node) are added
        // when the load vector is assembled.
        for (int j = 1; j <= 6; ++j)
            s.prescribed(n, j) = v[j - 1];
    }
}

void MemberLoads(SolverState& s, SolverIo& io) {
    const int count = s.load_counts[2];
    if (count < 1) return;
    kvx::ValueStream& in = DataFile(s);
    if (s.lines_left < 14) NewPage(s);
    for (const std::string& h : {std::string(), FormString(s, 9, 1), std::string(),
                                 FormString(s, 9, 2), FormString(s, 9, 3), FormString(s, 9, 4),
                                 std::string(), FormString(s, 9, 5), std::string()})
        s.rst.Line(h);
    s.lines_left -= 9;
    const std::initializer_list<std::string> heading = {"", FormString(s, 9, 1), "",
                                                        FormString(s, 9, 5), ""};
    for (int r = 1; r <= count; ++r) {
        const int m1 = in.ReadInt(), m2 = in.ReadInt(), type = in.ReadInt();
        const float wp = in.ReadReal(), al = in.ReadReal();
        TableRowCheck(s, 5, heading, 5);
        const float reals[2] = {wp, al};
        if (m2 == 0) {
            const double lead[2] = {double(m1), double(type)};
            NumberLine(s, FormPicture(s, 9, 7), lead, 2, reals, 2);
        } else {
            const double lead[3] = {double(m1), double(m2 > 0 ? m2 : -m2), double(type)};
            NumberLine(s, FormPicture(s, 9, m2 > 0 ? 6 : 8), lead, 3, reals, 2);
        }
        s.lines_left -= 1;
        for (int m : RangePairItems(m1, m2)) {
            if (m < 1 || m > s.nmem) io.Fatal(s, kFatalMemberLoad);
            MemberLoadForces(s, m, type, wp, al);
        }
    }
}

void TemperatureLoads(SolverState& s, SolverIo& io) {
    const int count = s.load_counts[3];
    if (count < 1) return;
    kvx::ValueStream& in = DataFile(s);
    const std::initializer_list<std::string> heading = {"", "    温度荷重デ－タ", "",
                                                        "       MEMBER NO.    TEMP.", ""};
    if (s.lines_left < 11) NewPage(s);
    for (const std::string& h : heading)
        s.rst.Line(h);
    s.lines_left -= 5;
    for (int r = 1; r <= count; ++r) {
        const int m1 = in.ReadInt(), m2 = in.ReadInt();
        const float t = in.ReadReal();
        TableRowCheck(s, 5, heading, 5);
        static const Picture range("    ####  - ####  ######.###"),
            single("       ####      ######.###"), pair("    ####  , ####  ######.###");
        const double lead[2] = {double(m1), double(m2 > 0 ? m2 : -m2)};
        NumberLine(s, m2 > 0 ? range : (m2 == 0 ? single : pair), lead, m2 != 0 ? 2 : 1, &t, 1);
        s.lines_left -= 1;
        for (int m : RangePairItems(m1, m2)) {
            if (m < 1 || m > s.nmem) io.Fatal(s, kFatalTemperatureLoad);
            TemperatureForces(s, m, t);
        }
    }
}

void PrestressLoads(SolverState& s, SolverIo& io) {
    const int count = s.load_counts[4];
    if (count < 1) return;
    kvx::ValueStream& in = DataFile(s);
    const std::initializer_list<std::string> heading = {
        "", "    プレストレス荷重", "",
        "      MEMBER NO.    Ｐｉ        Ｐｊ      Ｍｉｙ      Ｍｉｚ      Ｍｊｙ      Ｍｊｚ", ""};
    if (s.lines_left < 5) NewPage(s);
    for (const std::string& h : heading)
        s.rst.Line(h);
    s.lines_left -= 9;
    const char* six = "######.###  ######.###  ######.###  ######.###  ######.###  ######.###";
    for (int r = 1; r <= count; ++r) {
        const int m1 = in.ReadInt(), m2 = in.ReadInt();
        float v[6];
        for (float& f : v)
            f = in.ReadReal();
        TableRowCheck(s, 5, heading, 5);
        std::vector<PictureItem> items{double(m1)};
        if (m2 != 0) items.emplace_back(double(m2 > 0 ? m2 : -m2));
        for (float f : v)
            items.emplace_back(Real4(f));
        const std::string pic = m2 > 0    ? std::string("    ####  - #### ") + six
                                : m2 == 0 ? std::string("        ####     ") + six
                                          : std::string("    ####  , #### ") + six;
        Row(s, pic, items);
        for (int m : RangePairItems(m1, m2)) {
            if (m < 1 || m > s.nmem) io.Fatal(s, kFatalPrestressLoad);
            PrestressForces(s, m, v[0], v[1], v[2], v[3], v[4], v[5]);
        }
    }
}

} // namespace kvx::solver
