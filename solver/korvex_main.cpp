// KORVEX, the frame solver.
#include "platform/front_end.h"
#include "platform/program.h"
#include "solver/kit_solver_io.h"

// Runs the solver on a new front end and returns its exit status.
int main() {
    kvx::KeepFreedMemory();
    return kvx::solver::KorvexProgram(kvx::MakeFrontEnd());
}
