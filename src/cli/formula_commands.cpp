// The formula solver from the command line: one evaluation (F1), a
// tabulation (F2) listed as F4 lists it or as CSV, and the graph of it (F10)
// as a PNG file. The formula is checked as F1 and F2 check it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <istream>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/commands.h"
#include "graphics/graphics.h"
#include "numbers/number_text.h"
#include "platform/fault.h"
#include "platform/text.h"
#include "shell/error_trap.h"
#include "solver/formula_text.h"
#include "solver/solver_commands.h"
#include "solver/tabulation_core.h"

namespace ohm::cli {

namespace {

bool endsWithFrm(std::string_view name) {
    return name.size() >= 4 && upperCased(name.substr(name.size() - 4)) == ".FRM";
}

// FORMULA: a formula file (PATH.FRM, a plain name in the current
// directory), read as F7 reads it, or the formula written as the solver's
// screen shows it.
Formula formulaArgument(const std::string& word, const Outside& outside) {
    Formula formula;
    if (endsWithFrm(word)) {
        std::string content;
        try {
            const NamedFile file = namedFile(word, outside, "formula file");
            content = file.files->readTextNamed(file.givenName, FORMULA_FILE_BYTES);  // the name's bytes as given
        } catch (const Fault& fault) {
            throw BadArgument{"formula file '" + word + "': " + toUtf8(errorMessage(fault.number))};
        }
        const FormulaFileContent loaded = readFormulaFileText(content);
        if (loaded.tooLong) throw BadArgument{"formula file '" + word + "' holds more than 500 tokens"};
        for (std::size_t i = 0; i < loaded.tokens.size(); ++i) formula.tokens[i] = loaded.tokens[i];
        formula.tokenCount = static_cast<std::int16_t>(loaded.tokens.size());
        formula.cursor = formula.tokenCount;
        return formula;
    }
    const Text text = utf8ToCp437(word);
    const FormulaReading reading = readFormulaText(text);
    if (!reading.ok() && reading.formula.tokenCount == MAX_TOKEN_ENTRIES - 1)
        throw BadArgument{"FORMULA '" + word + "' holds more than 500 tokens"};
    if (!reading.ok())
        throw BadArgument{"FORMULA '" + word + "' cannot be read from '" + toUtf8(text.substr(reading.badAt)) + "'"};
    return reading.formula;
}

bool holds(const Formula& f, std::string_view wanted) {
    for (int i = 0; i < f.tokenCount; ++i)
        if (f.tokens[static_cast<std::size_t>(i)] == wanted) return true;
    return false;
}

// The check of F1 and F2; a fault is refused with the check's own message.
// An operand text that cannot be read counts as 0 there, after the trap
// reported it: its error is reported here too, after the output.
void requirePassing(HeadlessProgram& headless, const Formula& formula, const std::string& word) {
    const CheckResult check = checkFormula(formula, formula.cursor);
    if (check.unreadable != 0) headless.errors.push_back(check.unreadable);
    if (check.checkFailed == 0) return;
    // Every fault but the brackets' belongs to one token.
    std::string where;
    if (!check.fault.starts_with("Brackets")) where = " (at token " + std::to_string(check.errorPosition + 1) + ")";
    throw BadArgument{"FORMULA '" + word + "': " + toUtf8(check.fault) + where};
}

// What the command line says where the screen would wait for Esc: a bracket
// whose content never comes down to one value.
constexpr const char* NEVER_REDUCES = "a bracket never reduces to one value (the screen waits for Esc here)";

// The evaluation as F1 and F2 run it, but for a bracket that never reduces,
// which ends at once: nobody is there to press Esc.
EvaluationDevices commandDevices(App& app) {
    EvaluationDevices devices = solverDevices(app);
    devices.waitWhereStuck = false;
    return devices;
}

// Tells the errors of one point's evaluation, each after `named`; true when
// there were any.
bool tellFailure(HeadlessProgram& headless, const TabulatedPoint& t, const std::string& named, const Output& output) {
    for (int number : headless.errors) output.error(named + toUtf8(errorMessage(number)));
    if (t.evaluation.neverReduces) output.error(named + NEVER_REDUCES);
    const bool failed = t.failed() || !headless.errors.empty();
    headless.errors.clear();
    return failed;
}

// One point of an evaluation: the values of the variables the formula holds.
struct Point {
    bool hasX = false, hasY = false;
    double x = 0, y = 0;

