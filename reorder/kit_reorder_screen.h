// The reordering program on the program shell of the window kit, and its main routine.
#pragma once

#include "kit/program_shell.h"
#include "platform/machine.h"
#include "reorder/reorder_screen.h"

namespace kvx::reorder {

class KitReorderScreen : public ReorderScreen {
  public:
    explicit KitReorderScreen(ProgramShell& shell) : shell_(shell) {}
    void OpenMainWindow() override;
    void PrintAt(int col, int row, std::string_view text) override {
        shell_.PrintAt(col, row, text);
    }
    std::optional<std::string> ChooseFile(const std::string& directory,
                                          const std::string& wildcard) override {
        return shell_.ChooseFile(directory, wildcard);
    }
    void OpenProgress() override { shell_.OpenProgress(kProgressWidth, kProgressHeight); }
    void ProgressPrint(std::string_view text) override { shell_.Print(text); }
    void CloseProgress() override { shell_.CloseWindow(); }
    void CloseMainWindow() override { shell_.CloseLastWindow(); }
    std::string TimeOfDay() override { return shell_.TimeOfDay(); }

  private:
    ProgramShell& shell_;
};

// The program on one machine: the shell, the flow, and the end told: the files written and
// the band widths, or that no model was chosen (exit status kExitStopped).
void KrvxrnmMain(Machine& machine);

} // namespace kvx::reorder
