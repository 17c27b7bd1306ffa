#include "solver/kit_solver_io.h"

#include "kit/file_select.h"
#include "kit/helpers_screen.h"
#include "platform/program.h"
#include "solver/solver_flow.h"

namespace kvx::solver {

int KitSolverIo::PollKey() {
    int16_t key = 0, scan = 0;
    kit_.KeyPoll(key, scan);
    return key;
}

void KitSolverIo::OpenMainWindow(std::string_view title) {
    PopupAtCursor(kit_, 80, 25, 3, 37);
    kit_.WinCls();
    PrintAt(kit_, 1, 1, title);
}

std::string KitSolverIo::SelectFile(std::string_view dir, std::string_view pattern) {
    int16_t result = 0;
    std::string chosen;
    FileSelect(kit_, dir, pattern, result, chosen);
    return result == 1 ? chosen : std::string();
}

void KitSolverIo::ShowRunFile(std::string_view title, std::string_view dir, std::string_view file) {
    kit_.WinCls();
    kit_.WinColor(6);
    PrintAt(kit_, 1, 1, title);
    kit_.WinColor(4);
    PrintAt(kit_, 2, 3, "PATH = ");
    PrintAt(kit_, 2, 5, "FILE = ");
    kit_.WinColor(7);
    PrintAt(kit_, 10, 3, dir);
    PrintAt(kit_, 10, 5, file);
}

void KitSolverIo::FatalWindow(int code) {
    PopupAtCursor(kit_, 20, 5, 3, 38);
    PrintAt(kit_, 1, 2, "** エラ－ " + ShortNumber(code) + " **");
    PrintAt(kit_, 1, 4, "Hit any key to end");
    int16_t key = 0, scan = 0;
    kit_.KeyWait(key, scan);
    kit_.WinClose();
}

int KorvexMain(Machine& m) {
    m.ConsoleWrite("\x1b[>1h"); // the function-key line off: all 25 rows are ours
    Kit kit(m);
    kit.WinColor(7);
    kit.WinCls();
    kit.WinInit(1, 32);
    kit.WinCls();
    KitSolverIo io(kit);
    SolverState state;
    state.free_memory = m.FreeMemory();
    try {
        RunSolver(state, io);
    } catch (...) {
        m.ConsoleWrite("\x1b[>1l");
        throw;
    }
    m.ConsoleWrite("\x1b[>1l");
    return kRunDone;
}

int KorvexProgram(std::unique_ptr<FrontEnd> front_end) {
    return RunProgram(std::move(front_end), [](Machine& m) { KorvexMain(m); });
}

} // namespace kvx::solver
