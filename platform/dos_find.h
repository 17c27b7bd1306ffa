// Directory search with MS-DOS rules over the host file system: find first / find next over
// the plain files of one directory whose names match a DOS wildcard, case-insensitively,
// in a stable order (by name), with the size and the packed DOS date of each file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// One file found: the host name (whole, never shortened), its size in bytes (sizes beyond
// 32 bits are held at FFFFFFFFh) and its date and time of last change in DOS packing
// (date: (year - 1980) << 9 | month << 5 | day; time: hour << 11 | minute << 5 | second / 2).
struct DosFindEntry {
    std::string name;
    std::uint32_t size = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// DOS wildcard test of one name. The pattern and the name are each split at their last "."
// into a base and an extension (no "." gives an empty extension) and the two halves are
// matched apart: "?" matches one character or nothing at the end of its half, "*" matches
// the rest of its half (what follows it in that half of the pattern is ignored), letters
// match without regard to case. So "*" matches only names without extension, "*.*" every
// name, "*.KMD" "frame2.kmd".
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

// Find first / find next. The search name is a host path whose last component (after the
// last "/") is the wildcard; the part before it is the directory ("" or no "/" at all: the
// current directory; a leading "/" alone: the root). Only plain files take part (attribute
// 0): no directories, devices or hidden files (names beginning with "."). A directory that
// cannot be read finds nothing, quietly.
class DosFind {
  public:
    // Starts a search; false when nothing matches.
    bool FindFirst(std::string_view search_name, DosFindEntry& found);
    // The next match of the search FindFirst started; false at the end.
    bool FindNext(DosFindEntry& found);

  private:
    std::vector<DosFindEntry> matches_;
    std::size_t next_ = 0;
};

// The scope during which a drive error is answered with "ignore". The host reports such
// errors as failed calls, which the search already takes as "nothing found"; so the scope
// only marks where the old handler was installed.
class CritErrIgnoreScope {
  public:
    CritErrIgnoreScope() {}
    ~CritErrIgnoreScope() {}
    CritErrIgnoreScope(const CritErrIgnoreScope&) = delete;
    CritErrIgnoreScope& operator=(const CritErrIgnoreScope&) = delete;
};

// Data files: data directory + "/" + name, an empty directory meaning the current one.
std::string DosJoinPath(std::string_view dir, std::string_view name);

// The name as the directory holds it: the name itself when a file of that exact name is
// there or nothing matches (a new file keeps its name), else the entry that equals it apart
// from letter case, so that "frame.cdt" finds "FRAME.RNM" as on a DOS disk.
std::string DosMatchingName(std::string_view dir, std::string_view name);

// DosJoinPath(dir, DosMatchingName(dir, name)).
std::string DosDataPath(std::string_view dir, std::string_view name);

} // namespace kvx
