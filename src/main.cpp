// Wires the real platform to the program.
#include <cstdio>
#include <cstring>

#include "platform/disk_files.h"
#include "platform/platform.h"
#include "platform/spooler_printer.h"
#include "platform/terminal/full_screen_run.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_system.h"
#include "platform/text_only_display.h"
#include "program/start_up.h"

namespace {

const char* const USAGE =
    "Usage: ohmwise [--help | --version]\n"
    "\n"
    "OHMWISE is a full-screen, keyboard-driven calculator suite for electronics:\n"
    "a scientific calculator, a formula solver, a complex number calculator, a\n"
    "number base converter, an E12 resistor finder and a voltage divider designer.\n"
    "\n"
    "Start it without arguments in a terminal of at least 80x25 characters. It\n"
    "keeps its colour settings (OHMWISE.CLR), formula files (.FRM) and results\n"
    "files (.RES) in the current directory. To quit, press Esc in the main menu,\n"
    "then Enter.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("ohmwise " OHMWISE_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "ohmwise: unknown argument '%s'\n\n%s", argv[1], USAGE);
        return 2;
    }
    return ohm::runFullScreen("ohmwise", [](ohm::Console& console, ohm::TerminalFrontEnd& terminal) {
        ohm::TerminalClock clock(terminal);
        ohm::TerminalSystem system(terminal, console);
        ohm::DiskFiles files;
        ohm::SpoolerPrinter printer;
        ohm::TextOnlyDisplay display;
        ohm::Platform platform(ohm::Devices{.console = console,
                                            .keyboard = terminal,
                                            .sound = terminal,
                                            .clock = clock,
                                            .files = files,
                                            .printer = printer,
                                            .system = system,
                                            .display = display});
        return ohm::startUp(platform);
    });
}
