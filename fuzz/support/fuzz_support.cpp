/*
 * Gives a fuzzing process one private temporary directory and small file helpers that work in it
 * through relative names. FreshWorkDir has to run first, because it makes that directory current
 * and the helpers resolve plain names against the current directory. The directory's path is held
 * in a single static string, which the exit handler reads to delete the tree. Set-up failures such
 * as an unwritable file abort, so they cannot pass for a rejected input.
 */
#include "fuzz/support/fuzz_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace kvx::fuzz {

namespace fs = std::filesystem;

namespace {

std::string& WorkDir() {
    static std::string dir;
    return dir;
}

void RemoveWorkDir() {
    // The error_code overload keeps a failed removal from throwing during process exit.
    std::error_code ec;
    if (!WorkDir().empty()) fs::remove_all(WorkDir(), ec);
}

} // namespace

void FreshWorkDir() {
    if (WorkDir().empty()) {
        // Memory-backed where there is one: a disk file system slows down under millions of
        // files created and removed.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string tmpl = (base / "kvx_fuzz_XXXXXX").string();
        // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
        if (!mkdtemp(tmpl.data())) std::abort();
        WorkDir() = tmpl;
        // Registered after the static string was constructed, so the handler runs before that
        // string is destroyed.
        std::atexit(RemoveWorkDir);
    }
    fs::current_path(WorkDir());
    for (const auto& e : fs::directory_iterator(WorkDir()))
        fs::remove_all(e.path());
}

void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) std::abort();
}

std::string ReadFile(const std::string& name) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::string& name) {
    return fs::exists(name);
}

std::string ListDir() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets callers compare with a literal.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

std::string FormBytes() {
    static const std::string form = [] {
        std::ifstream f(std::string(KVX_SOURCE_DIR) + "/data/FORM.dat", std::ios::binary);
        std::string b{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (b.empty()) std::abort();
        return b;
    }();
    return form;
}

void CopyForm() {
    WriteFile("FORM.dat", FormBytes());
}

} // namespace kvx::fuzz
