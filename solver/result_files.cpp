#include "solver/result_files.h"

#include "platform/dos_find.h"
#include "solver/file_helpers.h"

namespace kvx::solver {

using Mode = RecordFile::Mode;

std::string ResultPath(const SolverState& s, const ResultLayout& layout) {
    return DosDataPath(s.data_dir, ChangeExtension(s.file_name, layout.extension));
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

void WriteDisplacements(SolverState& s, int c) {
    const ResultLayout& l = kDisplacementRecords;
    RecordFile f(ResultPath(s, l), l);
    for (int r = 1; r <= s.nn; ++r) {
        auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            PutRecordSlot(rec, l, k, c, static_cast<float>(s.dof_disp(6 * (r - 1) + k)));
        f.Write(r, rec);
    }
    f.Close();
}

void WriteMemberForces(SolverState& s, int c) {
    const ResultLayout& l = kMemberForceRecords;
    RecordFile f(ResultPath(s, l), l);
    for (int r = 1; r <= s.nmem; ++r) {
        auto rec = f.Read(r);
        for (int k = 1; k <= 12; ++k)
            PutRecordSlot(rec, l, k, c, static_cast<float>(s.end_force(r, k)));
        f.Write(r, rec);
    }
    f.Close();
}

void WriteReactions(SolverState& s, int c) {
    const ResultLayout& l = kReactionRecords;
    RecordFile f(ResultPath(s, l), l);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            PutRecordSlot(rec, l, k, c, static_cast<float>(s.dof_force(6 * (n - 1) + k)));
        f.Write(r, rec);
    }
    f.Close();
}

void ReadDisplacements(SolverState& s) {
    const ResultLayout& l = kDisplacementRecords;
    RecordFile f(ResultPath(s, l), l, Mode::kRead);
    for (int r = 1; r <= s.nn; ++r) {
        const auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            for (int c = 1; c <= s.nlc; ++c)
                s.disp_table(6 * (r - 1) + k, c) = RecordSlot(rec, l, k, c);
    }
    f.Close();
}

void ReadReactions(SolverState& s) {
    const ResultLayout& l = kReactionRecords;
    RecordFile f(ResultPath(s, l), l, Mode::kRead);
    for (int r = 1; r <= s.nreac; ++r) {
        const int n = s.reaction_nodes(r);
        const auto rec = f.Read(r);
        for (int k = 1; k <= 6; ++k)
            for (int c = 1; c <= s.nlc; ++c)
                s.react_table(6 * (n - 1) + k, c) = RecordSlot(rec, l, k, c);
    }
    f.Close();
}

} // namespace kvx::solver
