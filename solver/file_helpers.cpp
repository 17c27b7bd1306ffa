#include "solver/file_helpers.h"

#include <fcntl.h>
#include <unistd.h>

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
    // Without waiting on a FIFO: the reading of the file then refuses what is not a file.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    ::close(fd);
    return -1;
}

} // namespace kvx::solver
