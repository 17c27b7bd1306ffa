#include "solver/result_files.h"

#include <functional>

#include "platform/dos_find.h"
#include "solver/file_helpers.h"

namespace kvx::solver {

using Mode = RecordFile::Mode;

std::string ResultPath(const SolverState& s, const ResultLayout& layout) {
    return DosDataPath(s.data_directory, ChangeExtension(s.file_name, layout.extension));
}

void CreateResultFiles(SolverState& s) {
    {
        RecordFile f(ResultPath(s, kDisplacementRecords), kDisplacementRecords, Mode::kCreate);
        const ResultRecord zero(kDisplacementRecords.record_length(), 0);
        for (int r = 1; r <= s.nn; ++r)
            f.Write(r, zero);
        f.Close();
    }
    {
        RecordFile f(ResultPath(s, kMemberForceRecords), kMemberForceRecords, Mode::kCreate);
        const ResultRecord zero(kMemberForceRecords.record_length(), 0);
        for (int r = 1; r <= s.nmem; ++r)
            f.Write(r, zero);
        f.Close();
    }
    {
        RecordFile f(ResultPath(s, kReactionRecords), kReactionRecords, Mode::kCreate);
        for (int r = 1; r <= s.nreac; ++r) {
            ResultRecord rec(kReactionRecords.record_length(), 0);
            PutReactionNode(rec, s.reaction_nodes(r));
            f.Write(r, rec);
        }
        f.Close();
    }
}

namespace {

// Column c of the first `records` records: slot (r, k) gets value(r, k) as a 4-byte real.
template <class Value>
void WriteColumn(const SolverState& s, const ResultLayout& l, int records, int c, Value value) {
    RecordFile f(ResultPath(s, l), l);
    for (int r = 1; r <= records; ++r) {
        auto rec = f.Read(r);
        for (int k = 1; k <= l.components; ++k)
            PutRecordSlot(rec, l, k, c, static_cast<float>(value(r, k)));
        f.Write(r, rec);
    }
    f.Close();
}

// Every case column 1..NLC of the first `records` records into table(row(r) + k, c).
void ReadColumns(const SolverState& s, const ResultLayout& l, int records,
                 const std::function<int(int)>& row, Table2<float>& table) {
    RecordFile f(ResultPath(s, l), l, Mode::kRead);
    for (int r = 1; r <= records; ++r) {
        const auto rec = f.Read(r);
        for (int k = 1; k <= l.components; ++k)
            for (int c = 1; c <= s.nlc; ++c)
                table(row(r) + k, c) = RecordSlot(rec, l, k, c);
    }
    f.Close();
}

} // namespace

void WriteDisplacements(SolverState& s, int c) {
    WriteColumn(s, kDisplacementRecords, s.nn, c,
                [&s](int r, int k) { return s.dof_disp(6 * (r - 1) + k); });
}

void WriteMemberForces(SolverState& s, int c) {
    WriteColumn(s, kMemberForceRecords, s.nmem, c,
                [&s](int r, int k) { return s.end_force(r, k); });
}

void WriteReactions(SolverState& s, int c) {
    WriteColumn(s, kReactionRecords, s.nreac, c,
                [&s](int r, int k) { return s.dof_force(6 * (s.reaction_nodes(r) - 1) + k); });
}

void ReadDisplacements(SolverState& s) {
    ReadColumns(
        s, kDisplacementRecords, s.nn, [](int r) { return 6 * (r - 1); }, s.disp_table);
}

void ReadReactions(SolverState& s) {
    ReadColumns(
        s, kReactionRecords, s.nreac, [&s](int r) { return 6 * (s.reaction_nodes(r) - 1); },
        s.react_table);
}

} // namespace kvx::solver
