// The file-exists test and the file selector: the dialog through which every program lets
// the user pick its input file from a directory listing. Paths are host paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kvx {

// found = -1 when at least one plain file matches name (a host path whose last component
// may hold DOS wildcards), else 0. Blanks around the name are trimmed; a long name is
// searched whole.
void FileExists(std::string_view name, int16_t& found);
// FileExists as a truth value.
bool FileFound(std::string_view name);

// Lets the user pick a file in directory path ("" = the current directory) among those
// matching wildcard. result 1: chosen = the directory, "/" and the file's whole name
// (only the name for the current directory); result 2: the user left with ESC (chosen is
// not changed). The selector uses the field table and field text area: the caller's
// form fields are gone afterwards. View and sort mode are kept in the kit for the run.
void FileSelect(Kit& kit, std::string_view path, std::string_view wildcard, int16_t& result,
                std::string& chosen);

// Selector work area in the field text area (offsets from its start).
inline constexpr int kSelectPathBytes = 45;
inline constexpr int kSelectWildcardAt = 46;
inline constexpr int kSelectWildcardBytes = 12;
inline constexpr int kSelectListAt = 64;

// Number of list slots a store holds: (window stack start - 1024 - 64) / 32.
int FileSelectCapacity(const Kit& kit);

} // namespace kvx
