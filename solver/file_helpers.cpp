#include "solver/file_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "kit/helpers_path.h"
#include "platform/error_stop.h"
#include "platform/names.h"

namespace kvx::solver {

namespace fs = std::filesystem;

std::string ChangeExtension(std::string_view name, std::string_view ext) {
    // SetExtension but for a name without extension, which loses its trailing blanks.
    if (ExtensionDot(name) != std::string_view::npos)
        return SetExtension(std::string(name), std::string(ext));
    const std::size_t end = name.find_last_not_of(' ');
    return SetExtension(std::string(name.substr(0, end + 1)), std::string(ext));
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
