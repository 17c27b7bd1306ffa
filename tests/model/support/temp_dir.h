// A fresh directory per test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace kvx::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of the entries in the directory, sorted.
    std::string Listing() const;

  private:
    std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);

} // namespace kvx::test
