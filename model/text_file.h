// Writing the package's text files: lines ended by CR LF, collected in memory and put in
// place in one step through the atomic writer (platform/atomic_write.h), so that a failure
// never leaves a half-written file where a good one stood.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_write.h"

namespace kvx {

class TextFileWriter {
  public:
    explicit TextFileWriter(std::string path) : path_(std::move(path)) {}

    // A free-text line: the bytes as held, then CR LF.
    void WriteLine(std::string_view text);
    // A value line: the item texts joined by "," with no blanks, then CR LF.
    void WriteValues(std::initializer_list<std::string_view> items);

    // Writes the lines to a temporary file beside the target and renames it over the
    // target. A failure (directory missing, disk full, no permission) removes the
    // temporary file, leaves the target as it was and ends in the general error stop.
    // Without Commit() nothing is written.
    void Commit();

    const std::string& path() const { return path_; }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string path_;
    std::string bytes_;
};

// The size limit of the model inputs (model file, load-case work files, analysis data file,
// the solver's own intermediate files): a model at every capacity is written in under 5 MB,
// so a file above 64 MiB is no such file, and reading it whole could exhaust the memory.
inline constexpr std::size_t kModelInputLimit = std::size_t(64) << 20;
// The size limit of the small text inputs (listing form file, drive settings, node number
// map, digit glyph cache): far above any real one, so that a device read as a file cannot
// fill the memory.
inline constexpr std::size_t kSmallInputLimit = 1 << 20;
// The size limit of a result record file read: 64 MiB, far above the 480 KB of the largest
// (200 members of 2400 bytes).
inline constexpr std::size_t kResultInputLimit = std::size_t(64) << 20;

// The bytes of a file, after an unfinished commit of its model is settled (atomic_write.h).
// It is opened only when it is a regular file (tested on the open file, without waiting on
// a FIFO); one that is missing or not a regular file ends in the error stop 53, a
// permission problem in 70, a file beyond max_bytes in 53; the message names the file and
// the cause.
std::string ReadWholeFile(const std::string& path, std::size_t max_bytes = kModelInputLimit);
// The same, but nothing for a file that does not exist.
std::optional<std::string> ReadFileIfPresent(const std::string& path, std::size_t max_bytes);

// An advisory lock on a program's input file for the length of a run, so that two runs on
// one file cannot interleave their outputs. A file another run holds is the general error
// stop 55 naming it; nothing has been written by then.
class RunLock {
  public:
    explicit RunLock(const std::string& path);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

  private:
    int fd_ = -1;
};

} // namespace kvx
