/*
 * Connects the reordering flow to the window shell and reports how the run ended. KrvxrnmMain owns
 * shell, screen and state for one run, and the end message is built from what RunReorder left in
 * the state.
 */
#include "reorder/kit_reorder_screen.h"

#include "platform/program.h"
#include "reorder/reorder_flow.h"

namespace kvx::reorder {

void KitReorderScreen::OpenMainWindow() {
    // The program draws no graphics: screen mode 0 leaves nothing to do here.
    shell_.StartScreen();
    shell_.OpenMainWindow();
}

void KrvxrnmMain(Machine& machine) {
    ProgramShell shell(machine);
    KitReorderScreen screen(shell);
    ReorderState state;
    RunReorder(screen, state);
    // RunReorder sets this name only after a file was chosen, so empty means the selector was
    // left.
    if (state.analysis_file_name.empty()) {
        machine.SetEnd(kExitStopped, "no model file chosen; nothing was written");
        return;
    }
    machine.SetEnd(kExitDone, state.analysis_file_name + ", " + state.map_file_name +
                                  " written in " + ShownDirectory(state.data_directory) +
                                  "; band width " + std::to_string(state.old_band_width) + " -> " +
                                  std::to_string(state.new_band_width));
}

} // namespace kvx::reorder
