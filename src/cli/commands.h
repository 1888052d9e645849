#pragma once
// The commands behind runCommandLine, one function each, and what they share.
#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/headless.h"
#include "platform/text.h"

namespace ohm::cli {

// Where a command writes: its lines (CP437 inside, UTF-8 outside, trailing
// blanks dropped) and its error messages.
struct Output {
    std::ostream& out;
    std::ostream& err;
    std::string command;

    void line(const Text& text) const;
    // "ohmwise COMMAND: message" on standard error.
    void error(const std::string& message) const;
    // The messages of the errors the traps reported; 1 when there were any, else 0.
    int reported(const std::vector<int>& errors) const;
};

using Words = std::vector<std::string>;

int e12Command(const Words& words, const Outside& outside, const Output& output);
int dividerCommand(const Words& words, const Outside& outside, const Output& output);
int baseCommand(const Words& words, const Outside& outside, const Output& output);
int complexCommand(const Words& words, const Outside& outside, const Output& output);
int argandCommand(const Words& words, const Outside& outside, const Output& output);
int evalCommand(const Words& words, const Outside& outside, const Output& output);
int tableCommand(const Words& words, const Outside& outside, const Output& output);
int plotCommand(const Words& words, const Outside& outside, const Output& output);

// A PNG file name: plain, in the current directory (BadArgument otherwise).
void requirePngName(const std::string& name);
// Writes the picture the keyboard took; false (and the error told) when it
// could not be made or the files refused it. Nothing is written then.
bool writePicture(Files& files, const std::string& name, const HeadlessKeyboard& keyboard, const Output& output);

}  // namespace ohm::cli
