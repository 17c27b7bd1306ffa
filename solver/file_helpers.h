// File-name helpers of the solver: derived names and the file-exists test. Data files are
// found with the platform's DosDataPath (DOS-like, case-insensitive).
#pragma once

#include <string>
#include <string_view>

namespace kvx::solver {

// The name with its extension replaced: cut at the last "."; a name without one loses its
// trailing blanks and gets "." + ext. "A.B.CDT" + "RNM" gives "A.B.RNM".
std::string ChangeExtension(std::string_view name, std::string_view ext);

// -1 when the file opens for reading, 0 otherwise (a directory gives 0). name is a path.
int DosFileExists(const std::string& name);

} // namespace kvx::solver
