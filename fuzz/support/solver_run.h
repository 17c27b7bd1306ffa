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

// The structure records of a sound portal frame (four nodes, three members), for targets
// that fuzz what follows them in an analysis data file.
inline constexpr char kPortalStructure[] = "PORTAL FRAME\r\n"
                                           "4,1,2,3,0,0\r\n"
                                           "1,0,0,0,111111,0\r\n"
                                           "2,0,3,0,0,0\r\n"
                                           "3,6,3,0,0,0\r\n"
                                           "4,6,0,0,111111,0\r\n"
                                           "1,2.05E+08,7.9E+07,1.2E-05\r\n"
                                           "1,.0118,.00468,.00468,2.1E-07,1.6E-05,1.6E-04\r\n"
                                           "2,.0084,.0042,.0042,1.1E-07,1.3E-05,2.4E-04\r\n"
                                           "1,1,2,1,1,0,0\r\n"
                                           "2,2,3,1,2,0,0\r\n"
                                           "3,4,3,1,1,0,0\r\n";

} // namespace kvx::fuzz
