// Wires the real platform to the program.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli.h"

#include "platform/platform.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/fd_stream.h"
#include "platform/posix/local_clock.h"
#include "platform/posix/spooler_printer.h"
#include "platform/terminal/full_screen_run.h"
#include "platform/terminal/terminal_clipboard.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_system.h"
#include "program/start_up.h"

namespace {

// The text ends with a newline because main appends commandSummary() straight after it for the
// help option.
const char* const USAGE =
    "Usage: ohmwise [-h | --help | -V | --version]\n"
    "\n"
    "OHMWISE is a full-screen, keyboard-driven calculator suite for electronics:\n"
    "a scientific calculator, a formula solver, a complex number calculator, a\n"
    "number base converter, an E12 resistor finder and a voltage divider designer.\n"
    "\n"
    "Start it without arguments in a terminal of at least 80x24 characters. It\n"
    "keeps its colour settings (OHMWISE.CLR), formula files (.FRM) and results\n"
    "files (.RES) in the current directory. To quit, press Esc in the main menu,\n"
    "then Enter.\n"
    "\n"
    "Keys that some terminals cannot send (the Linux console's Ctrl-F and Alt-F\n"
    "keys, Alt-F1..F4 that desktops take, GNOME Terminal's F1 and F10, rxvt's\n"
    "Shift-F1 and Shift-F2) are also Alt with a digit or a letter, everywhere:\n"
    "            F1    F2    F3    F4    F5    F6    F7    F8    F9    F10\n"
    "  Fn        Alt-1 Alt-2 Alt-3 Alt-4 Alt-5 Alt-6 Alt-7 Alt-8 Alt-9 Alt-0\n"
    "  Shift-Fn  Alt-T Alt-Y Alt-U Alt-I\n"
    "  Ctrl-Fn   Alt-G Alt-H Alt-J Alt-K\n"
    "  Alt-Fn    Alt-V Alt-B Alt-N Alt-M\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n";

// Writes a whole text to standard output; a text that cannot be written is
// reported on standard error and makes the exit status 1.
int writeOut(const char* text) {
    // fputs may only fill the buffer, so a full disk can show up as late as the flush; both must
    // succeed for status 0.
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    // Copied at once, before another library call can change errno.
    const int error = errno;
    std::fprintf(stderr, "ohmwise: cannot write to standard output: %s\n", std::strerror(error));
    return 1;
}

// A word that does not belong on the command line: one line that says which,
// one that says where to look, and the exit status 2.
int refuse(const char* what, const char* word) {
    std::fprintf(stderr, "ohmwise: %s '%s'\nTry 'ohmwise --help'.\n", what, word);
    return 2;
}

// Only the whole word matches: "--help" does, "--hel" does not.
bool isOption(const char* word, const char* shortForm, const char* longForm) {
    return std::strcmp(word, shortForm) == 0 || std::strcmp(word, longForm) == 0;
}

}  // namespace

// The first argument picks one of three paths: a command word runs the command line, an option
// prints its text, and no argument at all starts the full-screen program. Each path's result is
// the exit status.
int main(int argc, char** argv) {
    if (argc > 1) {
        const char* first = argv[1];
        // Tested before the options, so a command word takes all the remaining arguments with it
        // and the checks further down never see them.
        if (ohm::isCommandWord(first)) {
            ohm::DiskFiles files;
            ohm::LocalClock clock;
            // The numbers are the standard descriptors: 1 for output, 2 for errors, and 0 for
            // input below. out is declared before err, so it is destroyed after the stream that is
            // tied to it.
            ohm::FdStream out(1), err(2);
            ohm::FdInputStream in(0);
            err.tie(&out);  // what was written before a complaint comes first
            // Flushes err after each insertion, so a complaint does not wait in the buffer until
            // the stream is destroyed.
            err.setf(std::ios::unitbuf);
            // Each call makes a new DiskFiles for the folder named, and the caller owns it.
            const ohm::FilesInFolder folders = [](const std::string& folder) -> std::unique_ptr<ohm::Files> {
                return std::make_unique<ohm::DiskFiles>(folder);
            };
            // argv + 1 leaves out the program's name, so the command word is element 0. The
            // streams, files and clock are locals of this block and live until the call returns.
            return ohm::runCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                       {files, folders, clock, in, out, err});
        }
        const bool help = isOption(first, "-h", "--help");
        const bool version = isOption(first, "-V", "--version");
        if (!help && !version) {
            // A lone "-" counts as an argument and "-x" as an option. An empty word fails the
            // first test, so its second character is not read.
            const bool option = first[0] == '-' && first[1] != '\0';
            return refuse(option ? "unknown option" : "unexpected argument", first);
        }
        // Both options stand alone: "-h extra" is refused, naming "extra", and no help is printed.
        if (argc > 2) return refuse("unexpected argument", argv[2]);
        // The joined help string is a temporary that lives until the end of this statement, so its
        // c_str() stays valid while writeOut uses it.
        return writeOut(help ? (std::string(USAGE) + ohm::commandSummary()).c_str() : "ohmwise " OHMWISE_VERSION "\n");
    }
    // The devices are built inside the callback because they need the console and terminal that
    // runFullScreen passes in. What startUp returns is the callback's result.
    return ohm::runFullScreen("ohmwise", [](ohm::Console& console, ohm::TerminalFrontEnd& terminal) {
        ohm::TerminalClock clock(terminal);
        ohm::TerminalSystem system(terminal, console);
        ohm::DiskFiles files;
        ohm::TerminalDisplay display(terminal);
        ohm::SpoolerPrinter printer(terminal);  // Esc stops a job the spooler does not take
        // getenv gives null when TERM is not set, and the pointer is handed on unchanged.
        ohm::TerminalClipboard clipboard(terminal, std::getenv("TERM"));
        // Declared last because it is built from the devices above; being destroyed in reverse
        // order, it goes before them. The terminal itself serves as both keyboard and sound.
        ohm::Platform platform(ohm::Devices{.console = console,
                                            .keyboard = terminal,
                                            .sound = terminal,
                                            .clock = clock,
                                            .files = files,
                                            .printer = printer,
                                            .system = system,
                                            .display = display,
                                            .clipboard = clipboard});
        return ohm::startUp(platform);
    });
}
