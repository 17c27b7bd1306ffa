#include "solver/file_helpers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/error_stop.h"

namespace kvx::solver {

namespace fs = std::filesystem;

std::string ChangeExtension(std::string_view name, std::string_view ext) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        return std::string(name.substr(0, dot + 1)) + std::string(ext);
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ')
        --end;
    return std::string(name.substr(0, end)) + "." + std::string(ext);
}

int DosFileExists(const std::string& name) {
    std::error_code ec;
    if (name.empty() || fs::is_directory(name, ec)) return 0;
    std::ifstream in(name, std::ios::binary);
    return in.is_open() ? -1 : 0;
}

} // namespace kvx::solver
