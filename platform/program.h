// The frame of every program's main: one machine, the failure stops, the exit list and the
// terminal restored on every way out.
#pragma once

#include <functional>
#include <memory>

#include "platform/front_end.h"
#include "platform/machine.h"

namespace kvx {

// Runs body on a machine shown by the front end the platform chooses (MakeFrontEnd): a
// program that draws on machine.graphics() passes Display::kGraphics and is shown in a
// window where one can open, else in the terminal or headless like a text program.
// Exit status: 0 after a normal end; after a program stop (ProgramStop: a general error
// stop, a fatal error, a stop by the user) the exit list runs, the front end stops and the
// stop's message (for the general error stop the Japanese one, ending in "(ERR=n)") goes
// to the standard error; the status is the stop's (1 for a general error stop). Keys that
// can no longer come (InputEnded) or any other exception: status 2.
int RunProgram(const std::function<void(Machine&)>& body, Display display = Display::kText);
// The same on a given front end, or on a given machine whose screen a test reads afterwards.
int RunProgram(std::unique_ptr<FrontEnd> front_end, const std::function<void(Machine&)>& body);
int RunProgram(Machine& machine, const std::function<void(Machine&)>& body);

} // namespace kvx
