#include "solver/load_case.h"

#include <cstdlib>
#include <string>

#include "model/model_file.h"
#include "solver/input.h"
#include "solver/listing.h"

#include "solver/fixed_end_forces.h"
#include "solver/load_vector.h"

namespace kvx::solver {

namespace {

// A fatal error met in reading a case: kept in the case read.
struct CaseFatal {
    int code;
};

// One case being read: the run's model, the data file and what the case gives so far, with
// the run's page rules applied to the case's own lines and counter.
struct Reading {
    const SolverState& run;
    kvx::ValueStream& in;
    ReadCase& out;
    ListingPage page{out.lines, out.lines_left};

    void Line(std::string_view text = {}) { out.lines.AddLine(text); }
    void Lines(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines)
            Line(l);
    }
    // The lead numbers, then 4-byte reals each printed as its Real4 double.
    void Row(const Picture& picture, const double* lead, std::size_t lead_count, const float* reals,
             std::size_t real_count) {
        out.lines.AddRow(picture, lead, lead_count, reals, real_count);
    }
};

// The steps of one load group, as those of the structure groups: each record is read,
// checked, listed, its items checked, and kept, before the next is read, so that a case
// that ends in a fatal error lists every row up to the faulty one.
template <class Record> struct LoadSteps {
    int fatal_code;
    void (*heading)(Reading&);
    bool (*fits)(const SolverState&, const Record&); // before the row is listed
    void (*list)(Reading&, const Record&);
    bool (*items_fit)(const SolverState&, const Record&); // every item the row names
    std::vector<Record> ReadCase::*rows;
};

template <class Record> void ReadLoadGroup(Reading& r, int count, const LoadSteps<Record>& steps) {
    if (count < 1) return;
    steps.heading(r);
    std::vector<Record>& rows = r.out.*steps.rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        Record rec;
        ReadRecord(r.in, rec);
        if (steps.fits && !steps.fits(r.run, rec)) throw CaseFatal{steps.fatal_code};
        steps.list(r, rec);
        if (steps.items_fit && !steps.items_fit(r.run, rec)) throw CaseFatal{steps.fatal_code};
        rows.push_back(rec);
    }
}

bool MembersFit(const SolverState& run, int m1, int m2) {
    for (int m : RangePairItems(m1, m2))
        if (m < 1 || m > run.nmem) return false;
    return true;
}

// --- Node loads ---

void NodeLoadHeading(Reading& r) {
    r.page.Heading(FormString(r.run, form::kNodeLoadTitle),
                   FormString(r.run, form::kNodeLoadHeading));
}

void NodeLoadBlock(Reading& r) {
    r.page.NewPageUnder(10);
    NodeLoadHeading(r);
}

int UserOfPair(const SolverState& run, int b) {
    return b > 0 ? run.user_number(b) : (b < 0 ? -run.user_number(-b) : 0);
}

bool NodeLoadFits(const SolverState& run, const NodeLoadRecord& rec) {
    return rec.a >= 1 && rec.a <= run.nn && (rec.b == 0 || std::abs(rec.b) <= run.nn);
}

void ListNodeLoad(Reading& r, const NodeLoadRecord& rec) {
    const int ua = r.run.user_number(rec.a), ub = UserOfPair(r.run, rec.b);
    if (r.page.NewPageUnder(5)) NodeLoadHeading(r);
    const double lead[2] = {double(ua), double(ub > 0 ? ub : -ub)};
    const FormId row =
        ub > 0 ? form::kNodeLoadRangeRow : (ub == 0 ? form::kNodeLoadRow : form::kNodeLoadPairRow);
    r.Row(FormPicture(r.run, row), lead, ub != 0 ? 2 : 1, rec.p, 6);
    r.out.lines_left -= 1;
}

// The internal node of user node u, 0 when there is none.
int InternalNode(const SolverState& run, int u) {
    return (u >= 1 && u <= run.nn) ? run.internal_number(u) : 0;
}

bool NodeLoadNodesFit(const SolverState& run, const NodeLoadRecord& rec) {
    for (int u : RangePairItems(run.user_number(rec.a), UserOfPair(run, rec.b))) {
        const int n = InternalNode(run, u);
        if (n < 1 || n > run.nn) return false;
    }
    return true;
}

// --- Prescribed displacements ---

void PrescribedHeading(Reading& r) {
    r.page.Heading(FormString(r.run, form::kPrescribedTitle),
                   FormString(r.run, form::kPrescribedHeading));
}

void PrescribedBlock(Reading& r) {
    r.page.NewPageUnder(10);
    PrescribedHeading(r);
}

bool PrescribedFits(const SolverState& run, const PrescribedDisplacementRecord& rec) {
    return rec.node >= 1 && rec.node <= run.nn;
}

void ListPrescribed(Reading& r, const PrescribedDisplacementRecord& rec) {
    if (r.page.NewPageUnder(5)) PrescribedHeading(r);
    const double lead = r.run.user_number(rec.node);
    r.Row(FormPicture(r.run, form::kPrescribedRow), &lead, 1, rec.d, 6);
    r.out.lines_left -= 1;
}

