/*
 * Turns a command line into one run of a tool and an exit status. runCommandLine finds the row for
 * the first word in a table, reads the remaining words against that row's options, settles the
 * output format and calls the row's function; a BadArgument thrown on the way ends as a usage
 * message and status 2. The Output built there is passed by reference to whatever prints, and its
 * format has to be set before a RecordWriter is made, because the writer's constructor already
 * writes the header or opening bracket. The path and picture helpers let commands share one way of
 * splitting file names and of reporting failed writes.
 */
#include "cli/cli.h"

#include <array>
#include <ostream>

#include "cli/commands.h"
#include "graphics/png_image.h"
#include "platform/shared_library.h"
#include "numbers/number_text.h"
#include "platform/fault.h"
#include "shell/error_trap.h"
#include "solver/solver_commands.h"

namespace ohm {

namespace cli {

namespace {

// A row of the command table, filled by position, so the order of the fields matters to each
// initialiser. The views point at string literals, which live as long as the program.
struct Command {
    std::string_view word;
    // Null in HELP, which runCommandLine therefore answers itself before it would call run.
    int (*run)(const Arguments&, const Outside&, const Output&);
    std::string_view usage;    // after "ohmwise "
    std::string_view summary;  // one line for --help
    std::string_view help;     // the rest of `ohmwise help COMMAND`
    OptionSet options;
};

// In these sets the first list holds the options that take a value and the second those that stand
// alone. They have to be defined above COMMANDS and HELP: the rows copy them, and objects of one
// source file are initialised in the order they are defined, so a set placed below would be copied
// before it was built.
const OptionSet NO_OPTIONS{};
const OptionSet RECORD_OPTIONS{{}, {"--csv", "--json"}};
const OptionSet SOLVER_OPTIONS{{"--x", "--y"}, {"--csv", "--json"}};
// Without --csv and --json here, those are unknown options to the command and are refused, so it
// runs with Format::Lines.
const OptionSet PLOT_OPTIONS{{"--x", "--y", "--png", "--band"}, {}};
const OptionSet PNG_OPTION{{"--png"}, {}};
const OptionSet SERIES_OPTIONS{{"--series"}, {"--csv", "--json"}};
const OptionSet DIVIDER_OPTIONS{{"--series", "--tol"}, {"--csv", "--json"}};

// The count has to follow the rows. One row too many does not compile, but a count too high leaves
// an empty row at the end whose word is "" and whose run is null, and find would return it for an
// empty command line. The order of the rows is the order in which commandSummary lists them.
const std::array<Command, 9> COMMANDS = {{
    {"e12", e12Command, "e12 VALUE TOLERANCE [--series S] [--csv | --json]",
     "E12 (or any series') pairs in series or parallel within TOLERANCE %",
     "Lists every pair of E12 resistors that, in series or in parallel, makes VALUE\n"
     "ohms within TOLERANCE percent, as the E12 finder (F5) lists them: VALUE from\n"
     "1 ohm to 1000M, searched in ohms up to 1000, else in kilohms up to 1000k, else\n"
     "in megohms (the unit of a k or M given, where it fits), which label the lines;\n"
     "TOLERANCE from 0 to 20. Prints \"No match found.\" when none fits.\n"
     "Every number argument of every command is a value as engineers write it:\n"
     "plain (470, .5), with an exponent (4.7E3), with an SI prefix (p n u m k K M G:\n"
     "4.7k, 100n; m is milli, M mega) or as an RKM code (4k7, 2R2, R47, 1M5).\n"
     "With --series E3, E6, E24, E48, E96 or E192 the pairs of that series, found\n"
     "by the same rule (E12 is the finder's own).\n"
     "With --csv or --json, a record a pair: first, second (in ohms), connection\n"
     "(series or parallel), combined (ohms) and deviation (percent).\n"
     "Example: ohmwise e12 470k 5\n"
     "Example: ohmwise e12 4k7 1 --series E96\n", SERIES_OPTIONS},
    {"nearest", nearestCommand, "nearest VALUE [--series S] [--csv | --json]",
     "the standard values below and above VALUE",
     "Prints the standard value of the series (E12 unless --series names E3, E6,\n"
     "E24, E48, E96 or E192, as IEC 60063 publishes them) at or below VALUE and the\n"
     "one at or above it, each with its deviation from VALUE in percent of VALUE,\n"
     "and the nearer of the two (\"both as near\" when they are); a VALUE that is\n"
     "itself a standard value is said to be one. VALUE is any value above 0.\n"
     "With --csv or --json, one record: value, series, below, below_deviation,\n"
     "above, above_deviation and nearer (empty or null when both are as near).\n"
     "Example: ohmwise nearest 4.5k\n"
     "Example: ohmwise nearest 9.19 --series E192\n", SERIES_OPTIONS},
    {"divider", dividerCommand, "divider TOTAL TAP... [--series S [--tol P]] [--csv | --json]",
     "the resistors of a voltage divider chain",
     "Prints the resistors of a divider chain of TOTAL ohms with a tap at each TAP\n"
     "voltage (a fraction of the input, from the bottom tap up, each above the one\n"
     "before and below 1), from the top resistor down to R1 at the bottom, as the\n"
     "voltage divider designer (F6) lists them. At most 99 taps.\n"
     "With --series S (E3 ... E192) it goes on with each resistor's nearest value of\n"
     "that series (the upper one when both are as near), then each tap those give\n"
     "and its error in percent of the tap asked; with --tol P as well, the lowest\n"
     "and highest voltage each tap can have with every resistor anywhere within\n"
     "P % of its value (0 <= P < 100).\n"
     "With --csv or --json, a record a resistor from the top down: resistor (its\n"
     "number), ohms and top_voltage (the voltage at its top end as a fraction of\n"
     "the input); with --series also S_ohms, S_top_voltage and error (percent),\n"
     "and with --tol lowest_top_voltage and highest_top_voltage.\n"
     "Example: ohmwise divider 1000 .25 .5\n"
     "Example: ohmwise divider 10k .275 --series E24 --tol 1\n", DIVIDER_OPTIONS},
    {"base", baseCommand, "base NUMBER [--csv | --json]", "a whole number in binary, octal, decimal and hex",
     "Prints the base converter's (F4) lines for NUMBER: decimal as any value is\n"
     "written (4k7 is 4700), &H or 0x for hexadecimal (up to 8 digits), &O or 0o\n"
     "for octal (up to 11), 0b for binary (up to 32 digits).\n"
     "With --csv or --json, one record: decimal (a number), hexadecimal, octal and\n"
     "binary (texts of the 32-bit pattern).\n"
     "Example: ohmwise base 0xFF\n", RECORD_OPTIONS},
    {"complex", complexCommand, "complex Z1 [OP Z2 | pow N | root N] [--csv | --json]", "the four forms of a complex number or a result",
     "Prints location 1 of the complex calculator (F3) in its polar, rectangular,\n"
     "trigonometric and exponential forms, after entering Z1 there, or Z1 OP Z2\n"
     "with OP one of + - * / par (parallel: Z1*Z2/(Z1+Z2)), or Z1 raised to the\n"
     "power N or its N-th root, as X and Y do there. A number is a+jb, a-jb or\n"
     "m@angle (magnitude and angle in degrees). Quote * for the shell.\n"
     "With --csv or --json, one record: real, imaginary, magnitude, angle\n"
     "(degrees), exponent_real and exponent_imaginary (the exponential form, empty\n"
     "for 0); every field empty (null) when the computation failed.\n"
     "Example: ohmwise complex 3+j4 par 1-j1\n"
     "Example: ohmwise complex 3+j4 root 2\n", RECORD_OPTIONS},
    {"eval", evalCommand, "eval FORMULA [VALUE...] [--csv | --json]", "the formula solver's result for values of X (and Y)",
     "Evaluates FORMULA as the formula solver's F1 does and prints the result\n"
     "alone, one line for each X (or Y, or X Y pair, for the variables the\n"
     "formula holds) given; a VALUE of - stands for the lines of standard input,\n"
     "one X or one \"X Y\" pair a line. A failed evaluation prints nothing (an\n"
     "empty line among several) and its error, naming X and Y, on standard error;\n"
     "the status is then 1. FORMULA is a formula file (PATH.FRM, any path) or\n"
     "the formula as the solver shows it, with sqrt for the root sign, pi for the\n"
     "constant and \\ or \\\\ for the parallel operator; operations go strictly\n"
     "from left to right. Angles are in degrees.\n"
     "With --csv or --json, a record a point: x, y (those the formula holds) and\n"
     "result, empty (null) where the evaluation failed.\n"
     "Example: ohmwise eval '5*(1-e^(0-X))' 2\n"
     "Example: seq 0 5 | ohmwise eval 'X^2' -\n", RECORD_OPTIONS},
    {"table", tableCommand, "table FORMULA --x START:STOP:STEP [--y START:STOP:STEP] [--csv | --json]",
     "the formula tabulated over X (and Y)",
     "Tabulates FORMULA over every point of the ranges, X the outer loop and Y the\n"
     "inner one, as the formula solver's F2 does but with no limit on the number of\n"
     "points, and prints a line a result, \"Result for X=1 is 2\" (\"Result for X=1\n"
     "and Y=2 is 3\"), or with --csv or --json a record a point: x, y (for two\n"
     "variables) and result. A point whose evaluation fails leaves its result empty\n"
     "(an empty cell, null), its error naming X and Y goes to standard error, the\n"
     "table goes on and the status is 1. A step that does not move its variable\n"
     "(0, or too small to change the start) is refused. FORMULA is as for eval.\n"
     "Example: ohmwise table 'X^2' --x 0:4:1 --csv\n", SOLVER_OPTIONS},
    {"plot", plotCommand, "plot FORMULA --x START:STOP:STEP [--y START:STOP:STEP [--band N]] --png FILE",
     "the graph of a tabulation as a PNG file",
     "Tabulates FORMULA as F2 does (its first 5001 points; a cut range is said on\n"
     "standard error, and a point that fails is an error: no picture is written) and\n"
     "writes the results graph F10 draws as a 640x480 PNG image of one bit a pixel,\n"
     "its bottom row showing the values line V shows (Ymin, Ymax, Xmin, Xmax) instead\n"
     "of the keys. For a formula in X and Y the graph is band N (default 1): the\n"
     "results for the N-th value of Y over the X range, which the values line names;\n"
     "a range without a point and a band past the points the graph holds are refused.\n"
     "FILE is any path, or - for standard output; the picture is written beside it\n"
     "first and then renamed over it, so a link there is replaced and what it points\n"
     "to is never written.\n"
     "Example: ohmwise plot 'Sin X' --x 0:360:1 --png sine.png\n"
     "Example: ohmwise plot 'X*Y' --x 0:10:1 --y 0:10:1 --band 3 --png band.png\n",
     PLOT_OPTIONS},
    {"argand", argandCommand, "argand Z --png FILE", "the Argand diagram of a complex number as a PNG file",
     "Writes the Argand diagram of Z (as for complex) as the complex calculator's A\n"
     "draws it, as a PNG image of one bit a pixel whose 200 rows are stretched to\n"
     "644 so that its pixels are square: the vector stands at the number's angle.\n"
     "FILE is as for plot: any path, or - for standard output.\n"
     "Example: ohmwise argand 3+j4 --png vector.png\n", PNG_OPTION},
}};

// `ohmwise help` describes itself as a command does.
const Command HELP = {"help", nullptr, "help [COMMAND]", "this list, or what one command does",
                      "Prints the list of commands, or the usage and description of COMMAND with\n"
                      "an example. 'ohmwise COMMAND --help' and 'ohmwise COMMAND -h' do the same.\n"
                      "Example: ohmwise help table\n",
                      NO_OPTIONS};

// Matches the whole word, case included, and returns null when there is no such command. HELP is
// tested separately because it is not in the table. The pointers lead to objects that last as long
// as the program, so a caller may compare them by address, as runCommandLine does with HELP.
const Command* find(std::string_view word) {
    if (word == HELP.word) return &HELP;
    // The loop variable has to stay a reference: its address is returned, and that of a copy would
    // dangle.
    for (const Command& c : COMMANDS)
        if (c.word == word) return &c;
    return nullptr;
}

std::string usageLine(const Command& c) { return "Usage: ohmwise " + std::string(c.usage) + "\n"; }

// The help text ends with its own newline, so none is added after it.
void describe(const Command& c, std::ostream& out) { out << usageLine(c) << "\n" << c.help; }

// With no word it prints the same list as commandSummary, with one word that command's
// description, and more are refused. 'help help' works too, since find knows HELP.
int help(const Words& words, const Output& output) {
    if (words.empty()) {
        output.out << commandSummary();
        return 0;
    }
    // Names the first word too many: for 'help e12 base' that is 'base'.
    if (words.size() > 1) throw BadArgument{"unexpected argument '" + words[1] + "'"};
    const Command* c = find(words[0]);
    if (!c) throw BadArgument{"COMMAND '" + words[0] + "' is no command"};
    describe(*c, output.out);
    return 0;
}

// The command's status, or 1 when standard output refused what it wrote.
int flushed(int status, const Output& output) {
    // A stream keeps its failed state, so this also notices a write that failed earlier and that
    // the command ignored, besides buffered text that fails only now. A failure replaces the
    // command's own status, even 0.
    if (output.out.flush()) return status;
    output.error("cannot write to standard output");
    return 1;
}

}  // namespace

void Output::line(const Text& text) const {
    // Only spaces at the end are cut: for "R1  " the last other character is at 1, so two
    // characters stay. A line that is empty or all blanks has no such character and comes out as
    // an empty line, not as nothing.
    const std::size_t end = text.find_last_not_of(' ');
    out << toUtf8(end == Text::npos ? Text() : text.substr(0, end + 1)) << '\n';
}

void Output::error(const std::string& message) const { err << "ohmwise " << command << ": " << message << '\n'; }

// Prints one message for each entry, in order and repeats included. The result can serve directly
// as the command's exit status.
int Output::reported(const std::vector<int>& errors) const {
    for (int number : errors) error(toUtf8(errorMessage(number)));
    return errors.empty() ? 0 : 1;
}

std::string machineNumber(double value) { return toUtf8(machineNumberText(value)); }

namespace {

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". An empty text stays unquoted, so in CSV it looks the same as an
// empty cell, whereas JSON keeps "" and null apart.
std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string jsonString(const std::string& text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (char c : text) {
        // Where char is signed, the bytes of a UTF-8 sequence are negative. Without the cast they
        // would pass the test for control characters and index HEX out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += HEX[byte >> 4];
            quoted += HEX[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

// Keeps a reference to the Output, which therefore has to outlive the writer and keep its format
// while records are written. With Format::Lines nothing is written here.
RecordWriter::RecordWriter(const Output& output, std::vector<std::string> fields)
    : output_(output), fields_(std::move(fields)) {
    if (output_.format == Format::Csv) {
        for (std::size_t i = 0; i < fields_.size(); ++i) output_.out << (i ? "," : "") << csvCell(fields_[i]);
        output_.out << '\n';
    } else if (output_.format == Format::Json) {
        output_.out << '[';
    }
}

// Also runs when an exception leaves the command, so the JSON array is closed then too.
RecordWriter::~RecordWriter() { finish(); }

// Builds the whole record first and writes it in one go. The field names decide the number of
// cells: missing ones are written as empty and surplus ones are ignored. Any format but Json is
// treated as CSV, so the writer is meant for the two record formats.
bool RecordWriter::record(const std::vector<Cell>& cells) {
    const bool json = output_.format == Format::Json;
    // The separator goes before a record, not after it, because the writer cannot know which one
    // is the last. Two records of a field x give "[", then "\n{"x": 1}", then ",\n{"x": 2}", and
    // finish adds "\n]\n". first_ must be read here before the next statement clears it.
    std::string line = json ? (first_ ? "\n{" : ",\n{") : "";
    first_ = false;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Cell& cell = i < cells.size() ? cells[i] : Cell();
        if (i) line += json ? ", " : ",";
        if (json) line += jsonString(fields_[i]) + ": ";
        switch (cell.kind) {
            case Cell::Empty: line += json ? "null" : ""; break;
            case Cell::Number: line += machineNumber(cell.number); break;
            case Cell::Text: line += json ? jsonString(cell.text) : csvCell(cell.text); break;
        }
    }
    line += json ? "}" : "\n";
    output_.out << line;
    // Reports the state of the stream, so it stays false after any earlier failure as well, and a
    // command writing many records can stop on it.
    return static_cast<bool>(output_.out);
}

// May be called more than once: finished_ makes the destructor's call do nothing after an explicit
// one. No record may follow it, as it would land behind the closing bracket.
void RecordWriter::finish() {
    if (finished_) return;
    finished_ = true;
    // first_ is still true when no record was written, which gives "[]" on one line.
    if (output_.format == Format::Json) output_.out << (first_ ? "]\n" : "\n]\n");
}

// Splits the path at its last slash: "a/b.frm" is b.frm in folder a, and "b.frm" is in the current
// directory. A path ending in a slash leaves an empty name and is refused.
NamedFile namedFile(const std::string& path, const Outside& outside, std::string_view what) {
    const std::size_t slash = path.rfind('/');
    // A slash at position 0 needs its own case: the part before it is empty, and an empty folder
    // means the current directory below, so "/b.frm" would be looked for in the wrong place.
    const std::string folder = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    NamedFile named;
    named.givenName = base;
    try {
        named.name = utf8ToCp437(base);
        // Thrown only to reach the handler below, so that an empty name gets the same message as
        // one that requirePlainFileName rejects.
        if (named.name.empty()) throw Fault{ERR_BAD_FILE_NAME};
        requirePlainFileName(named.name);
    } catch (const Fault&) {
        throw BadArgument{std::string(what) + " '" + path + "' names no file"};
    }
    if (folder.empty()) {
        named.files = &outside.files;
    } else {
        // ownFolder keeps the folder's Files alive and files merely points at it. Returning or
        // moving the NamedFile keeps that pointer valid, but it must not be used after the
        // NamedFile is gone.
        named.ownFolder = outside.folders(folder);
        named.files = named.ownFolder.get();
    }
    return named;
}

// Calls namedFile only for the BadArgument it may throw and drops the result, so a command can
// refuse a bad path before it computes anything.
void requirePngPath(const std::string& path, const Outside& outside) {
    if (path != "-") namedFile(path, outside, "--png");
}

// Works in two stages: the image is completed in memory, and only then is the target touched, so a
// failure to make it leaves standard output and the file as they were. Each stage has its own
// message, "cannot make" or "cannot write".
bool writePicture(const Outside& outside, const std::string& path, const Canvas& canvas, int height,
                  const Output& output) {
    std::string png;
    try {
        png = canvasPng(canvas, height);
    } catch (const LibraryMissing& missing) {
        output.error("cannot make '" + path + "': " + missing.text());
        return false;
    } catch (const Fault& fault) {
        output.error("cannot make '" + path + "': " + toUtf8(errorMessage(fault.number)));
        return false;
    }
    if (path == "-") {
        output.out << png;
        // No message is given here on failure: the stream stays failed, and flushed reports it
        // once the command has returned.
        return static_cast<bool>(output.out);
    }
    try {
        // A path that names no file throws BadArgument, which the handler below does not catch; it
        // goes on to runCommandLine and ends as status 2.
        const NamedFile named = namedFile(path, outside, "--png");
        named.files->writeTextNamed(named.givenName, png);  // the name's bytes as given
        return true;
    } catch (const Fault& fault) {
        output.error("cannot write '" + path + "': " + toUtf8(errorMessage(fault.number)));
        return false;
    }
}

}  // namespace cli

// True for "help" as well, since find tests it beside the table.
bool isCommandWord(std::string_view word) { return cli::find(word) != nullptr; }

// Returns 2 for an unknown command or a BadArgument, otherwise the command's own status unless
// flushing standard output fails. Other exceptions pass through to the caller.
int runCommandLine(const std::vector<std::string>& arguments, const CommandLineDevices& devices) {
    // An empty command line becomes the word "", which matches no row and so ends in the "no
    // command" message.
    const std::string word = arguments.empty() ? std::string() : arguments[0];
    cli::Output output{devices.out, devices.err, word};
    // Skips the command word. With no arguments there is nothing to skip, and stepping past the
    // end of an empty vector would be undefined.
    const cli::Words words(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    const cli::Command* command = cli::find(word);
    if (!command) {
        devices.err << "ohmwise: no command '" << word << "'\nTry 'ohmwise --help'.\n";
        return 2;
    }
    try {
        // Asked before the options are read, so that 'ohmwise e12 --help' gets its description
        // although VALUE and TOLERANCE are not there.
        if (cli::asksForHelp(words, command->options)) {
            cli::describe(*command, devices.out);
            return cli::flushed(0, output);
        }
        const cli::Arguments read = cli::readArguments(words, command->options);
        if (read.flag("--csv") && read.flag("--json")) throw cli::BadArgument{"--csv and --json exclude each other"};
        // Has to happen before the command runs: commands see the Output as const, and a
        // RecordWriter acts on the format as soon as it is constructed.
        output.format = read.flag("--csv") ? cli::Format::Csv : read.flag("--json") ? cli::Format::Json : cli::Format::Lines;
        // Compared by address, as find returns the one HELP object. This has to precede the call
        // through run, which is null in that row.
        if (command == &cli::HELP) return cli::flushed(cli::help(read.words, output), output);
        const int status = command->run(read, cli::Outside{devices.files, devices.folders, devices.clock, devices.in},
                                        output);
        return cli::flushed(status, output);
    } catch (const cli::BadArgument& bad) {
        // The reason comes first, then the usage line of the command that was called. For 'ohmwise
        // help xyz' that is the usage of help.
        output.error(bad.message);
        devices.err << cli::usageLine(*command);
        return 2;
    }
}

// Begins with a blank line to set the list off from text printed before it. Each row gives two
// lines, its usage and its summary indented below; HELP is not listed, as it stands outside the
// table, but the introduction mentions it.
std::string commandSummary() {
    std::string text =
        "\nCommands (each runs one tool once, prints its lines and exits; 'ohmwise help\n"
        "COMMAND' describes one with an example):\n";
    for (const cli::Command& c : cli::COMMANDS)
        text += "  ohmwise " + std::string(c.usage) + "\n      " + std::string(c.summary) + "\n";
    return text;
}

}  // namespace ohm
