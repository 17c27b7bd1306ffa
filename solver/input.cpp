#include "solver/input.h"

#include <cmath>

#include "model/model_file.h"
#include "model/node_map.h"
#include "platform/dos_find.h"
#include "solver/file_helpers.h"
#include "solver/listing.h"

namespace kvx::solver {

namespace {

// A structure table's row check: a new page with the table's heading when fewer than 5
// lines are left.
template <class... Columns>
void StructureRowCheck(SolverState& s, FormId title, Columns... columns) {
    ListingPage page = Page(s);
    if (page.NewPageUnder(5)) page.Heading(FormString(s, title), FormString(s, columns)...);
}

void Row(SolverState& s, const std::string& picture, const std::vector<PictureItem>& items) {
    s.rst.Line(FormatPicture(picture, items));
    s.lines_left -= 1;
}

double User(const SolverState& s, int internal) {
    return s.user_number(internal);
}

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}

// The steps of one structure group. Each record is read, checked, stored and listed before
// the next is read, so a listing that ends in a fatal error holds every row before the
// faulty record.
template <class Record> struct GroupSteps {
    int fatal_code;
    bool (*fits)(const SolverState&, const Record&);
    void (*store)(SolverState&, int k, const Record&);
    void (*list)(SolverState&, int k, const Record&);
};

template <class Record>
void ReadGroup(SolverState& s, SolverIo& io, int count, const GroupSteps<Record>& steps) {
    kvx::ValueStream& in = DataFile(s);
    // Zero lines left makes the first row open a new page, so a group starts under its own
    // heading.
    s.lines_left = 0;
    for (int k = 1; k <= count; ++k) {
        Record rec;
        ReadRecord(in, rec);
        // Fatal does not return, so the store step can use the record's numbers as subscripts
        // without checking them again.
        if (!steps.fits(s, rec)) io.Fatal(s, steps.fatal_code);
        steps.store(s, k, rec);
        steps.list(s, k, rec);
    }
}

// Nodes. A negative master node would name no node: rejected like one above the count.
bool NodeFits(const SolverState& s, const NodeRecord& r) {
    return InRange(r.number, 1, s.nn) && InRange(r.master, 0, s.nn);
}

// The record's own number picks the row, so records may come in any order and a repeated number
// overwrites the earlier one. The restraint code packs one digit per DOF into two halves of three:
// 101011 gives upper 101 and lower 11, hence the digits 1 0 1 0 1 1.
void StoreNode(SolverState& s, int, const NodeRecord& r) {
    const int n = r.number;
    s.x(n) = r.x, s.y(n) = r.y, s.z(n) = r.z;
    s.master(n) = static_cast<int16_t>(r.master);
    // The halves are 16-bit integers: a code whose halves do not fit is the overflow stop.
    const float code = r.restraint;
    // Rounding to the nearest thousand yields the upper half as long as the lower one is under
    // 500.
    const double upper_real = std::floor(double(code) / 1000.0 + 0.5);
    const double lower_real = std::nearbyint(double(code) - 1000.0 * upper_real);
    // Tested as reals before the casts, since converting a double outside the int range is
    // undefined. NaN fails the comparison and is stopped too.
    auto fits = [](double v) { return v >= -32768.0 && v <= 32767.0; };
    if (!fits(upper_real) || !fits(lower_real))
        RaiseErrorStop(kErrOverflow, "restraint code of node " + std::to_string(n));
    const int upper = static_cast<int>(upper_real);
    const int lower = static_cast<int>(lower_real);
    int d[7];
    d[1] = upper / 100, d[2] = (upper - 100 * d[1]) / 10, d[3] = upper - 100 * d[1] - 10 * d[2];
    d[4] = lower / 100, d[5] = (lower - 100 * d[4]) / 10, d[6] = lower - 100 * d[4] - 10 * d[5];
    s.restraint_upper(n) = static_cast<int16_t>(upper);
    s.restraint_lower(n) = static_cast<int16_t>(lower);
    for (int j = 1; j <= 6; ++j)
        s.restraint(6 * n - 6 + j) = static_cast<int16_t>(d[j]);
}

void ListNode(SolverState& s, int, const NodeRecord& r) {
    const int n = r.number;
    StructureRowCheck(s, form::kNodeTitle, form::kNodeHeading, form::kNodeUnits);
    std::vector<PictureItem> items{User(s, n), Real4(r.x), Real4(r.y), Real4(r.z)};
    for (int j = 1; j <= 6; ++j)
        items.emplace_back(double(s.restraint(6 * n - 6 + j)));
    items.emplace_back(User(s, r.master));
    Row(s, FormString(s, form::kNodeRow), items);
}

bool MaterialFits(const SolverState& s, const MaterialRecord& r) {
    return InRange(r.number, 1, s.nmat);
}

void StoreMaterial(SolverState& s, int, const MaterialRecord& r) {
    s.e(r.number) = r.e, s.g(r.number) = r.g, s.alpha(r.number) = r.alpha;
}

void ListMaterial(SolverState& s, int, const MaterialRecord& r) {
    StructureRowCheck(s, form::kMaterialTitle, form::kMaterialHeading);
    Row(s, FormString(s, form::kMaterialRow),
        {double(r.number), Real4(r.e), Real4(r.g), Real4(r.alpha)});
}

bool SectionFits(const SolverState& s, const SectionRecord& r) {
    return InRange(r.number, 1, s.nsec);
}

void StoreSection(SolverState& s, int, const SectionRecord& r) {
    const int n = r.number;
    s.area(n) = r.a, s.asy(n) = r.asy, s.asz(n) = r.asz;
    s.ix(n) = r.ix, s.iy(n) = r.iy, s.iz(n) = r.iz;
}

void ListSection(SolverState& s, int, const SectionRecord& r) {
    StructureRowCheck(s, form::kSectionTitle, form::kSectionHeading);
    Row(s, FormString(s, form::kSectionRow),
        {double(r.number), Real4(r.a), Real4(r.asy), Real4(r.asz), Real4(r.ix), Real4(r.iy),
         Real4(r.iz)});
}

bool MemberFits(const SolverState& s, const AnalysisMemberRecord& r) {
    return InRange(r.number, 1, s.nmem) && InRange(r.start, 1, s.nn) && InRange(r.end, 1, s.nn) &&
           InRange(r.material, 1, s.nmat) && InRange(r.section, 1, s.nsec);
}

// Needs both end nodes and the material and section rows already stored, as the length and the
// shear factors are worked out from them here.
void StoreMember(SolverState& s, int, const AnalysisMemberRecord& r) {
    const int m = r.number, ni = r.start, nj = r.end, mat = r.material, sec = r.section;
    s.start_node(m) = static_cast<int16_t>(ni);
    s.end_node(m) = static_cast<int16_t>(nj);
    s.material(m) = static_cast<int16_t>(mat);
    s.section(m) = static_cast<int16_t>(sec);
    s.angle(m) = r.angle;
    s.end_code(m) = static_cast<int16_t>(r.end_code);
    const double dx = double(s.x(nj)) - double(s.x(ni));
    const double dy = double(s.y(nj)) - double(s.y(ni));
    const double dz = double(s.z(nj)) - double(s.z(ni));
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    s.length(m) = len;
    const double e = s.e(mat), g = s.g(mat);
    const double asy = s.asy(sec), asz = s.asz(sec);
    // Shear deformation factor 12 E I / (G As L^2), pairing the y shear area with Iz and the z
    // area with Iy. E = 200, G = 80, Iz = 2, asy = 3 and length 5 give 4800 / 6000 = 0.8. A shear
    // area of zero means no shear deformation and must not reach the division.
    s.phi_z(m) = asy > 0 ? 12.0 * e * double(s.iz(sec)) / (g * asy * len * len) : 0.0;
    s.phi_y(m) = asz > 0 ? 12.0 * e * double(s.iy(sec)) / (g * asz * len * len) : 0.0;
}

void ListMember(SolverState& s, int, const AnalysisMemberRecord& r) {
    const int m = r.number, code = r.end_code;
    const int pair_i = static_cast<int>(std::floor(code / 100.0));
    const int pair_j = code - 100 * pair_i;
    StructureRowCheck(s, form::kMemberTitle, form::kMemberHeading, form::kMemberUnits);
    Row(s, FormString(s, form::kMemberRow),
        {double(m), User(s, r.start), User(s, r.end), double(r.material), double(r.section),
         s.angle(m), s.length(m), double(pair_i), double(pair_j)});
}

bool ElasticSupportFits(const SolverState& s, const ElasticSupportRecord& r) {
    return InRange(r.node, 1, s.nn);
}

// Rows follow file order, not node number, so a node given twice keeps both rows. The record's
// stiffnesses count from 0, the table's columns from 1.
void StoreElasticSupport(SolverState& s, int k, const ElasticSupportRecord& r) {
    for (int j = 1; j <= 6; ++j)
        s.spring_k(k, j) = r.k[j - 1];
    s.spring_node(k) = static_cast<int16_t>(r.node);
}

void ListElasticSupport(SolverState& s, int k, const ElasticSupportRecord& r) {
    StructureRowCheck(s, form::kElasticSupportTitle, form::kElasticSupportHeading);
    std::vector<PictureItem> items{User(s, r.node)};
    for (int j = 1; j <= 6; ++j)
        items.emplace_back(Real4(s.spring_k(k, j)));
    Row(s, FormString(s, form::kElasticSupportRow), items);
}

bool InclinedNodeFits(const SolverState& s, const InclinedNodeRecord& r) {
    return InRange(r.node, 1, s.nn) && InRange(r.x_node, 1, s.nn) && InRange(r.y_node, 1, s.nn);
}

void StoreInclinedNode(SolverState& s, int k, const InclinedNodeRecord& r) {
    s.inclined(k, 1) = static_cast<int16_t>(r.node);
    s.inclined(k, 2) = static_cast<int16_t>(r.x_node);
    s.inclined(k, 3) = static_cast<int16_t>(r.y_node);
}

void ListInclinedNode(SolverState& s, int, const InclinedNodeRecord& r) {
    StructureRowCheck(s, form::kInclinedNodeTitle, form::kInclinedNodeHeading);
    Row(s, FormString(s, form::kInclinedNodeRow),
        {User(s, r.node), User(s, r.x_node), User(s, r.y_node)});
}

} // namespace

