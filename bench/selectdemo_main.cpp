// The file selector on its own: selectdemo [directory [wildcard]] shows the files of the
// directory (default: the current one) matching the wildcard (default "*.KMD"); after the
// program ends it prints the selector's result and the chosen path.
#include <cstdio>
#include <string>

#include "kit/file_select.h"
#include "kit/kit.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "";
    const std::string wildcard = argc > 2 ? argv[2] : "*.KMD";
    int16_t result = 0;
    std::string chosen;
    const int status = kvx::RunProgram([&](kvx::Machine& machine) {
        kvx::Kit kit(machine);
        kit.WinInit(1, 32);
        kit.WinCls();
        kvx::FileSelect(kit, dir, wildcard, result, chosen);
    });
    std::printf("result=%d\npath=%s\n", result, chosen.c_str());
    return status;
}
