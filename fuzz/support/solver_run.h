// A whole solver run for the fuzz targets: the current directory holds FORM.dat and the
// analysis data file "F.CDT" (and "F.RNM" when given); the run must end in one of its exit
// statuses, never in an escaping exception or a sanitizer report.
#pragma once

#include <string>
#include <string_view>

namespace kvx::fuzz {

// Runs the solver headless on cdt, and on the node number map rnm unless rnm is a null view
// (an empty map file is a case of its own), in a fresh work directory.
// free_memory > 0 sets the free-memory figure. Returns the exit status.
int RunSolverOn(std::string_view cdt, std::string_view rnm = {}, long free_memory = 0);

} // namespace kvx::fuzz