    // "X=1: ", "X=1, Y=2: " or nothing, to name the point in a message.
    std::string named() const {
        if (!hasX && !hasY) return {};
        std::string text;
        if (hasX) text = "X=" + machineNumber(x);
        if (hasY) text += (hasX ? ", Y=" : "Y=") + machineNumber(y);
        return text + ": ";
    }
};

// Evaluates the formula at one point as F1 does; the errors its steps
// reported are left in headless.errors for tellFailure.
TabulatedPoint evaluatePoint(HeadlessProgram& headless, const Formula& formula, const Point& point) {
    SolverRecords& r = headless.program.solver;
    headless.errors.clear();
    TabulatedPoint t;
    t.point.x = point.x, t.point.y = point.y;
    const EvaluationDevices devices = commandDevices(headless.app);
    t.stepDone = headless.app.solverErrorTrap.step([&] {
        t.evaluation = evaluateFormula(devices, solverConstants(headless.app), formula, r.switches, r.scratch,
                                       point.x, point.y);
    });
    return t;
}

// The values of eval's points: X, Y or X and Y for each, from the words, and
// from the lines of standard input where a word is "-" (one point a line,
// its values parted by blanks; blank lines skipped).
class PointReader {
public:
    PointReader(bool x, bool y) : x_(x), y_(y) {}

    std::size_t perPoint() const { return std::size_t{x_} + std::size_t{y_}; }

    // Refuses, before anything is computed, words that do not make whole
    // points or do not read as values, and values for a formula without
    // variables.
    void requireComplete(const Words& given) const {
        if (perPoint() == 0) {
            if (!given.empty()) throw BadArgument{"unexpected argument '" + given[0] + "'"};
            return;
        }
        if (given.empty()) throw BadArgument{"the formula holds " + variables() + ": " + (perPoint() == 1 ? "its value is" : "their values are") + " missing"};
        std::size_t run = 0;
        for (const std::string& word : given) {
            if (word == "-") {
                if (run % perPoint() != 0) throw incomplete();
                run = 0;
                continue;
            }
            valueOf(word, nameAt(run++), "");
        }
        if (run % perPoint() != 0) throw incomplete();
    }

    // Visits every point in order until `visit` returns false.
    template <class Visit>
    void forEachPoint(const Words& given, std::istream& in, Visit&& visit) const {
        std::vector<std::string> values;
        for (const std::string& word : given) {
            if (word != "-") {
                values.push_back(word);
                if (values.size() == perPoint() && !visit(point(values, ""))) return;
                if (values.size() == perPoint()) values.clear();
                continue;
            }
            long number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                values = split(line);
                if (values.empty()) continue;
                const std::string where = " on line " + std::to_string(number) + " of standard input";
                if (values.size() != perPoint())
                    throw BadArgument{"'" + line + "'" + where + " is not " + (perPoint() == 1 ? "one value of " : "a pair of ") + variables()};
                if (!visit(point(values, where))) return;
            }
            values.clear();
        }
    }

private:
    std::string variables() const { return x_ && y_ ? "X and Y" : x_ ? "X" : "Y"; }
    std::string nameAt(std::size_t index) const { return x_ && index % 2 == 0 ? "X" : x_ && !y_ ? "X" : "Y"; }
    BadArgument incomplete() const { return BadArgument{"the values do not make whole X Y pairs"}; }

    static double valueOf(const std::string& text, const std::string& name, const std::string& where) {
        return valueArgument(text, name + where);
    }