// --- Member loads ---

void MemberLoadBlock(Reading& r) {
    r.page.NewPageUnder(14);
    const SolverState& run = r.run;
    const auto& key = form::kMemberLoadTypeKey;
    r.Lines({"", FormString(run, form::kMemberLoadTitle), "", FormString(run, key[0]),
             FormString(run, key[1]), FormString(run, key[2]), "",
             FormString(run, form::kMemberLoadHeading), ""});
    r.out.lines_left -= 9;
}

void MemberLoadHeading(Reading& r) {
    r.page.Heading(FormString(r.run, form::kMemberLoadTitle),
                   FormString(r.run, form::kMemberLoadHeading));
}

void ListMemberLoad(Reading& r, const MemberLoadRecord& rec) {
    if (r.page.NewPageUnder(5)) MemberLoadHeading(r);
    const float reals[2] = {rec.wp, rec.al};
    if (rec.m2 == 0) {
        const double lead[2] = {double(rec.m1), double(rec.type)};
        r.Row(FormPicture(r.run, form::kMemberLoadRow), lead, 2, reals, 2);
    } else {
        const double lead[3] = {double(rec.m1), double(rec.m2 > 0 ? rec.m2 : -rec.m2),
                                double(rec.type)};
        const FormId row = rec.m2 > 0 ? form::kMemberLoadRangeRow : form::kMemberLoadPairRow;
        r.Row(FormPicture(r.run, row), lead, 3, reals, 2);
    }
    r.out.lines_left -= 1;
}

bool MemberLoadMembersFit(const SolverState& run, const MemberLoadRecord& rec) {
    return MembersFit(run, rec.m1, rec.m2);
}

// --- Temperature loads ---

void TemperatureHeading(Reading& r) {
    r.page.Heading("    温度荷重デ－タ", "       MEMBER NO.    TEMP.");
}

void TemperatureBlock(Reading& r) {
    r.page.NewPageUnder(11);
    TemperatureHeading(r);
}

void ListTemperature(Reading& r, const TemperatureLoadRecord& rec) {
    if (r.page.NewPageUnder(5)) TemperatureHeading(r);
    static const Picture range("    ####  - ####  ######.###"),
        single("       ####      ######.###"), pair("    ####  , ####  ######.###");
    const double lead[2] = {double(rec.m1), double(rec.m2 > 0 ? rec.m2 : -rec.m2)};
    r.Row(rec.m2 > 0 ? range : (rec.m2 == 0 ? single : pair), lead, rec.m2 != 0 ? 2 : 1,
          &rec.change, 1);
    r.out.lines_left -= 1;
}

bool TemperatureMembersFit(const SolverState& run, const TemperatureLoadRecord& rec) {
    return MembersFit(run, rec.m1, rec.m2);
}

// --- Prestress loads ---

void PrestressHeading(Reading& r) {
    r.page.Heading(
        "    プレストレス荷重",
        "      MEMBER NO.    Ｐｉ        Ｐｊ      Ｍｉｙ      Ｍｉｚ      Ｍｊｙ      Ｍｊｚ");
}

// Takes 9 lines off for its 5, as the listing always has.
void PrestressBlock(Reading& r) {
    r.page.NewPageUnder(5);
    PrestressHeading(r);
    r.out.lines_left -= 4;
}

void ListPrestress(Reading& r, const PrestressLoadRecord& rec) {
    if (r.page.NewPageUnder(5)) PrestressHeading(r);
    const char* six = "######.###  ######.###  ######.###  ######.###  ######.###  ######.###";
    std::vector<PictureItem> items{double(rec.m1)};
    if (rec.m2 != 0) items.emplace_back(double(rec.m2 > 0 ? rec.m2 : -rec.m2));
    for (float f : rec.p)
        items.emplace_back(Real4(f));
    const std::string pic = rec.m2 > 0    ? std::string("    ####  - #### ") + six
                            : rec.m2 == 0 ? std::string("        ####     ") + six
                                          : std::string("    ####  , #### ") + six;
    r.Line(FormatPicture(pic, items));
    r.out.lines_left -= 1;
}

bool PrestressMembersFit(const SolverState& run, const PrestressLoadRecord& rec) {
    return MembersFit(run, rec.m1, rec.m2);
}

// The five groups in their order.
void ReadGroups(Reading& r) {
    const std::array<int, 5>& n = r.out.counts;
    ReadLoadGroup<NodeLoadRecord>(r, n[0],
                                  {kFatalNodeLoad, NodeLoadBlock, NodeLoadFits, ListNodeLoad,
                                   NodeLoadNodesFit, &ReadCase::node_loads});
    ReadLoadGroup<PrescribedDisplacementRecord>(r, n[1],
                                                {kFatalPrescribedDisplacement, PrescribedBlock,
                                                 PrescribedFits, ListPrescribed, nullptr,
                                                 &ReadCase::prescribed_displacements});
    ReadLoadGroup<MemberLoadRecord>(r, n[2],
                                    {kFatalMemberLoad, MemberLoadBlock, nullptr, ListMemberLoad,
                                     MemberLoadMembersFit, &ReadCase::member_loads});
    ReadLoadGroup<TemperatureLoadRecord>(r, n[3],
                                         {kFatalTemperatureLoad, TemperatureBlock, nullptr,
                                          ListTemperature, TemperatureMembersFit,
                                          &ReadCase::temperature_loads});
    ReadLoadGroup<PrestressLoadRecord>(r, n[4],
                                       {kFatalPrestressLoad, PrestressBlock, nullptr, ListPrestress,
                                        PrestressMembersFit, &ReadCase::prestress_loads});
}

