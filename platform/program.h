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
// Exit status: 0 after a normal end; after a general error stop the exit list runs, the
// front end stops and the Japanese message (ending in "(ERR=n)") goes to the standard
// error; status 1. Keys that can no longer come (InputEnded) or any other exception:
// status 2.
int RunProgram(const std::function<void(Machine&)>& body, Display display = Display::kText);
// The same on a given front end, or on a given machine whose screen a test reads afterwards.
int RunProgram(std::unique_ptr<FrontEnd> front_end, const std::function<void(Machine&)>& body);
int RunProgram(Machine& machine, const std::function<void(Machine&)>& body);

} // namespace kvx