// A group goes on reading where the one before stopped, so the readers must be called in the order
// of the groups in the file.
kvx::ValueStream& DataFile(SolverState& s) {
    if (!s.cdt) RaiseErrorStop(kErrBadFileNumber, "analysis data file");
    return *s.cdt;
}

void ReadNodeNumberMap(SolverState& s) {
    const std::string map = DosDataPath(s.data_directory, ChangeExtension(s.file_name, "RNM"));
    if (DosFileExists(map)) {
        kvx::ReadNodeMap(map, [&](int u, int i) {
            s.user_number(i) = static_cast<int16_t>(u);
            s.internal_number(u) = static_cast<int16_t>(i);
        });
    } else {
        for (int k = 1; k <= s.nn; ++k) {
            s.user_number(k) = static_cast<int16_t>(k);
            s.internal_number(k) = static_cast<int16_t>(k);
        }
    }
    s.user_number(0) = 0;
}

void ReadNodes(SolverState& s, SolverIo& io) {
    ReadGroup<NodeRecord>(s, io, s.nn, {kFatalNodeRecord, NodeFits, StoreNode, ListNode});
}

void ReadMaterials(SolverState& s, SolverIo& io) {
    ReadGroup<MaterialRecord>(s, io, s.nmat,
                              {kFatalMaterialRecord, MaterialFits, StoreMaterial, ListMaterial});
}

