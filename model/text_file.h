// Writing the package's text files: lines ended by CR LF, collected in memory and put in
// place in one step, so that a failure never leaves a half-written file where a good one
// stood.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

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

// The bytes of a file; one that cannot be opened (missing, a directory) ends in the error
// stop 53.
std::string ReadWholeFile(const std::string& path);

// Writes bytes to path through a temporary file beside it and a rename (as Commit()).
void ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace kvx
