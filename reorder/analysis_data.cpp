/*
 * Turns the records of a model file into those of the analysis data file, exchanging user node
 * numbers for internal ones. ReadStructureTables fills the tables in ReorderState; new_number must
 * then be filled before any of the writing functions runs, since they look up the node references
 * there. CopyRemainingRecords continues on the stream where ReadStructureTables stopped and on the
 * output where WriteStructureTables stopped, so the three have to run in that order. The two
 * member loops also leave the old and the new band width in the state.
 */
#include "reorder/analysis_data.h"

#include <cmath>

#include "model/model_file.h"
#include "model/number_text.h"
#include "platform/error_stop.h"

namespace kvx::reorder {

int NewNumber(const ReorderState& s, int n) {
    return s.new_number(n);
}

// The sign is kept apart from the lookup: with NEW(7) = 3, 7 becomes 3 and -7 becomes -3.
int SignedNewNumber(const ReorderState& s, int n) {
    if (n == 0) return 0;
    return n > 0 ? s.new_number(n) : -s.new_number(-n);
}

// Angle and node reference share one float, told apart by the sign. With NEW(12) = 4, an angle of
// -12.0 becomes -4.0, while 30.0 stays 30.0.
float NewMemberAngle(const ReorderState& s, float angle) {
    if (angle >= 0) return angle;
    const double n = std::nearbyint(-static_cast<double>(angle));
    // Tested while n is still a double, because converting a value beyond the range of int is
    // undefined.
    if (n > kMaxNodes) RaiseErrorStop(kErrSubscriptOutOfRange, "member angle reference node");
    return -static_cast<float>(s.new_number(static_cast<int>(n)));
}

void ReadStructureTables(ValueStream& in, ReorderState& s) {
    ReadStructureHeader(in, s);
    // Elastic supports are copied, not kept in a table: their count is used as it comes.
    CheckStructureCounts(in, s, false);
    for (int r = 1; r <= s.node_count; ++r) {
        NodeRecord rec;
        ReadRecord(in, rec);
        // Stored under the record's own number, so that references find it directly; node_order
        // keeps the place in the file for writing. Materials, sections and members follow the same
        // scheme.
        s.nodes(rec.number) = rec;
        s.node_order(r) = rec.number;
    }
    for (int r = 1; r <= s.material_count; ++r) {
        MaterialRecord rec;
        ReadRecord(in, rec);
        s.materials(rec.number) = rec;
        s.material_order(r) = rec.number;
    }
    for (int r = 1; r <= s.section_count; ++r) {
        SectionRecord rec;
        ReadRecord(in, rec);
        s.sections(rec.number) = rec;
        s.section_order(r) = rec.number;
    }
    s.old_band_width = 0;
    for (int r = 1; r <= s.member_count; ++r) {
        MemberRecord rec;
        ReadRecord(in, rec);
        s.members(rec.number) = rec;
        s.member_order(r) = rec.number;
        // The band width here is the largest difference between the two end numbers of a member:
        // ends 3 and 17 give 14. Links to master nodes do not count.
        s.old_band_width = std::max(s.old_band_width, std::abs(rec.start - rec.end));
    }
}

void WriteStructureTables(TextFileWriter& out, ReorderState& s) {
    WriteStructureHeader(out, s);
    for (int r = 1; r <= s.node_count; ++r) {
        // A copy is changed, so the table keeps the user numbers. The restraint code may have been
        // set by NumberNodesByLevel for a node nothing reaches.
        NodeRecord rec = s.nodes(s.node_order(r));
        rec.number = NewNumber(s, rec.number);
        rec.master = NewNumber(s, rec.master);
        WriteRecord(out, rec);
    }
    for (int r = 1; r <= s.material_count; ++r)
        WriteRecord(out, s.materials(s.material_order(r)));
    for (int r = 1; r <= s.section_count; ++r)
        WriteRecord(out, s.sections(s.section_order(r)));
    s.new_band_width = 0;
    for (int r = 1; r <= s.member_count; ++r) {
        MemberRecord rec = s.members(s.member_order(r));
        rec.start = NewNumber(s, rec.start);
        rec.end = NewNumber(s, rec.end);
        rec.angle = NewMemberAngle(s, rec.angle);
        // Same measure as in ReadStructureTables, now on the renumbered ends, so the two widths
        // can be compared.
        s.new_band_width = std::max(s.new_band_width, std::abs(rec.start - rec.end));
        WriteRecord(out, rec);
    }
}

namespace {

// Holds one record at a time; change edits it in place between reading and writing. A count of 0
// or less copies nothing.
template <class T, class F>
void CopyRecords(ValueStream& in, TextFileWriter& out, int count, F change) {
    for (int r = 1; r <= count; ++r) {
        T rec;
        ReadRecord(in, rec);
        change(rec);
        WriteRecord(out, rec);
    }
}

} // namespace

// The sections after the structure pass through record by record into no table, so their
// counts are used as they come (the solver tests them against its capacities).
void CopyRemainingRecords(ValueStream& in, TextFileWriter& out, ReorderState& s) {
    CopyRecords<ElasticSupportRecord>(
        in, out, s.elastic_support_count,
        [&](ElasticSupportRecord& r) { r.node = NewNumber(s, r.node); });
    for (int r = 1; r <= s.inclined_node_count; ++r) {
        InclinedNodeRecord rec;
        ReadRecord(in, rec);
        rec.node = NewNumber(s, rec.node);
        rec.x_node = NewNumber(s, rec.x_node);
        rec.y_node = NewNumber(s, rec.y_node);
        // Kept under its running index, not its node number, and already with internal numbers,
        // unlike the records in s.nodes.
        s.inclined_nodes(r) = rec;
        WriteRecord(out, rec);
    }
    const int load_cases = in.ReadInt();
    const int combinations = in.ReadInt();
    const int influence = in.ReadInt();
    out.WriteValues({IntegerText(load_cases), IntegerText(combinations), IntegerText(influence)});

    for (int c = 1; c <= load_cases; ++c) {
        out.WriteLine(in.ReadLine());
        // These five counts steer the copying below, so their order here must match the order of
        // the record groups.
        const int node_loads = in.ReadInt();
        const int displacements = in.ReadInt();
        const int member_loads = in.ReadInt();
        const int temperature_loads = in.ReadInt();
        const int prestress_loads = in.ReadInt();
        out.WriteValues({IntegerText(node_loads), IntegerText(displacements),
                         IntegerText(member_loads), IntegerText(temperature_loads),
                         IntegerText(prestress_loads)});
        CopyRecords<NodeLoadRecord>(in, out, node_loads, [&](NodeLoadRecord& r) {
            r.a = SignedNewNumber(s, r.a);
            r.b = SignedNewNumber(s, r.b);
        });
        CopyRecords<PrescribedDisplacementRecord>(
            in, out, displacements,
            [&](PrescribedDisplacementRecord& r) { r.node = SignedNewNumber(s, r.node); });
        // Member loads, temperature loads and prestress loads go through unchanged: only node
        // numbers are exchanged, and members keep theirs.
        CopyRecords<MemberLoadRecord>(in, out, member_loads, [](MemberLoadRecord&) {});
        CopyRecords<TemperatureLoadRecord>(in, out, temperature_loads,
                                           [](TemperatureLoadRecord&) {});
        CopyRecords<PrestressLoadRecord>(in, out, prestress_loads, [](PrestressLoadRecord&) {});
    }
    for (int k = 1; k <= combinations; ++k) {
        out.WriteLine(in.ReadLine());
        const int terms = in.ReadInt();
        out.WriteValues({IntegerText(terms)});
        CopyRecords<CombinationTerm>(in, out, terms, [](CombinationTerm&) {});
    }
}

// Counting i through 1..node_count is enough because the numbering step accepts only node numbers
// that fill this range without gaps.
void WriteNodeNumberMap(TextFileWriter& out, const ReorderState& s) {
    for (int i = 1; i <= s.node_count; ++i)
        out.WriteValues({IntegerText(i), IntegerText(s.new_number(i))});
}

} // namespace kvx::reorder
