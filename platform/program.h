// The frame of every program's main: one machine, the failure stops, the exit list and the
// terminal restored on every way out.
#pragma once

#include <functional>
#include <memory>

#include "platform/error_stop.h"
#include "platform/front_end.h"
#include "platform/machine.h"

namespace kvx {

// Runs body on a machine shown by the front end the platform chooses (MakeFrontEnd): a
// program that draws on machine.graphics() passes Display::kGraphics and is shown in a
// window where one can open, else in the terminal or headless like a text program.
// At the end the exit list runs, the front end stops and leaves the program's last screen
// (Machine::KeepLastScreen) on the terminal, then one closing line "<program>: <text>"
// follows: the body's Machine::SetEnd line on the standard output after a normal end, on
// the standard error after a failure; after a program stop (ProgramStop: a general error
// stop, a fatal error, a stop by the user) the stop's closing line (for the general error
// stop the Japanese message ending in "(ERR=n)", where it happened and what n means). The exit status is the body's SetEnd status (0
// without one), the stop's status after a program stop, kExitFailed after another
// exception, kExitStopped when no key can come any more (InputEnded).
int RunProgram(const std::function<void(Machine&)>& body, Display display = Display::kText);
// The same on a given front end, or on a given machine whose screen a test reads afterwards.
int RunProgram(std::unique_ptr<FrontEnd> front_end, const std::function<void(Machine&)>& body);
int RunProgram(Machine& machine, const std::function<void(Machine&)>& body);

// Memory freed by a program that builds large tables and frees them stays with the process
// for its next tables instead of going back to the system at each free: a table made after
// another was freed takes no fresh pages, and no large block is unmapped one by one. The
// solver calls it first thing in main.
void KeepFreedMemory();

} // namespace kvx
