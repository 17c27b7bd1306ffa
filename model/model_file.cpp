#include "model/model_file.h"

#include <type_traits>

#include "model/number_text.h"
#include "platform/error_stop.h"

namespace kvx {

namespace {

// Short names keep the value lists of the writers below readable as one row each.
std::string I(int v) {
    return IntegerText(v);
}
std::string R(float v) {
    return NumberText(v);
}

} // namespace

void CheckCount(const ValueStream& in, int count, int capacity) {
    // A count is checked at its own line, before records are read by it.
    if (count > capacity)
        in.FailLastItem(kErrSubscriptOutOfRange,
                        "count " + std::to_string(count) + " above " + std::to_string(capacity));
    if (count < 0) in.FailLastItem(kErrSubscriptOutOfRange, "count " + std::to_string(count));
}

// For counts whose rows are read later: the limit is tested at once, so the error is raised before
// any following value is taken.
int ReadCount(ValueStream& in, int capacity) {
    const int n = in.ReadInt();
    CheckCount(in, n, capacity);
    return n;
}

// The ReadRecord overloads take one value per field in file order. Swapping two statements would
// still read without complaint where the types agree, but fill the wrong fields.
void ReadRecord(ValueStream& in, NodeRecord& r) {
    r.number = in.ReadInt();
    r.x = in.ReadReal();
    r.y = in.ReadReal();
    r.z = in.ReadReal();
    // Read as a real although it is a digit pattern; six digits up to 111111 are held exactly by a
    // 4-byte real.
    r.restraint = in.ReadReal();
    r.master = in.ReadInt();
}
void ReadRecord(ValueStream& in, MaterialRecord& r) {
    r.number = in.ReadInt();
    r.e = in.ReadReal();
    r.g = in.ReadReal();
    r.alpha = in.ReadReal();
}
void ReadRecord(ValueStream& in, SectionRecord& r) {
    r.number = in.ReadInt();
    r.a = in.ReadReal();
    r.asy = in.ReadReal();
    r.asz = in.ReadReal();
    r.ix = in.ReadReal();
    r.iy = in.ReadReal();
    r.iz = in.ReadReal();
}
namespace {
// One field order serves both member records, so the model and analysis readings cannot drift
// apart.
template <class Angle> void ReadMember(ValueStream& in, BasicMemberRecord<Angle>& r) {
    r.number = in.ReadInt();
    r.start = in.ReadInt();
    r.end = in.ReadInt();
    r.material = in.ReadInt();
    r.section = in.ReadInt();
    // Chosen at compile time by the record's angle type. Reading an 8-byte angle through ReadReal
    // would round it to 4 bytes first.
    if constexpr (std::is_same_v<Angle, double>)
        r.angle = in.ReadDouble();
    else
        r.angle = in.ReadReal();
    r.end_code = in.ReadInt();
}
} // namespace

void ReadRecord(ValueStream& in, MemberRecord& r) {
    ReadMember(in, r);
}
void ReadRecord(ValueStream& in, AnalysisMemberRecord& r) {
    ReadMember(in, r);
}
void ReadRecord(ValueStream& in, ElasticSupportRecord& r) {
    r.node = in.ReadInt();
    // Array order is file order: the three displacement stiffnesses, then the three rotational
    // ones.
    for (float& v : r.k)
        v = in.ReadReal();
}
void ReadRecord(ValueStream& in, InclinedNodeRecord& r) {
    r.node = in.ReadInt();
    r.x_node = in.ReadInt();
    r.y_node = in.ReadInt();
}
void ReadRecord(ValueStream& in, NodeLoadRecord& r) {
    r.a = in.ReadInt();
    r.b = in.ReadInt();
    for (float& v : r.p)
        v = in.ReadReal();
}
void ReadRecord(ValueStream& in, PrescribedDisplacementRecord& r) {
    r.node = in.ReadInt();
    for (float& v : r.d)
        v = in.ReadReal();
}
void ReadRecord(ValueStream& in, MemberLoadRecord& r) {
    r.m1 = in.ReadInt();
    r.m2 = in.ReadInt();
    r.type = in.ReadInt();
    r.wp = in.ReadReal();
    r.al = in.ReadReal();
}
void ReadRecord(ValueStream& in, TemperatureLoadRecord& r) {
    r.m1 = in.ReadInt();
    r.m2 = in.ReadInt();
    r.change = in.ReadReal();
}
void ReadRecord(ValueStream& in, PrestressLoadRecord& r) {
    r.m1 = in.ReadInt();
    r.m2 = in.ReadInt();
    for (float& v : r.p)
        v = in.ReadReal();
}
void ReadRecord(ValueStream& in, CombinationTerm& r) {
    r.load_case = in.ReadInt();
    r.factor = in.ReadReal();
}

// Each WriteRecord overload passes its whole record to one WriteValues call, in the order of the
// matching ReadRecord. A field added to a record needs both, or later values in the file shift.
void WriteRecord(TextFileWriter& out, const NodeRecord& r) {
    out.WriteValues({I(r.number), R(r.x), R(r.y), R(r.z), R(r.restraint), I(r.master)});
}
void WriteRecord(TextFileWriter& out, const MaterialRecord& r) {
    out.WriteValues({I(r.number), R(r.e), R(r.g), R(r.alpha)});
}
void WriteRecord(TextFileWriter& out, const SectionRecord& r) {
    out.WriteValues({I(r.number), R(r.a), R(r.asy), R(r.asz), R(r.ix), R(r.iy), R(r.iz)});
}
// Takes the 4-byte angle record only; AnalysisMemberRecord has a reader here but no writer.
void WriteRecord(TextFileWriter& out, const MemberRecord& r) {
    out.WriteValues({I(r.number), I(r.start), I(r.end), I(r.material), I(r.section), R(r.angle),
                     I(r.end_code)});
}
void WriteRecord(TextFileWriter& out, const ElasticSupportRecord& r) {
    out.WriteValues({I(r.node), R(r.k[0]), R(r.k[1]), R(r.k[2]), R(r.k[3]), R(r.k[4]), R(r.k[5])});
}
void WriteRecord(TextFileWriter& out, const InclinedNodeRecord& r) {
    out.WriteValues({I(r.node), I(r.x_node), I(r.y_node)});
}
void WriteRecord(TextFileWriter& out, const NodeLoadRecord& r) {
    out.WriteValues(
        {I(r.a), I(r.b), R(r.p[0]), R(r.p[1]), R(r.p[2]), R(r.p[3]), R(r.p[4]), R(r.p[5])});
}
void WriteRecord(TextFileWriter& out, const PrescribedDisplacementRecord& r) {
    out.WriteValues({I(r.node), R(r.d[0]), R(r.d[1]), R(r.d[2]), R(r.d[3]), R(r.d[4]), R(r.d[5])});
}
void WriteRecord(TextFileWriter& out, const MemberLoadRecord& r) {
    out.WriteValues({I(r.m1), I(r.m2), I(r.type), R(r.wp), R(r.al)});
}
void WriteRecord(TextFileWriter& out, const TemperatureLoadRecord& r) {
    out.WriteValues({I(r.m1), I(r.m2), R(r.change)});
}
void WriteRecord(TextFileWriter& out, const PrestressLoadRecord& r) {
    out.WriteValues(
        {I(r.m1), I(r.m2), R(r.p[0]), R(r.p[1]), R(r.p[2]), R(r.p[3]), R(r.p[4]), R(r.p[5])});
}
void WriteRecord(TextFileWriter& out, const CombinationTerm& r) {
    out.WriteValues({I(r.load_case), R(r.factor)});
}

namespace {

// The row type picks the ReadRecord overload. Rows fill from 1, and rows beyond count keep their
// former contents, so a table is meaningful only together with its count.
template <class T> void ReadRows(ValueStream& in, Table<T>& rows, int count) {
    for (int i = 1; i <= count; ++i)
        ReadRecord(in, rows(i));
}
template <class T> void WriteRows(TextFileWriter& out, const Table<T>& rows, int count) {
    for (int i = 1; i <= count; ++i)
        WriteRecord(out, rows(i));
}

} // namespace

// The counts are only read here, not tested; CheckStructureCounts has to follow before any row is
// read. This split lets a caller take the header alone.
void ReadStructureHeader(ValueStream& in, StructureHeader& h) {
    h.frame_name = in.ReadLine();
    // The order of this list is the order on the count line, and must agree with
    // WriteStructureHeader.
    for (int* c : {&h.node_count, &h.material_count, &h.section_count, &h.member_count,
                   &h.elastic_support_count, &h.inclined_node_count})
        *c = in.ReadInt();
}

void WriteStructureHeader(TextFileWriter& out, const StructureHeader& h) {
    out.WriteLine(h.frame_name);
    out.WriteValues({I(h.node_count), I(h.material_count), I(h.section_count), I(h.member_count),
                     I(h.elastic_support_count), I(h.inclined_node_count)});
}

// Tests the counts against the table capacities in model_data.h. With elastic_supports false that
// one count is left untested, so it then gives no assurance that the rows fit a table of
// kMaxElasticSupports.
void CheckStructureCounts(const ValueStream& in, const StructureHeader& h, bool elastic_supports) {
    CheckCount(in, h.node_count, kMaxNodes);
    CheckCount(in, h.material_count, kMaxMaterials);
    CheckCount(in, h.section_count, kMaxSections);
    CheckCount(in, h.member_count, kMaxMembers);
    if (elastic_supports) CheckCount(in, h.elastic_support_count, kMaxElasticSupports);
    CheckCount(in, h.inclined_node_count, kMaxInclinedNodes);
}

// All six counts are known and tested before the first row, so an oversized group stops the
// reading while the tables are still untouched. The header fields, however, already hold the new
// values by then.
void ReadStructure(ValueStream& in, ModelData& m) {
    ReadStructureHeader(in, m);
    CheckStructureCounts(in, m);
    ReadRows(in, m.nodes, m.node_count);
    ReadRows(in, m.materials, m.material_count);
    ReadRows(in, m.sections, m.section_count);
    ReadRows(in, m.members, m.member_count);
    ReadRows(in, m.elastic_supports, m.elastic_support_count);
    ReadRows(in, m.inclined_nodes, m.inclined_node_count);
}

void WriteStructure(TextFileWriter& out, const ModelData& m) {
    WriteStructureHeader(out, m);
    WriteRows(out, m.nodes, m.node_count);
    WriteRows(out, m.materials, m.material_count);
    WriteRows(out, m.sections, m.section_count);
    WriteRows(out, m.members, m.member_count);
    WriteRows(out, m.elastic_supports, m.elastic_support_count);
    WriteRows(out, m.inclined_nodes, m.inclined_node_count);
}

// The two counts are bounded by their tables; influence_line is a mode and is taken as it stands.
void ReadLoadControl(ValueStream& in, ModelData& m) {
    m.load_case_count = ReadCount(in, kMaxLoadCases);
    m.combination_count = ReadCount(in, kMaxCombinations);
    m.influence_line = in.ReadInt();
}

void WriteLoadControl(TextFileWriter& out, const ModelData& m) {
    out.WriteValues({I(m.load_case_count), I(m.combination_count), I(m.influence_line)});
}

// All five counts come before the first row, so they have to be stored first and the groups then
// read in the same order. A case with counts 2, 0, 1, 0, 0 is followed by two node loads and one
// member load.
void ReadLoadCaseSection(ValueStream& file, std::string& name, LoadCase& lc) {
    name = file.ReadLine();
    lc.node_load_count = ReadCount(file, kMaxLoadRows);
    lc.prescribed_displacement_count = ReadCount(file, kMaxLoadRows);
    lc.member_load_count = ReadCount(file, kMaxLoadRows);
    lc.temperature_load_count = ReadCount(file, kMaxLoadRows);
    lc.prestress_load_count = ReadCount(file, kMaxLoadRows);
    ReadRows(file, lc.node_loads, lc.node_load_count);
    ReadRows(file, lc.prescribed_displacements, lc.prescribed_displacement_count);
    ReadRows(file, lc.member_loads, lc.member_load_count);
    ReadRows(file, lc.temperature_loads, lc.temperature_load_count);
    ReadRows(file, lc.prestress_loads, lc.prestress_load_count);
}

void WriteLoadCaseSection(TextFileWriter& file, const std::string& name, const LoadCase& lc) {
    file.WriteLine(name);
    file.WriteValues({I(lc.node_load_count), I(lc.prescribed_displacement_count),
                      I(lc.member_load_count), I(lc.temperature_load_count),
                      I(lc.prestress_load_count)});
    // A group with count 0 leaves nothing in the file, not even an empty line; the count line
    // alone shows its absence.
    WriteRows(file, lc.node_loads, lc.node_load_count);
    WriteRows(file, lc.prescribed_displacements, lc.prescribed_displacement_count);
    WriteRows(file, lc.member_loads, lc.member_load_count);
    WriteRows(file, lc.temperature_loads, lc.temperature_load_count);
    WriteRows(file, lc.prestress_loads, lc.prestress_load_count);
}

// c counts from 1 and picks only the name. The loads go to the single current_load_case and
// replace the case held there, so changes to that case must be written out before another is read.
void ReadLoadCaseSection(ValueStream& file, ModelData& model, int c) {
    ReadLoadCaseSection(file, model.load_case_names(c), model.current_load_case);
}

// Writes the loads now in memory under the name of case c; the caller has to make sure that the
// two belong together.
void WriteLoadCaseSection(TextFileWriter& file, const ModelData& model, int c) {
    WriteLoadCaseSection(file, model.load_case_names(c), model.current_load_case);
}

// Unlike load cases, combinations all stay in memory, each with its own table of terms. Reading
// one again replaces its name and count, while terms beyond the new count remain in the table.
void ReadCombinationSection(ValueStream& in, ModelData& m, int k) {
    Combination& comb = m.combinations(k);
    comb.name = in.ReadLine();
    comb.term_count = ReadCount(in, kMaxCombinationTerms);
    ReadRows(in, comb.terms, comb.term_count);
}

void WriteCombinationSection(TextFileWriter& out, const ModelData& m, int k) {
    const Combination& comb = m.combinations(k);
    out.WriteLine(comb.name);
    out.WriteValues({I(comb.term_count)});
    WriteRows(out, comb.terms, comb.term_count);
}

// Fills load_cases instead of current_load_case, which keeps what it held. The load control must
// be read first, as it gives the number of sections to expect.
void ReadWholeModel(ValueStream& in, WholeModel& model) {
    ModelData& m = model.data;
    ReadStructure(in, m);
    ReadLoadControl(in, m);
    model.load_cases.clear();
    // A negative count is taken as 0 here, since its conversion to an unsigned size would be
    // enormous. Clearing before resizing gives fresh load cases without rows from an earlier
    // model.
    model.load_cases.resize(static_cast<std::size_t>(std::max(m.load_case_count, 0)));
    // Names count from 1 but the vector from 0, so case 1 is load_cases[0].
    for (int c = 1; c <= m.load_case_count; ++c)
        ReadLoadCaseSection(in, m.load_case_names(c), model.load_cases[c - 1]);
    for (int k = 1; k <= m.combination_count; ++k)
        ReadCombinationSection(in, m, k);
}

void WriteWholeModel(TextFileWriter& out, const WholeModel& model) {
    const ModelData& m = model.data;
    WriteStructure(out, m);
    WriteLoadControl(out, m);
    for (int c = 1; c <= m.load_case_count; ++c) {
        // The count and the vector are separate and may disagree after editing: a count of 3 with
        // two load cases stops at case 3. Load cases beyond the count are not written.
        if (static_cast<std::size_t>(c) > model.load_cases.size())
            RaiseErrorStop(kErrSubscriptOutOfRange, "load case " + std::to_string(c));
        WriteLoadCaseSection(out, m.load_case_names(c), model.load_cases[c - 1]);
    }
    for (int k = 1; k <= m.combination_count; ++k)
        WriteCombinationSection(out, m, k);
}

AfterLastRecord LoadWholeModel(const std::string& path, WholeModel& model) {
    ValueStream in = ValueStream::FromFile(path);
    ReadWholeModel(in, model);
    return in.ItemsLeft() ? AfterLastRecord::kText : AfterLastRecord::kNothing;
}

void SaveWholeModel(const std::string& path, const WholeModel& model) {
    TextFileWriter out(path);
    WriteWholeModel(out, model);
    // Reached only after every section has been written without an error stop, including the load
    // case test in WriteWholeModel.
    out.Commit();
}

} // namespace kvx
