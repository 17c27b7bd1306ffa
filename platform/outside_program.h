// Starting an outside program (the command interpreter, a text editor) with the terminal
// handed to it. The program is started from an argument vector, never through a shell
// command line, so no byte of its arguments is read as shell syntax.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"

namespace kvx {

struct OutsideRun {
    bool started = false; // false: it could not be started, `why` says why
    int status = 0;       // its exit status, or 128 + the signal that ended it
    std::string why;
};

// Hands the machine's terminal over (FrontEnd::ReleaseTerminal), starts argv[0] (looked up
// in PATH when it holds no "/") with argv as its arguments and the environment as it is,
// waits for it and takes the terminal back with a full redraw: however it ended (a shell
// killed with its own group in the foreground too), this process group gets the foreground
// back and the terminal its mode of before. While it runs, an interrupt or quit typed at
// the terminal goes to it alone. A program that cannot be started, or a terminal that
// cannot be handed over, comes back as started = false; it never ends the caller.
OutsideRun RunOutsideProgram(Machine& m, const std::vector<std::string>& argv);

} // namespace kvx
