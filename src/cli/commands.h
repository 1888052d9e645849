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

// Each command gets its arguments read against the options its row in the
// command table lists.
int e12Command(const Arguments& arguments, const Outside& outside, const Output& output);
int dividerCommand(const Arguments& arguments, const Outside& outside, const Output& output);
int baseCommand(const Arguments& arguments, const Outside& outside, const Output& output);
int complexCommand(const Arguments& arguments, const Outside& outside, const Output& output);
int argandCommand(const Arguments& arguments, const Outside& outside, const Output& output);
int evalCommand(const Arguments& arguments, const Outside& outside, const Output& output);
int tableCommand(const Arguments& arguments, const Outside& outside, const Output& output);
int plotCommand(const Arguments& arguments, const Outside& outside, const Output& output);


// A number as every language reads it: no blank sign position, a 0 before
// a leading point, the exponent letter E ("0.5", "-1.5E-07").
std::string machineNumber(double value);

// A PNG file name: plain, in the current directory (BadArgument otherwise).
void requirePngName(const std::string& name);
// Writes the picture the keyboard took; false (and the error told) when it
// could not be made or the files refused it. Nothing is written then.
bool writePicture(Files& files, const std::string& name, const HeadlessKeyboard& keyboard, const Output& output);

}  // namespace ohm::cli
