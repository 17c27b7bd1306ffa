#include <string>

#include "model/model_data.h"
#include "platform/cp932.h"

#include "solver/listing.h"
#include "solver/result_files.h"
#include "solver/solver_io.h"

namespace kvx::solver {

void CloseRunFiles(SolverState& s) {
    s.cdt.reset();
    s.dsp.Discard(), s.frc.Discard(), s.rac.Discard(), s.dss.clear();
    s.ind = {}, s.inf = {}, s.inr = {};
    struct Unlock {
        SolverState& s;
        ~Unlock() { s.lock.reset(); }
    } unlock{s};
    s.rst.Close();
}

namespace {

struct FatalMeaning {
    int code;
    const char* text;
};
// The texts spell the capacities out; a changed capacity must change its text.
static_assert(kMaxNodes == 200 && kMaxMaterials == 10 && kMaxSections == 100 &&
              kMaxMembers == 200 && kMaxElasticSupports == 50 && kMaxInclinedNodes == 20 &&
              kMaxLoadCases == 50 && kMaxCombinations == 50);
constexpr FatalMeaning kFatalMeanings[] = {
    {kFatalNodeCount, "a node count outside 1..200"},
    {kFatalMaterialCount, "a material count outside 1..10"},
    {kFatalSectionCount, "a section count outside 1..100"},
    {kFatalMemberCount, "a member count outside 1..200"},
    {kFatalElasticSupportCount, "an elastic support count outside 0..50"},
    {kFatalInclinedNodeCount, "an inclined node count outside 0..20, or a load case count outside "
                              "1..50 (in influence-line mode more than 50 nodes)"},
    {kFatalCombinationCount,
     "a combination count outside 0..50, or a combination term naming no load case"},
    {kFatalNodeRecord, "a bad node record (node number, restraint digits or master node)"},
    {kFatalMaterialRecord, "a bad material record"},
    {kFatalSectionRecord, "a bad section record"},
    {kFatalMemberRecord, "a bad member or elastic support record (end node, material, section, "
                         "zero length, end-connection digits or reference node)"},
    {kFatalInclinedNodeRecord, "a bad inclined node record, or three nodes that span no plane"},
    {kFatalStoreTooSmall, "the profile store is too small for the model"},
    {kFatalNonPositivePivot, "a pivot that is not positive: the frame is a mechanism (not enough "
                             "supports, or hinges everywhere)"},
    {kFatalNodeLoad, "a node load naming no node"},
    {kFatalMemberLoad, "a member load naming no member"},
    {kFatalTemperatureLoad, "a temperature load naming no member"},
    {kFatalPrestressLoad, "a prestress load naming no member"},
    {kFatalPrescribedDisplacement, "a prescribed displacement naming no node"},
};

// What a fatal error found, and for a load the case and the record it stopped at (UTF-8).
std::string FatalText(const SolverState& s, int code) {
    std::string text = "fatal error " + std::to_string(code);
    for (const FatalMeaning& m : kFatalMeanings)
        if (m.code == code) text += ", " + std::string(m.text);
    // In influence-line mode a 501 may be a unit-load position, which no record holds.
    const bool load = (code == kFatalNodeLoad && s.influence <= 0) || code == kFatalMemberLoad ||
                      code == kFatalTemperatureLoad || code == kFatalPrestressLoad ||
                      code == kFatalPrescribedDisplacement;
    if (load && s.cdt && s.case_read > 0)
        text += " (load case " + std::to_string(s.case_read) + ", record at " +
                Cp932ToUtf8(s.cdt->LastItemPlace()) + ")";
    return text;
}

void ErrorLine(SolverState& s, int code) {
    if (!s.rst.IsOpen()) return;
    s.rst.Line();
    s.rst.Line("** エラ－ " + FormatPicture("####", {double(code)}) + " **");
}

} // namespace

void FatalError(SolverState& s, SolverIo& io, int code) {
    const std::string text = FatalText(s, code);
    try {
        io.FatalWindow(code);
    } catch (...) {
        // The window could not wait for its key (no keys can come): the listing still
        // gets its error line.
        ErrorLine(s, code);
        CloseRunFiles(s);
        throw;
    }
    ErrorLine(s, code);
    CloseRunFiles(s);
    throw ProgramStop(kExitFailed, {}, text);
}

void StopRun(SolverState& s, const std::string& why) {
    FinishRunFiles(s);
    throw ProgramStop(kExitStopped, why, why);
}

} // namespace kvx::solver
