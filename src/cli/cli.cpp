/*
 * Runs one command line and returns its exit status. The first word selects a row of a constant
 * table, and that row's function receives the remaining words, the files and clock, and an Output
 * that puts the command's name before every error. The same table supplies the help texts, so a
 * command and its description are added in one place. An unknown command or a BadArgument gives
 * status 2, and a failed write to standard output gives 1; otherwise the status is the one the
 * command's function returned.
 */
#include "cli/cli.h"

#include <array>
#include <ostream>

#include "cli/commands.h"
#include "platform/fault.h"
#include "shell/error_trap.h"
#include "solver/solver_commands.h"

namespace ohm {

namespace cli {

namespace {

// `usage` serves both the usage line and the summary. `help` is printed exactly as it stands, so
// it has to end with its own newline.
struct Command {
    std::string_view word;
    int (*run)(const Words&, const Outside&, const Output&);
    std::string_view usage;    // after "ohmwise "
    std::string_view summary;  // one line for --help
    std::string_view help;     // the rest of `ohmwise help COMMAND`
};

// The count has to equal the number of rows. Too many rows do not compile, but a count set too
// high adds a row with an empty word and a null `run`, which an empty command line would then find
// and call.
const std::array<Command, 8> COMMANDS = {{
    {"e12", e12Command, "e12 VALUE TOLERANCE", "E12 pairs in series or parallel within TOLERANCE %",
     "Lists every pair of E12 resistors that, in series or in parallel, makes VALUE\n"
     "ohms within TOLERANCE percent, as the E12 finder (F5) lists them: VALUE from\n"
     "1 to 1000, followed by k or K for kilohms or M for megohms, which only label\n"
     "the lines; TOLERANCE from 0 to 20. Prints \"No match found.\" when none fits.\n"
     "Example: ohmwise e12 470k 5\n"},
    {"divider", dividerCommand, "divider TOTAL TAP...", "the resistors of a voltage divider chain",
     "Prints the resistors of a divider chain of TOTAL ohms with a tap at each TAP\n"
     "voltage (a fraction of the input, from the bottom tap up, each above the one\n"
     "before and below 1), from the top resistor down to R1 at the bottom, as the\n"
     "voltage divider designer (F6) lists them. At most 99 taps.\n"
     "Example: ohmwise divider 1000 .25 .5\n"},
    {"base", baseCommand, "base NUMBER", "a whole number in binary, octal, decimal and hex",
     "Prints the base converter's (F4) lines for NUMBER: decimal as it is, &H or 0x\n"
     "for hexadecimal (up to 8 digits), &O or 0o for octal (up to 11), 0b for\n"
     "binary (up to 32 digits).\n"
     "Example: ohmwise base 0xFF\n"},
    {"complex", complexCommand, "complex Z1 [OP Z2]", "the four forms of a complex number or a result",
     "Prints location 1 of the complex calculator (F3) in its polar, rectangular,\n"
     "trigonometric and exponential forms, after entering Z1 there, or Z1 OP Z2\n"
     "with OP one of + - * / par (parallel: Z1*Z2/(Z1+Z2)). A number is a+jb, a-jb\n"
     "or m@angle (magnitude and angle in degrees). Quote * for the shell.\n"
     "Example: ohmwise complex 3+j4 par 1-j1\n"},
    {"eval", evalCommand, "eval FORMULA [X [Y]]", "the formula solver's result for one X (and Y)",
     "Evaluates FORMULA once, as the formula solver's F1 does, for the value of X\n"
     "and then of Y, each given only when the formula holds that variable. FORMULA\n"
     "is a formula file of the current directory (NAME.FRM) or the formula as the\n"
     "solver shows it, with sqrt for the root sign, pi for the constant and \\ or\n"
     "\\\\ for the parallel operator; operations go strictly from left to right.\n"
     "Angles are in degrees.\n"
     "Example: ohmwise eval '5*(1-e^(0-X))' 2\n"},
    {"table", tableCommand, "table FORMULA --x START:STOP:STEP [--y START:STOP:STEP] [--csv]",
     "the formula tabulated over X (and Y)",
     "Tabulates FORMULA as the formula solver's F2 does (at most 5001 results, X\n"
     "the outer loop and Y the inner one) and prints the lines F4 lists, or with\n"
     "--csv a header x,result (or x,y,result) and one row per result, numbers with\n"
     "E exponents for spreadsheets. FORMULA is as for eval.\n"
     "Example: ohmwise table 'X^2' --x 0:4:1 --csv\n"},
    {"plot", plotCommand, "plot FORMULA --x START:STOP:STEP [--y START:STOP:STEP] --png FILE",
     "the graph of a tabulation as a PNG file",
     "Tabulates FORMULA as table does and writes the results graph F10 draws as a\n"
     "640x480 PNG image of one bit a pixel. FILE is a plain file name: it is\n"
     "written in the current directory only, and a name with a path is refused.\n"
     "Example: ohmwise plot 'Sin X' --x 0:360:1 --png sine.png\n"},
    {"argand", argandCommand, "argand Z --png FILE", "the Argand diagram of a complex number as a PNG file",
     "Writes the Argand diagram of Z (as for complex) as a 640x200 PNG image of\n"
     "one bit a pixel. FILE is a plain file name: it is written in the current\n"
     "directory only, and a name with a path is refused.\n"
     "Example: ohmwise argand 3+j4 --png vector.png\n"},
}};

// Matches the whole word, case included. The pointer stays valid because the table lives as long
// as the program. "help" has no row, so isCommandWord and runCommandLine handle it themselves.
const Command* find(std::string_view word) {
    for (const Command& c : COMMANDS)
        if (c.word == word) return &c;
    return nullptr;
}

std::string usageLine(const Command& c) { return "Usage: ohmwise " + std::string(c.usage) + "\n"; }

int help(const Words& words, const Output& output) {
    if (words.empty()) {
        output.out << commandSummary();
        return 0;
    }
    // Only a single word is looked up. With two or more, `c` stays null and the message names the
    // second word; the empty case has already returned, so words[1] exists there.
    const Command* c = words.size() == 1 ? find(words[0]) : nullptr;
    if (!c) {
        output.error(words.size() == 1 ? "no command '" + words[0] + "'" : "unexpected argument '" + words[1] + "'");
        output.err << "Usage: ohmwise help [COMMAND]\n";
        return 2;
    }
    output.out << usageLine(*c) << "\n" << c->help;
    return 0;
}

}  // namespace

void Output::line(const Text& text) const {
    // Trailing blanks are dropped, and a line of nothing but blanks still prints as an empty line.
    const std::size_t end = text.find_last_not_of(' ');
    out << toUtf8(end == Text::npos ? Text() : text.substr(0, end + 1)) << '\n';
}

void Output::error(const std::string& message) const { err << "ohmwise " << command << ": " << message << '\n'; }

// Prints a message for every error number before settling the status: 0 for an empty list,
// otherwise 1.
int Output::reported(const std::vector<int>& errors) const {
    for (int number : errors) error(toUtf8(errorMessage(number)));
    return errors.empty() ? 0 : 1;
}

// Turns a Fault from either the conversion or the name check into a BadArgument, so a bad name
// ends with the usage line and status 2, unlike a failed write, which writePicture reports by
// returning false.
void requirePngName(const std::string& name) {
    try {
        requirePlainFileName(utf8ToCp437(name));
    } catch (const Fault&) {
        throw BadArgument{"--png '" + name + "': files are written only in the current directory; give a plain name"};
    }
}

bool writePicture(Files& files, const std::string& name, const HeadlessKeyboard& keyboard, const Output& output) {
    // Tested before the file is touched, so a drawing that failed does not replace an existing
    // picture.
    if (keyboard.pictureError != 0) {
        output.error("cannot make '" + name + "': " + toUtf8(errorMessage(keyboard.pictureError)));
        return false;
    }
    try {
        files.writeText(utf8ToCp437(name), keyboard.picture);
        return true;
    } catch (const Fault& fault) {
        output.error("cannot write '" + name + "': " + toUtf8(errorMessage(fault.number)));
        return false;
    }
}

}  // namespace cli

// Has to accept the same words that runCommandLine can run, which is why "help" is named apart
// from the table.
bool isCommandWord(std::string_view word) { return word == "help" || cli::find(word) != nullptr; }

int runCommandLine(const std::vector<std::string>& arguments, Files& files, Clock& clock, std::ostream& out,
                   std::ostream& err) {
    const std::string word = arguments.empty() ? std::string() : arguments[0];
    const cli::Output output{out, err, word};
    // With no arguments the offset is 0, because begin() + 1 would lie past the end of an empty
    // vector.
    const cli::Words words(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    // Comes before the table lookup, which would report "help" as an unknown command.
    if (word == "help") return cli::help(words, output);
    const cli::Command* command = cli::find(word);
    if (!command) {
        err << "ohmwise: no command '" << word << "'\nTry 'ohmwise --help'.\n";
        return 2;
    }
    try {
        const int status = command->run(words, cli::Outside{files, clock}, output);
        // The flush forces buffered lines out while the status can still change: on a full disk, a
        // command that returned 0 ends with 1. The stream also tests false if an earlier write
        // failed.
        if (out.flush()) return status;
        output.error("cannot write to standard output");
        return 1;
    } catch (const cli::BadArgument& bad) {
        // Lines printed before the throw stay printed. Only BadArgument is caught here; a Fault
        // that leaves a command passes on to the caller.
        output.error(bad.message);
        err << cli::usageLine(*command);
        return 2;
    }
}

std::string commandSummary() {
    std::string text =
        "\nCommands (each runs one tool once, prints its lines and exits; 'ohmwise help\n"
        "COMMAND' describes one with an example):\n";
    // Walks the table in its own order, so a new row appears here without further changes.
    for (const cli::Command& c : cli::COMMANDS)
        text += "  ohmwise " + std::string(c.usage) + "\n      " + std::string(c.summary) + "\n";
    return text;
}

}  // namespace ohm