// The case's name line, count line and its header block.
void ReadHeader(Reading& r, int c) {
    r.out.name = r.in.ReadLine();
    for (int& n : r.out.counts)
        n = r.in.ReadInt();
    r.page.NewPage();
    r.Line();
    r.Line(FormLabel(r.run, form::kLoadCaseNumberLabel, double(c), form::kCountPicture));
    r.Line();
    r.Line(FormLabel(r.run, form::kLoadCaseNameLabel, r.out.name, form::kNamePicture));
    for (int k = 0; k < 5; ++k)
        r.Line(FormLabel(r.run, form::kLoadCountLabels[k], double(r.out.counts[k]),
                         form::kCountPicture));
    r.out.lines_left -= 9;
}

// Runs the reading steps, keeping the stop they meet in the case.
template <class Steps> void Keeping(ReadCase& out, Steps steps) {
    try {
        steps();
    } catch (const CaseFatal& f) {
        out.fatal_code = f.code;
    } catch (...) {
        out.error = std::current_exception();
    }
}

} // namespace

// With a = 3: b = 7 gives step 1 and count 5 (3 to 7), b = -7 gives step 4 and count 2 (3 and 7),
// b = 0 gives 3 alone. A range whose end is below its start, such as (7, 3), has count 0, so its
// row is listed but loads nothing.
PairItems RangePairItems(int a, int b) {
    if (b == 0 || b == -a) return {a, 1, 1};
    if (b < 0) return {a, -b - long(a), 2};
    return {a, 1, b >= a ? long(b) - a + 1 : 0};
}

ReadCase ReadLoadCase(const SolverState& run, kvx::ValueStream& in, int c, int lines_left) {
    ReadCase out;
    out.number = c;
    out.lines_left = lines_left;
    Reading r{run, in, out};
    Keeping(out, [&] {
        ReadHeader(r, c);
        ReadGroups(r);
        EnterLoads(run, out.tables, out);
        AssembleLoadVector(run, out.tables);
    });
    return out;
}

CaseTables TakeLoadCase(SolverState& s, SolverIo& io, ReadCase&& read) {
    s.rst.Append(read.lines);
    s.lines_left = read.lines_left;
    if (read.number >= 1) s.case_names(read.number) = read.name;
    s.load_counts = read.counts;
    s.case_read = read.number;
    if (read.fatal_code != 0) io.Fatal(s, read.fatal_code);
    if (read.error) std::rethrow_exception(read.error);
    return std::move(read.tables);
}

void NewCaseTables(const SolverState& s, CaseTables& t) {
    t.dof_force.Create(1, 6 * s.nn + 1);
    t.eq_load.Create(1, 6 * s.nn + 1);
    t.end_force.Create(1, s.nmem, 1, 12);
    t.prescribed.Create(1, s.nn, 0, 6);
    t.member_load_flag.Create(1, s.nmem);
    t.prestress_flag.Create(1, s.nmem);
}

void EnterLoads(const SolverState& s, CaseTables& t, const ReadCase& read) {
    NewCaseTables(s, t);
    for (const NodeLoadRecord& rec : read.node_loads)
        for (int u : RangePairItems(s.user_number(rec.a), UserOfPair(s, rec.b)))
            AddNodeLoad(s, t, InternalNode(s, u),
                        {rec.p[0], rec.p[1], rec.p[2], rec.p[3], rec.p[4], rec.p[5]});
    // The load terms of these values (minus K u of the members at the node) are added when
    // the load vector is assembled.
    for (const PrescribedDisplacementRecord& rec : read.prescribed_displacements)
        for (int j = 1; j <= 6; ++j)
            t.prescribed(rec.node, j) = rec.d[j - 1];
    for (const MemberLoadRecord& rec : read.member_loads)
        for (int m : RangePairItems(rec.m1, rec.m2))
            MemberLoadForces(s, t, m, rec.type, rec.wp, rec.al);
    for (const TemperatureLoadRecord& rec : read.temperature_loads)
        for (int m : RangePairItems(rec.m1, rec.m2))
            TemperatureForces(s, t, m, rec.change);
    for (const PrestressLoadRecord& rec : read.prestress_loads)
        for (int m : RangePairItems(rec.m1, rec.m2))
            PrestressForces(s, t, m, rec.p[0], rec.p[1], rec.p[2], rec.p[3], rec.p[4], rec.p[5]);
}

} // namespace kvx::solver