void ReadSections(SolverState& s, SolverIo& io) {
    ReadGroup<SectionRecord>(s, io, s.nsec,
                             {kFatalSectionRecord, SectionFits, StoreSection, ListSection});
}

void ReadMembers(SolverState& s, SolverIo& io) {
    ReadGroup<AnalysisMemberRecord>(s, io, s.nmem,
                                    {kFatalMemberRecord, MemberFits, StoreMember, ListMember});
}

void ReadElasticSupports(SolverState& s, SolverIo& io) {
    if (s.nspring < 1) return;
    ReadGroup<ElasticSupportRecord>(
        s, io, s.nspring,
        {kFatalElasticSupportRecord, ElasticSupportFits, StoreElasticSupport, ListElasticSupport});
}

void ReadInclinedNodes(SolverState& s, SolverIo& io) {
    if (s.ninclined < 1) return;
    ReadGroup<InclinedNodeRecord>(
        s, io, s.ninclined,
        {kFatalInclinedNodeRecord, InclinedNodeFits, StoreInclinedNode, ListInclinedNode});
}

// Running sum of the restraint digits, so for a free DOF k the value k - cum_restrained(k) is its
// place among the free ones. Digits 1 0 1 1 0 0 give sums 1 1 2 3 3 3, which puts DOF 5 at place 2
// and leaves NFREE = 3. The count relies on digits of 0 or 1.
void CountFreeDofs(SolverState& s) {
    s.ndof = 6 * s.nn;
    for (int k = 1; k <= s.ndof; ++k)
        s.cum_restrained(k) =
            static_cast<int16_t>((k > 1 ? s.cum_restrained(k - 1) : 0) + s.restraint(k));
    s.nfree = s.ndof - (s.ndof > 0 ? s.cum_restrained(s.ndof) : 0);
}

// The outer loop over nodes keeps the list ascending and enters a node once, even when it is
// restrained and has several supports. Nodes and elastic supports must have been read before.
void CollectReactionNodes(SolverState& s) {
    s.nreac = 0;
    for (int n = 1; n <= s.nn; ++n) {
        int sum = 0;
        for (int j = 1; j <= 6; ++j)
            sum += s.restraint(6 * n - 6 + j);
        bool add = sum > 0;
        for (int k = 1; !add && k <= s.nspring; ++k)
            add = s.spring_node(k) == n;
        if (add) s.reaction_nodes(++s.nreac) = static_cast<int16_t>(n);
    }
}

} // namespace kvx::solver
