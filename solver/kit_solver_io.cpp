#include "solver/kit_solver_io.h"

#include "kit/colours.h"
#include "kit/helpers_screen.h"
#include "model/number_text.h"
#include "platform/cp932.h"
#include "platform/program.h"
#include "solver/file_helpers.h"
#include "solver/solver_flow.h"

namespace kvx::solver {

int KitSolverIo::PollKey() {
    // Polled once per equation in a back substitution: most polls find nothing waiting.
    if (!kit_.machine().BiosKeySense()) return 0;
    int16_t key = 0, scan = 0;
    kit_.KeyPoll(key, scan);
    return key;
}

void KitSolverIo::OpenMainWindow(std::string_view title) {
    shell_.OpenMainWindow();
    shell_.PrintAt(1, 1, title);
}

std::string KitSolverIo::SelectFile(std::string_view dir, std::string_view pattern) {
    return shell_.ChooseFile(dir, pattern).value_or(std::string());
}

void KitSolverIo::ShowRunFile(std::string_view title, std::string_view dir, std::string_view file) {
    kit_.WinCls();
    kit_.WinColor(colour::kYellow);
    PrintAt(kit_, 1, 1, title);
    kit_.WinColor(colour::kGreen);
    PrintAt(kit_, 2, 3, "PATH = ");
    PrintAt(kit_, 2, 5, "FILE = ");
    kit_.WinColor(colour::kWhite);
    // Host names are UTF-8, the screen Shift-JIS.
    PrintAt(kit_, 10, 3, HostToScreen(dir));
    PrintAt(kit_, 10, 5, HostToScreen(file));
}

void KitSolverIo::FatalWindow(int code) {
    fatal_code_ = code;
    PopupAtCursor(kit_, 20, 5, 3, 38);
    PrintAt(kit_, 1, 2, "** エラ－ " + IntegerWithBlank(code) + " **");
    PrintAt(kit_, 1, 4, "Hit any key to end");
    // The window stays on the terminal as the program's last screen. With no key to come
    // the run still ends as the fatal error it is.
    shell_.machine().KeepLastScreen();
    int16_t key = 0, scan = 0;
    try {
        kit_.KeyWait(key, scan);
    } catch (const InputEnded&) {
    }
    kit_.WinClose();
}

namespace {

// The closing line of a run: the files written, or why it ended early.
std::string EndLine(const SolverState& s, const KitSolverIo& io, const ProgramStop* stop) {
    const std::string listing = ChangeExtension(s.file_name, "RST");
    const std::string where = " in " + ShownDirectory(s.data_directory);
    if (!stop) return listing + ", .DSP, .FRC, .RAC, .DSS written" + where;
    if (io.fatal_code() != 0)
        return std::string(stop->what()) + "; the listing " + listing + where + " ends with it";
    return stop->message();
}

} // namespace

int KorvexMain(Machine& m) {
    ProgramShell shell(m);
    shell.kit().WinColor(colour::kWhite);
    shell.StartScreen();
    KitSolverIo io(shell);
    SolverState state;
    state.free_memory = m.FreeMemory();
    try {
        RunSolver(state, io);
    } catch (const ErrorStop&) {
        throw; // the platform shows the general error stop's message
    } catch (const ProgramStop& stop) {
        m.SetEnd(stop.exit_status(), EndLine(state, io, &stop));
        return stop.exit_status();
    }
    m.SetEnd(kRunDone, EndLine(state, io, nullptr));
    return kRunDone;
}

int KorvexProgram(std::unique_ptr<FrontEnd> front_end) {
    return RunProgram(std::move(front_end), [](Machine& m) { KorvexMain(m); });
}

} // namespace kvx::solver
