/*
 * Checks the terminal's capabilities before taking it over, then runs the program inside a try
 * block whose handlers turn each kind of exception into an exit status.
 */
#include "platform/terminal/full_screen_run.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "platform/fault.h"

namespace ohm {

int runFullScreen(const char* name, const std::function<int(Console&, TerminalFrontEnd&)>& program) {
    TerminalCaps caps = readTerminalCaps(1, nullptr, false);
    if (const std::string problem = terminalProblem(caps); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, problem.c_str());
        return 1;
    }
    // The terminal object ends (and gives the terminal back) before any
    // message is written.
    std::string failure;
    try {
        Console console;
        // Locals are destroyed in reverse order, so the terminal ends first, while the console it
        // was built on still exists.
        TerminalFrontEnd terminal(console, std::move(caps));
        return program(console, terminal);
    } catch (const TerminalExit& e) {
        if (e.signal != 0) {
            // Ending by a signal skips the stdio flush of a normal exit, so buffered output is
            // written now.
            std::fflush(nullptr);
            endBySignal(e.signal);
        }
        return e.status;
    } catch (const Fault& f) {
        failure = "unexpected error " + std::to_string(f.number);
    } catch (const std::exception& e) {
        failure = std::string("unexpected error: ") + e.what();
    } catch (...) {
        failure = "unexpected error";
    }
    std::fprintf(stderr, "%s: %s\n", name, failure.c_str());
    return 1;
}

}  // namespace ohm
