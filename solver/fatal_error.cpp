#include <string>

#include "solver/listing.h"
#include "solver/solver_io.h"

namespace kvx::solver {

// Closes the run's files; the listing ends where it was.
void CloseRunFiles(SolverState& s) {
    s.cdt.reset();
    s.rst.Close();
}

void FatalError(SolverState& s, SolverIo& io, int code) {
    io.FatalWindow(code);
    if (s.rst.IsOpen()) {
        s.rst.Line();
        s.rst.Line("** エラ－ " + FormatPicture("####", {double(code)}) + " **");
    }
    CloseRunFiles(s);
    throw FatalStop{code};
}

} // namespace kvx::solver
