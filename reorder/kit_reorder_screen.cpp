#include "reorder/kit_reorder_screen.h"

#include "kit/file_select.h"
#include "kit/helpers_screen.h"
#include "reorder/reorder_flow.h"

namespace kvx::reorder {

void KitReorderScreen::OpenMainWindow() {
    // The program draws no graphics: screen mode 0 leaves nothing to do here.
    kit_.WinInit(1, 32);
    kit_.WinCls();
    PopupAtCursor(kit_, kMainWindowWidth, kMainWindowHeight, kPopupFlags, kPopupFrame);
    kit_.WinCls();
}

void KitReorderScreen::PrintAt(int col, int row, std::string_view text) {
    kvx::PrintAt(kit_, col, row, text);
}

std::optional<std::string> KitReorderScreen::ChooseFile(const std::string& directory,
                                                        const std::string& wildcard) {
    int16_t result = 0;
    std::string chosen;
    FileSelect(kit_, directory, wildcard, result, chosen);
    if (result != 1) return std::nullopt;
    return chosen;
}

void KitReorderScreen::OpenProgress() {
    PopupAtCursor(kit_, kProgressWidth, kProgressHeight, kPopupFlags, kPopupFrame);
}

void KitReorderScreen::ProgressPrint(std::string_view text) {
    kit_.WinPrint(text);
}

void KitReorderScreen::CloseProgress() {
    kit_.WinClose();
}

void KitReorderScreen::CloseMainWindow() {
    kit_.WinClose();
}

std::string KitReorderScreen::TimeOfDay() {
    return kit_.machine().TimeOfDay();
}

void KrvxrnmMain(Machine& machine) {
    machine.ConsoleWrite("\x1b[>1h");
    machine.AddExitRoutine([&machine] { machine.ConsoleWrite("\x1b[>1l"); });
    Kit kit(machine);
    KitReorderScreen screen(kit);
    ReorderState state;
    RunReorder(screen, state);
}

} // namespace kvx::reorder
