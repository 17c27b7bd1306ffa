#include "solver/input.h"

#include <cmath>

#include "model/model_file.h"
#include "platform/dos_find.h"
#include "solver/file_helpers.h"
#include "solver/listing.h"

namespace kvx::solver {

namespace {

// A structure table's heading block: an empty line, the group heading, an empty line, the
// column heading lines, an empty line.
void StructureRowCheck(SolverState& s, const std::string& heading,
                       std::initializer_list<const std::string*> columns) {
    if (s.lines_left >= 5) return;
    NewPage(s);
    s.rst.Line();
    s.rst.Line(heading);
    s.rst.Line();
    for (const std::string* c : columns)
        s.rst.Line(*c);
    s.rst.Line();
    s.lines_left -= 4 + static_cast<int>(columns.size());
}

void Row(SolverState& s, const std::string& picture, const std::vector<PictureItem>& items) {
    s.rst.Line(FormatPicture(picture, items));
    s.lines_left -= 1;
}

double User(const SolverState& s, int internal) {
    return s.user_number(internal);
}

} // namespace

kvx::ValueStream& DataFile(SolverState& s) {
    if (!s.cdt) RaiseErrorStop(kErrBadFileNumber, "analysis data file");
    return *s.cdt;
}

void TableRowCheck(SolverState& s, int threshold, std::initializer_list<std::string> heading,
                   int subtract) {
    if (s.lines_left >= threshold) return;
    NewPage(s);
    for (const std::string& line : heading)
        s.rst.Line(line);
    s.lines_left -= subtract;
}

void ReadNodeNumberMap(SolverState& s) {
    const std::string map = DosDataPath(s.data_directory, ChangeExtension(s.file_name, "RNM"));
    if (DosFileExists(map)) {
        kvx::ValueStream in = kvx::ValueStream::FromFile(map, kSmallInputLimit);
        while (!in.AtEnd()) {
            const int u = in.ReadInt();
            const int i = in.ReadInt();
            s.user_number(i) = static_cast<int16_t>(u);
            s.internal_number(u) = static_cast<int16_t>(i);
        }
    } else {
        for (int k = 1; k <= s.nn; ++k) {
            s.user_number(k) = static_cast<int16_t>(k);
            s.internal_number(k) = static_cast<int16_t>(k);
        }
    }
    s.user_number(0) = 0;
}

void ReadNodes(SolverState& s, SolverIo& io) {
    kvx::ValueStream& in = DataFile(s);
    s.lines_left = 0;
    for (int r = 1; r <= s.nn; ++r) {
        NodeRecord rec;
        ReadRecord(in, rec);
        const int n = rec.number, master = rec.master;
        const float x = rec.x, y = rec.y, z = rec.z, code = rec.restraint;
        // A negative master node would name no node: rejected like one above the count.
        if (n < 1 || n > s.nn || master > s.nn || master < 0) io.Fatal(s, kFatalNodeRecord);
        s.x(n) = x, s.y(n) = y, s.z(n) = z;
        s.master(n) = static_cast<int16_t>(master);
        // The halves are 16-bit integers: a code whose halves do not fit is the overflow stop.
        const double upper_real = std::floor(double(code) / 1000.0 + 0.5);
        const double lower_real = std::nearbyint(double(code) - 1000.0 * upper_real);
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
        StructureRowCheck(s, FormString(s, 2, 1), {&FormString(s, 2, 2), &FormString(s, 2, 3)});
        Row(s, FormString(s, 2, 4),
            {User(s, n), Real4(x), Real4(y), Real4(z), double(d[1]), double(d[2]), double(d[3]),
             double(d[4]), double(d[5]), double(d[6]), User(s, master)});
    }
}

void ReadMaterials(SolverState& s, SolverIo& io) {
    kvx::ValueStream& in = DataFile(s);
    s.lines_left = 0;
    for (int r = 1; r <= s.nmat; ++r) {
        MaterialRecord rec;
        ReadRecord(in, rec);
        const int m = rec.number;
        const float e = rec.e, g = rec.g, alpha = rec.alpha;
        if (m < 1 || m > s.nmat) io.Fatal(s, kFatalMaterialRecord);
        s.e(m) = e, s.g(m) = g, s.alpha(m) = alpha;
        StructureRowCheck(s, FormString(s, 3, 5), {&FormString(s, 3, 6)});
        Row(s, FormString(s, 3, 7), {double(m), Real4(e), Real4(g), Real4(alpha)});
    }
}

void ReadSections(SolverState& s, SolverIo& io) {
    kvx::ValueStream& in = DataFile(s);
    s.lines_left = 0;
    for (int r = 1; r <= s.nsec; ++r) {
        SectionRecord rec;
        ReadRecord(in, rec);
        const int n = rec.number;
        const float v[6] = {rec.a, rec.asy, rec.asz, rec.ix, rec.iy, rec.iz};
        if (n < 1 || n > s.nsec) io.Fatal(s, kFatalSectionRecord);
        s.area(n) = v[0], s.asy(n) = v[1], s.asz(n) = v[2];
        s.ix(n) = v[3], s.iy(n) = v[4], s.iz(n) = v[5];
        StructureRowCheck(s, FormString(s, 4, 1), {&FormString(s, 4, 2)});
        Row(s, FormString(s, 4, 3),
            {double(n), Real4(v[0]), Real4(v[1]), Real4(v[2]), Real4(v[3]), Real4(v[4]),
             Real4(v[5])});
    }
}

void ReadMembers(SolverState& s, SolverIo& io) {
    kvx::ValueStream& in = DataFile(s);
    s.lines_left = 0;
    for (int r = 1; r <= s.nmem; ++r) {
        AnalysisMemberRecord rec;
        ReadRecord(in, rec);
        const int m = rec.number, ni = rec.start, nj = rec.end;
        const int mat = rec.material, sec = rec.section, code = rec.end_code;
        const double angle = rec.angle;
        if (m < 1 || m > s.nmem || ni < 1 || ni > s.nn || nj < 1 || nj > s.nn)
            io.Fatal(s, kFatalMemberRecord);
        if (mat < 1 || mat > s.nmat || sec < 1 || sec > s.nsec) io.Fatal(s, kFatalMemberRecord);
        s.start_node(m) = static_cast<int16_t>(ni);
        s.end_node(m) = static_cast<int16_t>(nj);
        s.material(m) = static_cast<int16_t>(mat);
        s.section(m) = static_cast<int16_t>(sec);
        s.angle(m) = angle;
        s.end_code(m) = static_cast<int16_t>(code);
        const double dx = double(s.x(nj)) - double(s.x(ni));
        const double dy = double(s.y(nj)) - double(s.y(ni));
        const double dz = double(s.z(nj)) - double(s.z(ni));
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        s.length(m) = len;
        const int pair_i = static_cast<int>(std::floor(code / 100.0));
        const int pair_j = code - 100 * pair_i;
        StructureRowCheck(s, FormString(s, 3, 1), {&FormString(s, 3, 2), &FormString(s, 3, 3)});
        Row(s, FormString(s, 3, 4),
            {double(m), User(s, ni), User(s, nj), double(mat), double(sec), angle, len,
             double(pair_i), double(pair_j)});
        const double e = s.e(mat), g = s.g(mat);
        const double asy = s.asy(sec), asz = s.asz(sec);
        s.phi_z(m) = asy > 0 ? 12.0 * e * double(s.iz(sec)) / (g * asy * len * len) : 0.0;
        s.phi_y(m) = asz > 0 ? 12.0 * e * double(s.iy(sec)) / (g * asz * len * len) : 0.0;
    }
}

void ReadElasticSupports(SolverState& s, SolverIo& io) {
    if (s.nspring < 1) return;
    kvx::ValueStream& in = DataFile(s);
    s.lines_left = 0;
    for (int k = 1; k <= s.nspring; ++k) {
        ElasticSupportRecord rec;
        ReadRecord(in, rec);
        const int n = rec.node;
        for (int j = 1; j <= 6; ++j)
            s.spring_k(k, j) = rec.k[j - 1];
        if (n < 1 || n > s.nn) io.Fatal(s, kFatalElasticSupportRecord);
        s.spring_node(k) = static_cast<int16_t>(n);
        StructureRowCheck(s, FormString(s, 5, 1), {&FormString(s, 5, 2)});
        std::vector<PictureItem> items{User(s, n)};
        for (int j = 1; j <= 6; ++j)
            items.emplace_back(Real4(s.spring_k(k, j)));
        Row(s, FormString(s, 5, 3), items);
    }
}

void ReadInclinedNodes(SolverState& s, SolverIo& io) {
    if (s.ninclined < 1) return;
    kvx::ValueStream& in = DataFile(s);
    s.lines_left = 0;
    for (int k = 1; k <= s.ninclined; ++k) {
        InclinedNodeRecord rec;
        ReadRecord(in, rec);
        const int n[3] = {rec.node, rec.x_node, rec.y_node};
        for (int v : n)
            if (v < 1 || v > s.nn) io.Fatal(s, kFatalInclinedNodeRecord);
        for (int j = 1; j <= 3; ++j)
            s.inclined(k, j) = static_cast<int16_t>(n[j - 1]);
        StructureRowCheck(s, FormString(s, 5, 4), {&FormString(s, 5, 5)});
        Row(s, FormString(s, 5, 6), {User(s, n[0]), User(s, n[1]), User(s, n[2])});
    }
}

void CountFreeDofs(SolverState& s) {
    s.ndof = 6 * s.nn;
    for (int k = 1; k <= s.ndof; ++k)
        s.cum_restrained(k) =
            static_cast<int16_t>((k > 1 ? s.cum_restrained(k - 1) : 0) + s.restraint(k));
    s.nfree = s.ndof - (s.ndof > 0 ? s.cum_restrained(s.ndof) : 0);
}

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
