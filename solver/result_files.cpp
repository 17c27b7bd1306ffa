#include "solver/result_files.h"

#include <cmath>
#include <functional>

#include "platform/dos_find.h"
#include "solver/file_helpers.h"

namespace kvx::solver {

using Mode = RecordFile::Mode;

std::string ResultPath(const SolverState& s, const ResultLayout& layout) {
    return DosDataPath(s.data_directory, ChangeExtension(s.file_name, layout.extension));
}

void NotFiniteStop(std::string_view what) {
    RaiseErrorStopAt(kErrOverflow, std::string(what) + " not finite");
}

void CreateResultFiles(SolverState& s) {
    s.dsp.Create(kDisplacementRecords, s.nn);
    s.frc.Create(kMemberForceRecords, s.nmem);
    s.rac.Create(kReactionRecords, s.nreac);
    // The node numbers do not depend on the load case, so they are entered once here and
    // WriteReactions adds only components.
    for (int r = 1; r <= s.nreac; ++r)
        s.rac.PutNode(r, s.reaction_nodes(r));
}

namespace {

// Column c of records 1..records of image: record r's count values from values(r), in
// 4-byte reals, each checked finite.
template <class Values>
void PutColumn(ResultImage& image, int c, int records, int count, Values values,
               std::string_view what) {
    for (int r = 1; r <= records; ++r) {
        const double* v = values(r);
        float f[12];
        for (int k = 0; k < count; ++k) {
            f[k] = static_cast<float>(v[k]);
            RequireFinite(f[k], what);
        }
        image.PutComponents(r, c, f, count);
    }
}

// Cases 1..NLC of components 1..6 of records 1..records of image into the table's rows
// row(r) + k: a component's cases lie side by side in both the image and the table's row.
template <class RowOf>
void TakeColumns(const ResultImage& image, int records, int nlc, RowOf row, Table2<float>& table) {
    for (int r = 1; r <= records; ++r) {
        const int first = row(r);
        for (int k = 1; k <= 6; ++k)
            image.GetCases(r, k, table.Row(first + k, 1, nlc), nlc);
    }
}

} // namespace

void WriteDisplacements(SolverState& s, int c) {
    PutColumn(
        s.dsp, c, s.nn, 6, [&](int r) { return s.dof_disp.Span(6 * r - 5, 6 * r); },
        "displacements");
}

void WriteMemberForces(SolverState& s, int c, const Table2<double>& end_force) {
    PutColumn(
        s.frc, c, s.nmem, 12, [&](int r) { return end_force.Row(r, 1, 12); }, "member end forces");
}

void WriteReactions(SolverState& s, int c, const Table<double>& dof_force) {
    PutColumn(
        s.rac, c, s.nreac, 6,
        [&](int r) {
            const int n = s.reaction_nodes(r);
            return dof_force.Span(6 * n - 5, 6 * n);
        },
        "reactions");
}

void TakeDisplacements(SolverState& s) {
    TakeColumns(
        s.dsp, s.nn, s.nlc, [](int r) { return 6 * (r - 1); }, s.disp_table);
}

void TakeReactions(SolverState& s) {
    TakeColumns(
        s.rac, s.nreac, s.nlc, [&s](int r) { return 6 * (s.reaction_nodes(r) - 1); },
        s.react_table);
}

void FinishRunFiles(SolverState& s) {
    std::vector<FileContents> files;
    const std::pair<const ResultImage*, const ResultLayout*> images[] = {
        {&s.dsp, &kDisplacementRecords},
        {&s.frc, &kMemberForceRecords},
        {&s.rac, &kReactionRecords}};
    // A run stopped before CreateResultFiles has no images, and then no result files are listed.
    for (const auto& [image, layout] : images)
        if (image->created()) files.push_back({ResultPath(s, *layout), image->bytes()});
    if (!s.dss.empty())
        files.push_back(
            {DosDataPath(s.data_directory, ChangeExtension(s.file_name, "DSS")), s.dss});
    const std::pair<const SolverState::InfluenceImage*, const char*> influence[] = {
        {&s.ind, "IND"}, {&s.inf, "INF"}, {&s.inr, "INR"}};
    // Only the first extent bytes belong to the file; the buffer may be longer.
    for (const auto& [image, ext] : influence)
        if (image->created)
            files.push_back({DosDataPath(s.data_directory, ChangeExtension(s.file_name, ext)),
                             std::string_view(image->bytes).substr(0, image->extent)});
    s.cdt.reset();
    // Written or not, the run's files are finished: after a failure nothing is written.
    struct Finished {
        SolverState& s;
        // As a destructor this also runs when Close throws. It releases the images only after
        // Close is done with them.
        ~Finished() {
            s.dsp.Discard(), s.frc.Discard(), s.rac.Discard(), s.dss.clear();
            s.ind = {}, s.inf = {}, s.inr = {};
            s.lock.reset();
        }
    } finished{s};
    s.rst.Close(std::move(files));
}

namespace {

// Every case column 1..NLC of the first `records` records into table(row(r) + k, c).
void ReadColumns(const SolverState& s, const ResultLayout& l, int records,
                 const std::function<int(int)>& row, Table2<float>& table) {
    // The row function gives the table row before the record's first component: for displacements,
    // record 2 and component 3 land in row 6 + 3 = 9.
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

void ReadDisplacements(SolverState& s) {
    ReadColumns(
        s, kDisplacementRecords, s.nn, [](int r) { return 6 * (r - 1); }, s.disp_table);
}

void ReadReactions(SolverState& s) {
    // Uses the node of the reaction and not the record number, so the rows agree with those of
    // TakeReactions. The reaction node list must therefore be set up first.
    ReadColumns(
        s, kReactionRecords, s.nreac, [&s](int r) { return 6 * (s.reaction_nodes(r) - 1); },
        s.react_table);
}

} // namespace kvx::solver
