// File-name helpers of the solver: derived names, DOS-like lookup of files in the data
// directory, the file-exists test and the drive settings file.
#pragma once

#include <string>
#include <string_view>

namespace kvx::solver {

// The name with its extension replaced: cut at the last "."; a name without one loses its
// trailing blanks and gets "." + ext. "A.B.CDT" + "RNM" gives "A.B.RNM".
std::string ChangeExtension(std::string_view name, std::string_view ext);

// -1 when the file opens for reading, 0 otherwise (a directory gives 0). name is a path.
int DosFileExists(const std::string& name);

// data directory + "/" + name ("" = current directory). When the directory holds a file
// whose name equals name apart from letter case, that file's real name is used, so
// "frame.cdt" finds "FRAME.RNM" and an existing "FRAME.RST" is written over.
std::string DataPath(std::string_view dir, std::string_view name);

// Splits a full path at its last "/": dir gets what is before it, path what follows.
void SplitPath(std::string& dir, std::string& path);

// The drive settings file "DRIVE" in the current directory: one line of two quoted strings
// (data directory, reserved setting). Reading leaves both empty when there is no file.
void ReadDriveSettings(std::string& data_dir, std::string& reserved);
void WriteDriveSettings(const std::string& data_dir, const std::string& reserved);

} // namespace kvx::solver
