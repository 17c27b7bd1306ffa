#include "kit/program_shell.h"

#include <filesystem>

#include "kit/colours.h"
#include "kit/file_select.h"
#include "kit/helpers_screen.h"

namespace kvx {

namespace {
constexpr const char* kFunctionKeyLineOff = "\x1b[>1h";
constexpr const char* kFunctionKeyLineOn = "\x1b[>1l";
} // namespace

void TakeWholeScreen(Machine& machine) {
    machine.ConsoleWrite(kFunctionKeyLineOff);
    machine.AddExitRoutine([&machine] { machine.ConsoleWrite(kFunctionKeyLineOn); });
}

ProgramShell::ProgramShell(Machine& machine) : kit_(machine) {
    TakeWholeScreen(machine);
}

void ProgramShell::StartScreen(int kbytes) {
    kit_.WinCls();
    kit_.WinInit(1, kbytes);
    kit_.WinCls();
}

void ProgramShell::OpenMainWindow() {
    PopupAtCursor(kit_, kShellScreenWidth, kShellScreenHeight, kShellPopupFlags,
                  colour::kPopupFrame);
    kit_.WinCls();
}

void ProgramShell::CloseLastWindow() {
    machine().KeepLastScreen();
    kit_.WinClose();
}

std::optional<std::string> ProgramShell::ChooseFile(std::string_view directory,
                                                    std::string_view wildcard) {
    int16_t result = 0;
    std::string chosen;
    FileSelect(kit_, directory, wildcard, result, chosen);
    if (result != 1) return std::nullopt;
    return chosen;
}

void ProgramShell::OpenProgress(int width, int height) {
    PopupAtCursor(kit_, width, height, kShellPopupFlags, colour::kPopupFrame);
}

void ProgramShell::OpenProgressAt(int x0, int y0, int x1, int y1) {
    kit_.WinOpen(x0, y0, x1, y1, kShellPopupFlags, colour::kPopupFrame);
}

void ProgramShell::PrintAt(int col, int row, std::string_view text) {
    // Qualified because the member of the same name hides the free function.
    kvx::PrintAt(kit_, col, row, text);
}

std::string ShownDirectory(const std::string& directory) {
    if (!directory.empty()) return directory;
    // With the error code current_path reports failure without throwing, and "." stands in for the
    // directory.
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

} // namespace kvx
