// KVXPLOT, the result plotter.
#include "plotter/plotter_program.h"

int main() {
    return kvx::plotter::KvxplotProgram();
}
