// KORVEX, the frame solver.
#include "platform/front_end.h"
#include "solver/kit_solver_io.h"

int main() {
    return kvx::solver::KorvexProgram(kvx::MakeFrontEnd());
}
