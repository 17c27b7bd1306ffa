#include "solver/solver_flow.h"

#include <cmath>

#include "kit/helpers_path.h"
#include "model/drive_settings.h"
#include "model/model_data.h"
#include "model/model_file.h"
#include "model/number_text.h"
#include "platform/atomic_write.h"
#include "platform/dos_find.h"
#include "solver/file_helpers.h"
#include "solver/influence.h"
#include "solver/input.h"
#include "solver/listing.h"
#include "solver/load_case.h"
#include "solver/load_case_reader.h"
#include "solver/result_files.h"
#include "solver/result_tables.h"

#include "platform/names.h"
#include "solver/assembly.h"
#include "solver/force_recovery.h"
#include "solver/member_axes.h"
#include "solver/member_stiffness.h"
#include "solver/skyline.h"

namespace kvx::solver {

namespace {

// A label and its count.
void CountLine(SolverState& s, FormId label, int count) {
    s.rst.Line(FormLabel(s, label, double(count), form::kCountPicture));
}

void CreateNodeTables(SolverState& s) {
    const int nn = s.nn, nd = 6 * s.nn;
    for (Table<float>* t : {&s.x, &s.y, &s.z})
        t->Create(1, nn);
    s.restraint_upper.Create(1, nn);
    s.restraint_lower.Create(1, nn);
    s.restraint.Create(1, nd);
    s.cum_restrained.Create(1, nd);
    s.stiffness.diagonal.Create(1, nd + 1);
    s.user_number.Create(0, nn);
    s.internal_number.Create(1, nn);
    s.reaction_nodes.Create(1, nn);
    s.master.Create(1, nn);
    s.eq.Create(1, 6, 1, nn);
    s.dof_disp.Create(1, nd + 1);
}

void CreateMemberTables(SolverState& s) {
    const int n = s.nmem;
    s.length.Create(1, n);
    for (Table<int16_t>* t : {&s.start_node, &s.end_node, &s.material, &s.section, &s.end_code})
        t->Create(1, n);
    s.angle.Create(1, n);
    s.meq.Create(1, 12, 1, n);
    s.phi_z.Create(1, n);
    s.phi_y.Create(1, n);
    s.prestress_force.Create(1, n, 1, 12);
}

// Frame name line and structure count line, into the state's counts.
void ReadStructureCounts(SolverState& s) {
    // The counts are taken over untested. They are listed first and checked afterwards, so a
    // rejected count can still be read in the listing.
    StructureHeader h;
    ReadStructureHeader(DataFile(s), h);
    s.frame_name = h.frame_name;
    s.nn = h.node_count;
    s.nmat = h.material_count;
    s.nsec = h.section_count;
    s.nmem = h.member_count;
    s.nspring = h.elastic_support_count;
    s.ninclined = h.inclined_node_count;
}

// The title block of the listing: frame name and the six counts.
void ListStructureCounts(SolverState& s) {
    s.lines_left = kPageLines;
    s.rst.Line();
    s.rst.Line(FormLabel(s, form::kFrameNameLabel, s.frame_name, form::kNamePicture));
    const int counts[6] = {s.nn, s.nmat, s.nsec, s.nmem, s.nspring, s.ninclined};
    for (int k = 0; k < 6; ++k) {
        s.rst.Line();
        CountLine(s, form::kStructureCountLabels[k], counts[k]);
    }
    s.lines_left -= 14;
}

// Capacity checks, each group's tables created once its count has passed.
void CheckStructureCounts(SolverState& s, SolverIo& io) {
    if (s.nn < 1 || s.nn > kMaxNodes) io.Fatal(s, kFatalNodeCount);
    CreateNodeTables(s);
    if (s.nmat < 1 || s.nmat > kMaxMaterials) io.Fatal(s, kFatalMaterialCount);
    for (Table<float>* t : {&s.e, &s.g, &s.alpha})
        t->Create(1, s.nmat);
    if (s.nsec < 1 || s.nsec > kMaxSections) io.Fatal(s, kFatalSectionCount);
    for (Table<float>* t : {&s.area, &s.asy, &s.asz, &s.ix, &s.iy, &s.iz})
        t->Create(1, s.nsec);
    if (s.nmem < 1 || s.nmem > kMaxMembers) io.Fatal(s, kFatalMemberCount);
    CreateMemberTables(s);
    if (s.nspring < 0 || s.nspring > kMaxElasticSupports) io.Fatal(s, kFatalElasticSupportCount);
    // Zero elastic supports or inclined nodes are allowed; the lower bound 0 keeps the range valid
    // then.
    s.spring_node.Create(0, s.nspring);
    s.spring_k.Create(0, s.nspring, 1, 6);
    if (s.ninclined < 0 || s.ninclined > kMaxInclinedNodes) io.Fatal(s, kFatalInclinedNodeCount);
    s.inclined.Create(0, s.ninclined, 0, 3);
}

void LoadHeader(SolverState& s) {
    Page(s).NewPage();
    s.rst.Line();
    s.rst.Line();
    s.rst.Line(FormString(s, form::kLoadControlTitle));
    s.rst.Line();
    if (s.influence > 0) {
        s.rst.Line(FormatPicture(FormString(s, form::kCountPicture), {double(s.influence)}));
        s.lines_left = 60;
    } else {
        CountLine(s, form::kLoadCaseCountLabel, s.nlc);
        CountLine(s, form::kCombinationCountLabel, s.ncomb);
        s.lines_left = 59;
    }
}

// Why nothing was solved; where the directory holds no analysis data file, what makes one.
std::string NothingChosen(const std::string& directory) {
    std::string why = "no analysis data file chosen; nothing was solved";
    DosFind find;
    DosFindEntry entry;
    if (!find.FindFirst(DosJoinPath(directory, "*.CDT"), entry))
        why += " (no .CDT here: krvxrnm makes one from a model file .KMD)";
    return why;
}

// Start-up to the store sizing: tables, form file, drive settings, the file chosen, the run's
// files opened, the structure counts read, listed and checked.
void StartRun(SolverState& s, SolverIo& io) {
    ReadCoefficientTables(s);
    ReadFormFile(s, DosDataPath("", "FORM.dat"));
    {
        const DriveSettings drive = ReadDriveSettings(DosDataPath("", kDriveSettingsFileName));
        s.data_directory = drive.data_directory;
        s.reserved_setting = drive.reserved_setting;
    }
    io.OpenMainWindow(FormString(s, form::kProgramTitle));
    std::string path = Trim(io.SelectFile(s.data_directory, "*.CDT"));
    // Leaving the selector without a choice ends the run before anything is rewritten.
    if (path.empty()) StopRun(s, NothingChosen(s.data_directory));
    SplitPath(s.data_directory, path);
    s.file_name = path;
    io.ShowRunFile(FormString(s, form::kProgramTitle), s.data_directory, s.file_name);
    io.OpenProgressWindow();
    // Before the lock: settling a commit the last run left may change the file's inode.
    FinishUnfinishedCommit(DosDataPath(s.data_directory, s.file_name));
    s.lock = std::make_unique<RunLock>(DosDataPath(s.data_directory, s.file_name));
    WriteDriveSettings(s.data_directory, s.reserved_setting,
                       DosDataPath("", kDriveSettingsFileName));
    s.cdt = std::make_unique<kvx::ValueStream>(
        kvx::ValueStream::FromFile(DosDataPath(s.data_directory, s.file_name)));
    s.rst.Open(DosDataPath(s.data_directory, ChangeExtension(s.file_name, "RST")));
    ReadStructureCounts(s);
    ListStructureCounts(s);
    CheckStructureCounts(s, io);
    SizeProfileStore(s, io);
}

// The structure records, the equations, the stiffness assembled and factorised.
void ReadModelAndFactorise(SolverState& s, SolverIo& io) {
    ReadNodeNumberMap(s);
    ReadNodes(s, io);
    ReadMaterials(s, io);
    ReadSections(s, io);
    ReadMembers(s, io);
    ReadElasticSupports(s, io);
    ReadInclinedNodes(s, io);
    CountFreeDofs(s);
    SkylineSetup(s, io);
    AssembleStiffness(s, io);
    io.Progress("DECOM " + io.TimeOfDay());
    if (SkylineDecompose(s.stiffness) != SkylineStatus::kOk) io.Fatal(s, kFatalNonPositivePivot);
    for (long i = 1; i <= s.stiffness.length; ++i)
        RequireFinite(s.stiffness.store(i), "factorised stiffness");
    io.Progress("-" + io.TimeOfDay() + "\r");
    WriteFactorFile(s);
    CollectReactionNodes(s);
}

// The load control line, its listing and the result files made ready.
void ReadLoadControl(SolverState& s, SolverIo& io) {
    kvx::ValueStream& in = DataFile(s);
    s.nlc = in.ReadInt();
    s.ncomb = in.ReadInt();
    s.influence = in.ReadInt();
    LoadHeader(s);
    if (s.influence > 0) {
        s.nlc = s.nn;
        s.ncomb = 0;
    }
    if (s.nlc < 1 || s.nlc > kMaxLoadCases) io.Fatal(s, kFatalLoadCaseCount);
    s.case_names.Create(0, s.nlc);
    CreateResultFiles(s);
    if (s.influence <= 0) {
        s.rst.Line();
        s.rst.Line(FormString(s, form::kLoadCaseTitle));
        s.lines_left -= 2;
    }
}

// Every load case (or unit-load position) solved and its results stored: while one is
// solved and its forces recovered, the next is read.
void SolveLoadCases(SolverState& s, SolverIo& io) {
    CaseTables job;
    LoadCaseReader reader(s);
    for (int c = 1; c <= s.nlc; ++c) {
        if (IsStopKey(io.PollKey(), 'C')) {
            reader.Drop();
            StopRun(s, "stopped with the key C before load case " + std::to_string(c));
        }
        if (c % 10 == 0) io.ClearProgress();
        if (s.influence > 0) {
            NewCaseTables(s, job);
            UnitLoadVector(s, io, c, job);
        } else {
            io.Progress("LOAD " + IntegerWithBlank(c));
            job = reader.Take(io, c);
            if (c < s.nlc) reader.ReadAhead(c + 1);
        }
        io.Progress("- SOLVE " + io.TimeOfDay());
        if (SkylineSolve(s.stiffness, job.eq_load, KeyBStops(io)) == SkylineStatus::kStopped) {
            reader.Drop();
            StopRun(s, "stopped with the key B during a solve");
        }
        io.Progress("-" + io.TimeOfDay());
        ExpandDisplacements(s, job.eq_load, job.prescribed);
        MemberEndForces(s, job.dof_force, job.end_force);
        if (s.influence > 0) {
            WriteInfluenceDisp(s, c);
            WriteInfluenceForce(s, c, job.end_force);
            WriteInfluenceReaction(s, c, job.dof_force);
        } else {
            WriteDisplacements(s, c);
            WriteMemberForces(s, c, job.end_force);
            WriteReactions(s, c, job.dof_force);
        }
        io.Progress("-" + io.TimeOfDay() + "\r");
    }
}

// The output phase: the load cases' results listed.
void ListLoadCaseResults(SolverState& s, SolverIo& io) {
    io.Progress("OUTPUT " + io.TimeOfDay());
    s.stiffness.store.Discard();
    s.end_pair.Create(1, 6, 1, 2);
    s.disp_table.Create(1, 6 * s.nn, 1, s.nlc);
    s.react_table.Create(1, 6 * s.nn, 1, s.nlc);
    TakeDisplacements(s);
    TakeReactions(s);
    s.listing_mode = 1;
    ListDisplacements(s);
    ListMemberForces(s);
    ListReactions(s);
    io.Progress("-" + io.TimeOfDay());
}

// The combinations read, formed and listed.
void ListCombinations(SolverState& s, SolverIo& io) {
    if (s.ncomb < 0 || s.ncomb > kMaxCombinations) io.Fatal(s, kFatalCombinationCount);
    s.comb_names.Create(0, s.ncomb);
    s.comb_terms.Create(0, s.ncomb);
    s.comb_case.Create(0, s.ncomb, 1, s.nlc);
    s.comb_factor.Create(0, s.ncomb, 1, s.nlc);
    if (s.ncomb > 0) {
        Page(s).NewPage();
        s.rst.Line();
        s.rst.Line(FormString(s, form::kCombinationTitle));
        s.lines_left -= 2;
        for (int k = 1; k <= s.ncomb; ++k)
            ReadCombination(s, io, k);
        s.listing_mode = 2;
        ListDisplacements(s);
        ListMemberForces(s);
        ListReactions(s);
        s.rst.FormFeedLine();
        s.rst.FormFeedLine();
    }
    io.Progress("-" + io.TimeOfDay());
}

void Run(SolverState& s, SolverIo& io) {
    StartRun(s, io);
    ReadModelAndFactorise(s, io);
    ReadLoadControl(s, io);
    SolveLoadCases(s, io);
    // Influence mode ends after the last unit-load position: nothing to list or combine.
    if (s.influence <= 0) {
        ListLoadCaseResults(s, io);
        ListCombinations(s, io);
    }
    io.CloseProgressWindow();
    FinishRunFiles(s);
}

} // namespace

void SizeProfileStore(SolverState& s, SolverIo& io) {
    double store = std::floor(double(s.free_memory) / 8.0) - 3000.0;
    const double full = 3.0 * s.nn * (6.0 * s.nn + 1.0);
    if (store >= full) store = full + 1.0;
    io.Progress("Free Area : (Dimension Size) =" + IntegerWithBlank(long(store)) + ":(");
    if (store > 32767) store = 32767;
    io.Progress(IntegerWithBlank(long(store)) + ")\r");
    s.stiffness.capacity = static_cast<float>(store);
    s.stiffness.store.Create(1, static_cast<int>(store));
}

void RunSolver(SolverState& s, SolverIo& io) {
    try {
        Run(s, io);
    } catch (...) {
        // Catches every exception type, so the files are closed whatever ended the run. The bare
        // throw passes the same exception on unchanged.
        CloseRunFiles(s);
        throw;
    }
}

int SolverMain(SolverState& s, SolverIo& io) {
    try {
        RunSolver(s, io);
        return kRunDone;
    } catch (const ProgramStop& e) {
        io.Stopped(e);
        return e.exit_status();
    }
}

} // namespace kvx::solver
