#pragma once
// The command line: `ohmwise COMMAND ARGUMENT...` runs one tool once, prints
// the lines its screen shows (UTF-8, one screen line a line) and exits.
// Exit status 0; 2 for a bad argument (a one-line reason and the command's
// usage on standard error); 1 when the computation failed (the tool's error
// messages on standard error, after whatever was computed before them).
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ohm {

class Files;
class Clock;

// The words that start a command rather than the full-screen program.
bool isCommandWord(std::string_view word);

// Runs arguments[0] (a command word) with the rest. Files are read and
// written through `files`, in the current directory only; `clock` seeds the
// random numbers as at start-up.
int runCommandLine(const std::vector<std::string>& arguments, Files& files, Clock& clock, std::ostream& out,
                   std::ostream& err);

// The commands' part of `ohmwise --help`.
std::string commandSummary();

}  // namespace ohm
