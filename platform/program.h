// The frame of every program's main: one machine, the failure stops, the exit list and the
// terminal restored on every way out.
#pragma once

#include <functional>
#include <memory>

#include "platform/front_end.h"
#include "platform/machine.h"

namespace kvx {

// The exit status of every program.
enum ExitStatus : int {
    kExitDone = 0,    // normal end: the work done, its files written
    kExitFailed = 1,  // a failure: a general error stop, the solver's fatal error window,
                      // a file that cannot be written, any other failure
    kExitStopped = 2, // ended early without a failure: ESC in the program's file selector,
                      // a stop key (C, B), no more keys (input closed, key script used up)
};
// Killed by a signal (SIGTERM, SIGINT, SIGHUP): 128 + the signal number, as the shell tells.

// Runs body on a machine shown by the front end the platform chooses (MakeFrontEnd): a
// program that draws on machine.graphics() passes Display::kGraphics and is shown in a
// window where one can open, else in the terminal or headless like a text program.
// At the end the exit list runs, the front end stops and leaves the program's last screen
// (Machine::KeepLastScreen) on the terminal, then one closing line "<program>: <text>"
// follows: the body's Machine::SetEnd line on the standard output after a normal end, on
// the standard error after a failure; after a general error stop its Japanese message
// (ending in "(ERR=n)"). The exit status is the body's SetEnd status (0 without one),
// kExitFailed after an error stop or another exception, kExitStopped when no key can come
// any more (InputEnded).
int RunProgram(const std::function<void(Machine&)>& body, Display display = Display::kText);
// The same on a given front end, or on a given machine whose screen a test reads afterwards.
int RunProgram(std::unique_ptr<FrontEnd> front_end, const std::function<void(Machine&)>& body);
int RunProgram(Machine& machine, const std::function<void(Machine&)>& body);

} // namespace kvx
