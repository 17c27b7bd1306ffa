// Running the package's real programs from a test: headless, in a directory, with keys.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kvx::test {

struct Spawned {
    pid_t pid = -1;
};

// Starts build/<program> (e.g. "solver/korvex") in dir on the headless front end typing
// keys; extra holds more "NAME=value" settings. Standard output and error go to
// dir/<log> when log is given, else nowhere.
Spawned StartProgram(const std::string& program, const std::filesystem::path& dir,
                     const std::vector<std::string>& extra = {}, const std::string& keys = "{RET}",
                     const std::string& log = "");
// Its exit status (-1 when killed); -2 when it has not ended within timeout_ms (it is
// killed then).
int WaitProgram(Spawned p, int timeout_ms = 60000);
inline int RunProgram(const std::string& program, const std::filesystem::path& dir,
                      const std::vector<std::string>& extra = {}, const std::string& keys = "{RET}",
                      const std::string& log = "") {
    return WaitProgram(StartProgram(program, dir, extra, keys, log));
}

} // namespace kvx::test
