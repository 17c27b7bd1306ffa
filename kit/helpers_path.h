// File-name helpers shared by the programs: directory and name of a full path, and a file
// name with another extension. Host paths: the separator is "/".
#pragma once

#include <string>

namespace kvx {

// Splits path at its last "/": dir gets everything before it, path everything after it.
// A path without "/" leaves path as it is and empties dir.
void SplitPath(std::string& dir, std::string& path);

// name with the extension ext: the part up to and including the last "." of the name's
// last component, followed by ext; a name without "." gets "." + ext appended (trailing
// blanks kept).
std::string SetExtension(const std::string& name, const std::string& ext);

} // namespace kvx
