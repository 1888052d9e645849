#pragma once
// The frame of a full-screen program's main(): checks for a terminal, takes
// it over, runs the program and gives the terminal back whatever happens.
#include <functional>

#include "platform/console.h"
#include "platform/terminal/terminal_front_end.h"

namespace ohm {

// Runs `program` on the process's terminal and returns the exit status:
// the program's own; 1 with a message on standard error when there is no
// usable terminal or the program failed unexpectedly; 128 + the signal
// number after SIGINT, SIGTERM, SIGHUP or SIGQUIT. After any other signal
// whose default ends the process, the process ends by that signal, with the
// terminal given back first.
int runFullScreen(const char* name, const std::function<int(Console&, TerminalFrontEnd&)>& program);

}  // namespace ohm
