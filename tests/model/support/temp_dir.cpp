/*
 * Makes a uniquely named directory under the system's temporary path, keeps its path for listing
 * and for the removal in the destructor, and writes test files byte for byte.
 */
#include "model/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace kvx::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvx-model-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so tmpl holds the real name only after this call.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Removing entries needs write and search permission on their directory, so a test may leave
    // path_ itself read-only; ec keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets tests compare the whole text.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names)
        out += n + "\n";
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

} // namespace kvx::test
