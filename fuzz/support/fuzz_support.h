// Shared by the fuzz targets: a private working directory per process, file helpers, and the
// rule that a reader may only end in its own typed error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvx::fuzz {

// Makes a fresh temporary directory the current directory (once per process) and empties it
// on every later call, so each input starts from the same files.
void FreshWorkDir();

void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& name);
bool FileExists(const std::string& name);
// Names of the files in the current directory, sorted, joined by " ".
std::string ListDir();

// The listing form file of the package, copied into the current directory.
void CopyForm();
std::string FormBytes();

inline std::string Bytes(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace kvx::fuzz
