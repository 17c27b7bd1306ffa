/*
 * Plays the user and the screen for a run without a display: keys and the file choice come from
 * the script, and what would be shown is kept in members.
 */
#include "solver/headless_io.h"

namespace kvx::solver {

int HeadlessSolverIo::PollKey() {
    // An empty script reads as no key waiting. A scripted 0 does the same for one poll, so 0, 0,
    // 27 delivers key 27 at the third.
    if (keys.empty()) return 0;
    const int k = keys.front();
    keys.pop_front();
    return k;
}

std::string HeadlessSolverIo::SelectFile(std::string_view dir, std::string_view pattern) {
    select_dir = dir;
    select_pattern = pattern;
    return selected_path;
}

void HeadlessSolverIo::ShowRunFile(std::string_view title, std::string_view dir,
                                   std::string_view file) {
    main_title = title;
    shown_dir = dir;
    shown_file = file;
}

void HeadlessSolverIo::FatalWindow(int code) {
    fatal_codes.push_back(code);
    // The window waits for one key; a script without one does not block.
    if (!keys.empty()) keys.pop_front();
}

void HeadlessSolverIo::Stopped(const ProgramStop& stop) {
    // The error type is tested first because it is also a ProgramStop. A stop by FatalError leaves
    // no text here; its code was recorded by FatalWindow.
    if (const auto* e = dynamic_cast<const ErrorStop*>(&stop)) {
        error_stops.push_back(ErrorStopMessage(e->number()));
        error_shown.push_back(e->message());
    } else if (stop.exit_status() == kExitStopped)
        stop_message = stop.message();
}

} // namespace kvx::solver
