// What every program's screen does on the window kit: the function-key line off for the
// run, the kit set up, the full-screen window, the file selector, the progress window and
// the program's end (exit status and closing line, Machine::SetEnd). The reordering
// program, the solver and the editor show their screens through it; the plotter, whose
// state holds its own kit, starts with TakeWholeScreen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "platform/machine.h"

namespace kvx {

// The full-screen window as PopupAtCursor takes it (it opens width + 1 columns and
// height + 1 rows): saved and cleared, a frame of blanks.
inline constexpr int kShellScreenWidth = 80;
inline constexpr int kShellScreenHeight = 25;
inline constexpr int kShellPopupFlags = kWinSave | kWinClear;

// The function-key line off: all 25 rows are the program's; on again when the program
// ends, also after a failure stop. Every program's first step.
void TakeWholeScreen(Machine& machine);

class ProgramShell {
  public:
    // The function-key line off (all 25 rows are the program's; on again when the program
    // ends, also after a failure stop) and the kit on the machine.
    explicit ProgramShell(Machine& machine);
    ProgramShell(const ProgramShell&) = delete;
    ProgramShell& operator=(const ProgramShell&) = delete;

    Kit& kit() { return kit_; }
    Machine& machine() { return kit_.machine(); }

    // The screen cleared, the kit set up with a save store of kbytes (expanded memory
    // first), cleared again.
    void StartScreen(int kbytes = 32);
    // The full-screen window, cleared.
    void OpenMainWindow();
    // Closes the program's last window at its end: the screen as it was before stays as
    // the program's last screen (Machine::KeepLastScreen).
    void CloseLastWindow();
    // The file selector on directory ("" = current) and wildcard: the chosen path, or
    // nothing when the user left with ESC.
    std::optional<std::string> ChooseFile(std::string_view directory, std::string_view wildcard);
    // The progress window: a popup beside the cursor (PopupAtCursor), or at a place.
    void OpenProgress(int width, int height);
    void OpenProgressAt(int x0, int y0, int x1, int y1);
    void CloseWindow() { kit_.WinClose(); }
    void Print(std::string_view text) { kit_.WinPrint(text); }
    void PrintAt(int col, int row, std::string_view text);
    std::string TimeOfDay() { return machine().TimeOfDay(); }

  private:
    Kit kit_;
};

// A directory as the closing line names it: the current directory for "".
std::string ShownDirectory(const std::string& directory);

} // namespace kvx
