// The file selector's list lines: one 29-character line per file (name, extension, size,
// date) in a 32-byte slot of the selector's work area.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_find.h"

namespace kvx {

inline constexpr int kDirLineLength = 29;
inline constexpr int kDirSlotBytes = 32;

// The list line of one file: columns 1-8 the name up to its (last) "." blank-padded, 9 "."
// when there is an extension, 10-13 the extension, 14-20 the size right-aligned, 21 blank,
// 22-29 the date YY/MM/DD. A host name longer than its columns is shortened on screen to
// the columns less one followed by "~"; the whole name stays with the list (DirList).
// Sizes of 10,000,000 bytes and more are shown in kilobytes ("12345K").
void DirLineFormat(const DosFindEntry& entry, std::span<std::uint8_t, kDirLineLength> line);

// Removes every blank (the rest moves left, blanks fill the end); returns the length up
// to the last non-blank byte.
int SqueezeBlanks(std::span<std::uint8_t> text);

// The list in the work area: count slots of 32 bytes from list[0]; bytes 29-30 of a slot
// hold the index of the file's whole name in names (low byte first).
struct DirList {
    std::span<std::uint8_t> slots; // capacity x 32 bytes
    std::vector<std::string> names;
    int count = 0;

    int capacity() const { return static_cast<int>(slots.size() / kDirSlotBytes); }
    std::uint8_t* Line(int i) { return slots.data() + static_cast<std::size_t>(i) * kDirSlotBytes; }
    const std::string& Name(int i) const;
    // Appends a file; false when the list is full.
    bool Add(const DosFindEntry& entry);
    // Selection sort, ascending, bytes compared unsigned: sort mode 1 on columns 1-13 (name,
    // point, extension; lines shown alike are ordered by their whole names), sort mode 0
    // on columns 22-29 (the date text).
    void Sort(int sort_mode);
};

} // namespace kvx