    Point point(const std::vector<std::string>& values, const std::string& where) const {
        Point p{x_, y_};
        if (x_) p.x = valueOf(values[0], "X", where);
        if (y_) p.y = valueOf(values[x_ ? 1 : 0], "Y", where);
        return p;
    }

    static std::vector<std::string> split(const std::string& line) {
        std::vector<std::string> parts;
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t start = line.find_first_not_of(" \t\r", i);
            if (start == std::string::npos) break;
            const std::size_t end = line.find_first_of(" \t\r", start);
            parts.push_back(line.substr(start, end - start));
            i = end == std::string::npos ? line.size() : end;
        }
        return parts;
    }

    bool x_, y_;
};

// A range whose step moves its variable: one whose second point is its
// first (a step of 0, or one too small to change the start) would repeat
// that point without end.
Range movingRange(const std::string& text, const std::string& what, const char* variable) {
    const Range r = rangeArgument(text, what);
    const std::optional<double> first = rangePoint(r.start, r.stop, r.step, 0);
    const std::optional<double> second = rangePoint(r.start, r.stop, r.step, 1);
    if (first && second && *first == *second)
        throw BadArgument{what + " '" + text + "': the step does not move " + variable + " from " + machineNumber(*first)};
    return r;
}

// How many values the Y range has, counted up to `most` (the ranges were
// checked to move).
long yCount(const ResultsTable& t, long most) {
    long count = 0;
    while (count < most && rangePoint(t.yStart, t.yStop, t.yStep, count)) ++count;
    return count;
}

struct Tabulation {
    Formula formula;
    ResultsTable table;
};

// The formula and the ranges of table and plot, checked; the table filled.
// A table runs over X, and over Y inside it: a formula without X is refused
// as F2 refuses it, with the formula named.
Tabulation tabulation(HeadlessProgram& headless, const Arguments& arguments, const Outside& outside) {
    const Words& words = arguments.words;
    if (words.empty()) throw BadArgument{"FORMULA is missing"};
    if (words.size() > 1) throw BadArgument{"unexpected argument '" + words[1] + "'"};
    Tabulation t;
    t.formula = formulaArgument(words[0], outside);
    requirePassing(headless, t.formula, words[0]);
    const bool x = holds(t.formula, token::X), y = holds(t.formula, token::Y);
    const std::string* xRange = arguments.value("--x");
    const std::string* yRange = arguments.value("--y");
    if (!x)
        throw BadArgument{"FORMULA '" + words[0] + "': " +
                          (y ? "If using only 1 variable then it must be X." : "No variables defined. Can't solve formula.")};
    if (xRange && !x) throw BadArgument{"--x is given but the formula holds no X"};
    if (yRange && !y) throw BadArgument{"--y is given but the formula holds no Y"};
    if (!xRange) throw BadArgument{"the formula holds X: --x START:STOP:STEP is missing"};
    if (y && !yRange) throw BadArgument{"the formula holds Y: --y START:STOP:STEP is missing"};
    const Range r = movingRange(*xRange, "--x", "X");
    t.table.xStart = r.start, t.table.xStop = r.stop, t.table.xStep = r.step, t.table.xRangeEntered = 1;
    if (yRange) {
        const Range ry = movingRange(*yRange, "--y", "Y");
        t.table.yStart = ry.start, t.table.yStop = ry.stop, t.table.yStep = ry.step, t.table.yRangeEntered = 1;
    }
    return t;
}

}  // namespace

int evalCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    const Words& words = arguments.words;
    if (words.empty()) throw BadArgument{"FORMULA is missing"};
    HeadlessProgram headless(outside);
    const Formula formula = formulaArgument(words[0], outside);
    requirePassing(headless, formula, words[0]);
    const std::vector<int> checkErrors = std::exchange(headless.errors, {});
    const bool x = holds(formula, token::X), y = holds(formula, token::Y);
    const Words given(words.begin() + 1, words.end());
    const PointReader reader(x, y);
    reader.requireComplete(given);

    std::vector<std::string> fields;
    if (x) fields.emplace_back("x");
    if (y) fields.emplace_back("y");
    fields.emplace_back("result");
    std::optional<RecordWriter> records;
    if (output.format != Format::Lines) records.emplace(output, fields);
    bool failed = false;
    // Each point's line first, then what went wrong with it.
    const auto evaluate = [&](const Point& point, bool several) {
        const TabulatedPoint t = evaluatePoint(headless, formula, point);
        const bool bad = t.failed() || !headless.errors.empty();
        failed = failed || bad;
        const std::optional<double> result = bad ? std::nullopt : std::optional<double>(t.evaluation.result);
        bool written = true;
        if (records) {
            std::vector<RecordWriter::Cell> cells;
            if (x) cells.emplace_back(point.x);
            if (y) cells.emplace_back(point.y);
            cells.emplace_back(result);
            written = records->record(cells);
        } else {
            if (result)
                output.out << machineNumber(*result) << '\n';
            else if (several)
                output.out << '\n';  // the lines stay one for each value
            written = static_cast<bool>(output.out);
        }
        tellFailure(headless, t, point.named(), output);
        return written;
    };
    if (!x && !y) {
        evaluate(Point{}, false);
    } else {
        const bool several = given.size() > reader.perPoint() || std::find(given.begin(), given.end(), "-") != given.end();
        reader.forEachPoint(given, outside.in, [&](const Point& point) { return evaluate(point, several); });
        if (outside.in.bad()) {
            output.error("cannot read standard input");
            failed = true;
        }
    }
    if (records) records->finish();
    failed = output.reported(checkErrors) != 0 || failed;
    return failed ? 1 : 0;
}

int tableCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    HeadlessProgram headless(outside);
    const Tabulation t = tabulation(headless, arguments, outside);
    const std::vector<int> checkErrors = std::exchange(headless.errors, {});
    const bool two = tableShape(t.table) == TableShape::TwoVariables;
    std::optional<RecordWriter> records;
    if (output.format != Format::Lines)
        records.emplace(output, two ? std::vector<std::string>{"x", "y", "result"} : std::vector<std::string>{"x", "result"});

    // Every point, streamed: a failed one leaves its result empty and the
    // table goes on.
    SolverRecords& r = headless.program.solver;
    const EvaluationDevices devices = commandDevices(headless.app);
    const FormulaConstants constants = solverConstants(headless.app);
    bool failed = false;
    tabulatePoints(
        rangesOf(t.table), TabulationInputs{devices, constants, t.formula, r.switches, r.scratch},
        [](const TablePoint&) { return true; },
        [&](const TabulatedPoint& p) {
            // The point's line first, then what went wrong with it.
            const bool bad = p.failed() || !headless.errors.empty();
            failed = failed || bad;
            const std::optional<double> result = bad ? std::nullopt : std::optional<double>(p.evaluation.result);
            bool written = true;
            if (records) {
                written = two ? records->record({p.point.x, p.point.y, result}) : records->record({p.point.x, result});
            } else {
                std::string line = "Result for X=" + machineNumber(p.point.x);
                if (two) line += " and Y=" + machineNumber(p.point.y);
                line += result ? " is " + machineNumber(*result) : std::string(" is");
                output.out << line << '\n';
                written = static_cast<bool>(output.out);
            }
            tellFailure(headless, p, Point{true, two, p.point.x, p.point.y}.named(), output);
            return written;
        });
    if (records) records->finish();
    failed = output.reported(checkErrors) != 0 || failed;
    return failed ? 1 : 0;
}

int plotCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    const std::string* png = arguments.value("--png");
    if (!png) throw BadArgument{"--png FILE is missing"};
    requirePngPath(*png, outside);
    HeadlessProgram headless(outside);
    Tabulation t = tabulation(headless, arguments, outside);
    const bool two = t.table.yRangeEntered == 1;
    // A range without a point leaves nothing to draw.
    if (!rangePoint(t.table.xStart, t.table.xStop, t.table.xStep, 0))
        throw BadArgument{"--x '" + *arguments.value("--x") + "' gives no point"};
    if (two && !rangePoint(t.table.yStart, t.table.yStop, t.table.yStep, 0))
        throw BadArgument{"--y '" + *arguments.value("--y") + "' gives no point"};
    long bandNumber = 1;
    if (const std::string* b = arguments.value("--band")) {
        if (!two) throw BadArgument{"--band is for a table of X and Y"};
        const double n = valueArgument(*b, "--band");
        if (n < 1 || n != std::floor(n) || n > 1E9) throw BadArgument{"--band '" + *b + "' is not a whole number from 1"};
        bandNumber = static_cast<long>(n);
    }
    if (output.reported(std::exchange(headless.errors, {})) != 0) return 1;

    // The table as F2 fills it: its first 5001 points, until one fails.
    SolverRecords& r = headless.program.solver;
    const EvaluationDevices devices = commandDevices(headless.app);
    const FormulaConstants constants = solverConstants(headless.app);
    ResultsTable& table = t.table;
    bool failed = false, cut = false;
    tabulatePoints(
        rangesOf(table), TabulationInputs{devices, constants, t.formula, r.switches, r.scratch},
        [&](const TablePoint&) { return !(cut = table.resultCount == MAX_TABULATED_RESULTS); },
        [&](const TabulatedPoint& p) {
            if ((failed = tellFailure(headless, p, Point{true, table.yRangeEntered == 1, p.point.x, p.point.y}.named(),
                                      output)))
                return false;
            table.results[static_cast<std::size_t>(table.resultCount++)] = p.evaluation.result;
            return true;
        });
    if (failed) return 1;
    if (cut)
        output.error("the graph holds the first " + std::to_string(MAX_TABULATED_RESULTS) +
                     " points of the ranges, as the screen's table does; the rest are left out");

    // A table of X and Y: the band of the Y value asked for, over the X range.
    std::vector<double> band;
    GraphFooter footer{true, {}};
    if (two) {
        // Past the table's slots every band stride reaches one result at
        // most, so the Y values are counted no further.
        const long count = yCount(table, RESULTS_CAPACITY + 1);
        if (count <= RESULTS_CAPACITY && bandNumber > count)
            throw BadArgument{"--band " + std::to_string(bandNumber) + ": the Y range has " + std::to_string(count) +
                              " values"};
        if (bandNumber > table.resultCount)
            throw BadArgument{"--band " + std::to_string(bandNumber) + " lies beyond the " +
                              std::to_string(table.resultCount) + " points the graph holds"};
        for (long i = bandNumber - 1; i < table.resultCount; i += count)
            band.push_back(table.results[static_cast<std::size_t>(i)]);
        const double y = *rangePoint(table.yStart, table.yStop, table.yStep, bandNumber - 1);
        footer.note = "  Band " + std::to_string(bandNumber) + ": Y=" + utf8ToCp437(machineNumber(y));
    }
    const GraphData data{.results = two ? std::span<const double>(band) : std::span<const double>(table.results),
                         .resultCount = two ? static_cast<std::int16_t>(band.size()) : table.resultCount,
                         .xStart = table.xStart, .xStop = table.xStop, .xStep = table.xStep};
    // Drawn straight onto a canvas of the best mode, 640x480.
    Canvas canvas;
    canvas.setMode(GRAPHICS_MODES[0]);
    const bool drawn = drawResultsGraph(headless.app.solverErrorTrap, canvas, data, footer);
    if (output.reported(headless.errors) != 0 || !drawn) return 1;
    return writePicture(outside, *png, canvas, 0, output) ? 0 : 1;
}

}  // namespace ohm::cli
