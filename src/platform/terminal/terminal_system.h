#pragma once
// The operating system as the program sees it: the free memory, and the
// user's command interpreter, run on the terminal's normal screen.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/terminal/terminal_front_end.h"

namespace ohm {

// The memory the system could still give, in bytes, at most 2^31 - 1.
std::int64_t systemFreeMemory();

class TerminalSystem : public System {
public:
    TerminalSystem(TerminalFrontEnd& terminal, Console& console) : terminal_(terminal), console_(console) {}

    std::int64_t freeMemory() override { return systemFreeMemory(); }

    // Leaves full-screen mode, clears the normal screen in the console's
    // colour pair and shows the console's text from its top, runs $SHELL
    // (else /bin/sh) interactively in the current directory, where EXIT ends
    // it just as exit does, and comes back with a full repaint.
    // Raises error 53 when the interpreter does not exist and 75 when it
    // cannot be started.
    void runCommandInterpreter() override;

private:
    // Waits for the interpreter to end, ending it too when the program must
    // end; `foregroundOf` is the terminal its group has, or -1.
    void waitForInterpreter(pid_t pid, int foregroundOf);

    TerminalFrontEnd& terminal_;
    Console& console_;
};

// The "MemAvailable" figure of a /proc/meminfo text in bytes, or -1.
std::int64_t memAvailable(std::string_view meminfo);

// The console's text as UTF-8 lines: rows up to the last one that is not
// blank, each without its trailing blanks, each ended by CR LF.
std::string consoleText(const Console& console);

// How a command interpreter is started so that EXIT leaves it: its
// arguments, the variables to add to its environment, and the start-up
// script it reads from descriptor `scriptFd` (empty when it reads none).
struct ShellLaunch {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string script;
};
ShellLaunch shellLaunch(const std::string& shell, int scriptFd, const char* userEnv);

}  // namespace ohm
