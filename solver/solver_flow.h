// The whole run of the solver: start-up, file choice, capacity checks, store sizing, the
// stiffness phases, the load case loop, the output phase and the combinations.
#pragma once

#include "platform/program.h"
#include "solver/solver_io.h"

namespace kvx::solver {

// Exit status of a run.
enum RunStatus : int {
    kRunDone = kExitDone,       // normal end
    kRunFailed = kExitFailed,   // fatal error window or general error stop
    kRunStopped = kExitStopped, // stopped with the key C or B (results hold the cases finished), or
                                // the file selector left without a choice
};

// Runs the solver on the state (fresh, or with settings such as free_memory preset). The
// listing form file "FORM.dat" and "DRIVE" are in the current directory. A run that ends
// early closes its files and throws its ProgramStop on, with the exit status above.
void RunSolver(SolverState& s, SolverIo& io);
// RunSolver for a program frame of its own (tests, fuzzing, benchmarks): the stop is
// passed to io.Stopped and its exit status returned.
int SolverMain(SolverState& s, SolverIo& io);

// Profile store size S from the free-memory figure, shown in the progress window.
void SizeProfileStore(SolverState& s, SolverIo& io);

} // namespace kvx::solver
