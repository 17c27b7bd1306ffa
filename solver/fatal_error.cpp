#include <string>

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

void ErrorLine(SolverState& s, int code) {
    if (!s.rst.IsOpen()) return;
    s.rst.Line();
    s.rst.Line("** エラ－ " + FormatPicture("####", {double(code)}) + " **");
}

} // namespace

void FatalError(SolverState& s, SolverIo& io, int code) {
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
    throw ProgramStop(kExitFailed, {}, "fatal error " + std::to_string(code));
}

void StopRun(SolverState& s, const std::string& why) {
    FinishRunFiles(s);
    throw ProgramStop(kExitStopped, why, why);
}

} // namespace kvx::solver
