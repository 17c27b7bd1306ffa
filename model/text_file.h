// Writing the package's text files: lines ended by CR LF, collected in memory and put in
// place in one step through the atomic writer (platform/atomic_write.h), so that a failure
// never leaves a half-written file where a good one stood.
#pragma once

#include <cstddef>
#include <initializer_list>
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

// No limit on the size of a file read whole.
inline constexpr std::size_t kNoSizeLimit = static_cast<std::size_t>(-1);
// The size limit of the small text inputs (listing form file, drive settings, node number
// map): far above any real one, so that a device read as a file cannot fill the memory.
inline constexpr std::size_t kSmallInputLimit = 1 << 20;

// The bytes of a file, after an unfinished commit of its model is settled (atomic_write.h).
// It is opened only when it is a regular file (tested on the open file, without waiting on
// a FIFO); one that is missing or not a regular file ends in the error stop 53, a
// permission problem in 70, a file beyond max_bytes in 53; the message names the file and
// the cause.
std::string ReadWholeFile(const std::string& path, std::size_t max_bytes = kNoSizeLimit);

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
