#pragma once
// The commands behind runCommandLine, one function each, and what they share.
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/headless.h"
#include "platform/text.h"
#include "tools/e_series.h"

namespace ohm::cli {

// How a command writes its results: the screen's lines, or records as CSV
// (--csv) or as one JSON document (--json).
enum class Format { Lines, Csv, Json };

// Where a command writes: its lines (CP437 inside, UTF-8 outside, trailing
// blanks dropped) and its error messages.
struct Output {
    std::ostream& out;
    std::ostream& err;
    std::string command;
    Format format = Format::Lines;

    void line(const Text& text) const;
    // "ohmwise COMMAND: message" on standard error.
    void error(const std::string& message) const;
    // The messages of the errors the traps reported; 1 when there were any, else 0.
    int reported(const std::vector<int>& errors) const;
};

using Words = std::vector<std::string>;

// The records a command writes for --csv and --json, one at a time: CSV is
// a header row of the field names and a row a record; JSON is one array of
// objects, a record a line. A cell is a number (written as machineNumber
// writes it, a JSON number), a text, or empty: an empty CSV cell, JSON null.
class RecordWriter {
public:
    struct Cell {
        enum Kind { Empty, Number, Text } kind = Empty;
        double number = 0;
        std::string text;  // UTF-8

        Cell() = default;
        Cell(double value) : kind(Number), number(value) {}
        Cell(std::string value) : kind(Text), text(std::move(value)) {}
        Cell(const char* value) : kind(Text), text(value) {}
        Cell(std::optional<double> value) : kind(value ? Number : Empty), number(value ? *value : 0) {}
    };

    // Writes the header (CSV) or opens the array (JSON).
    RecordWriter(const Output& output, std::vector<std::string> fields);
    // Closes the JSON array, if finish was not called.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // One record, a cell for each field. False when standard output failed.
    bool record(const std::vector<Cell>& cells);
    void finish();

private:
    const Output& output_;
    std::vector<std::string> fields_;
    bool first_ = true, finished_ = false;
};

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
int nearestCommand(const Arguments& arguments, const Outside& outside, const Output& output);

// The series "--series" names (BadArgument for a name that is none), or
// `fallback` without the option.
ESeries seriesOption(const Arguments& arguments, ESeries fallback);
// e12's output for a series (E12 unless --series names another): the finder's
// lines, or its records.
int seriesPairsOutput(ESeries series, float value, const Text& unit, float percent, const Output& output);
// divider's output with --series: the exact chain's lines, then the standard
// values, the taps they give and their errors, and with a tolerance each
// tap's lowest and highest voltage; or the records of all that.
int standardDividerOutput(ESeries series, std::optional<double> tolerance, const std::vector<double>& chain,
                          const std::vector<double>& taps, const Output& output);


// A number as every language reads it (machineNumberText, in UTF-8): no
// blank sign position, a 0 before a leading point, the exponent letter E
// ("0.5", "-1.5E-07").
std::string machineNumber(double value);

// A file the user named by a path, relative or absolute: the files of its
// folder (the current directory's for a plain name) and its name there.
// BadArgument for a path that names no file in a folder ("", "dir/", "..").
struct NamedFile {
    std::unique_ptr<Files> ownFolder;
    Files* files = nullptr;
    Text name;              // as the program reads it (CP437)
    std::string givenName;  // its bytes as given
};
NamedFile namedFile(const std::string& path, const Outside& outside, std::string_view what);

// A --png PATH: "-" (standard output) or a path namedFile takes.
void requirePngPath(const std::string& path, const Outside& outside);
// Writes the canvas as a PNG (canvasPng, `height` rows when above 0) to the
// path, or to standard output for "-"; false (and the error told) when it
// could not be made or the files refused it. Nothing is written then. A file
// is written whole beside its target and renamed over it: never through a
// link the target is.
bool writePicture(const Outside& outside, const std::string& path, const Canvas& canvas, int height,
                  const Output& output);

}  // namespace ohm::cli
