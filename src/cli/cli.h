#pragma once
// The command line: `ohmwise COMMAND ARGUMENT...` runs one tool once, prints
// the lines its screen shows (UTF-8, one screen line a line) and exits.
// Exit status 0; 2 for a bad argument (a one-line reason naming it and the
// command's usage on standard error); 1 when the computation failed (the
// tool's error messages on standard error, after whatever was computed
// before them) or standard output could not be written.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ohm {

class Files;
class Clock;

// The words that start a command rather than the full-screen program.
bool isCommandWord(std::string_view word);

// The files of a folder the user named (relative to the current directory
// or absolute), for a file name with a path.
using FilesInFolder = std::function<std::unique_ptr<Files>(const std::string& folder)>;

// What a command line runs against: the files of the current directory and
// of any folder named, the clock that seeds the random numbers as at
// start-up, and the standard streams.
struct CommandLineDevices {
    Files& files;
    FilesInFolder folders;
    Clock& clock;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Runs arguments[0] (a command word) with the rest.
int runCommandLine(const std::vector<std::string>& arguments, const CommandLineDevices& devices);

// The commands' part of `ohmwise --help`.
std::string commandSummary();

}  // namespace ohm
