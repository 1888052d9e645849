// The formula solver from the command line: one evaluation (F1), a
// tabulation (F2) listed as F4 lists it or as CSV, and the graph of it (F10)
// as a PNG file. The formula is checked as F1 and F2 check it.
#include <algorithm>
#include <cctype>
#include <istream>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/commands.h"
#include "graphics/graphics.h"
#include "numbers/number_text.h"
#include "platform/fault.h"
#include "shell/error_trap.h"
#include "shell/key_table.h"
#include "solver/formula_text.h"
#include "solver/results_lines.h"
#include "solver/solver_commands.h"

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
            content = file.files->readText(file.name, FORMULA_FILE_BYTES);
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

// Fills the table as F2 does: the points of the ranges in table order, until
// an evaluation fails or the table holds 5001 results.
void tabulateRanges(HeadlessProgram& headless, const Formula& formula, ResultsTable& table) {
    SolverRecords& r = headless.program.solver;
    table.resultCount = 0;
    table.results.fill(0);
    forEachTablePoint(table, [&](const TablePoint& p) {
        Evaluation e;
        headless.keyboard.beginEvaluation();
        const bool done = headless.app.solverErrorTrap.step([&] {
            e = evaluateFormula(solverDevices(headless.app), solverConstants(headless.app), formula, r.switches,
                                r.scratch, p.x, p.y);
        });
        if (!done || e.cancelled || e.faulted) return false;
        table.results[static_cast<std::size_t>(table.resultCount++)] = e.result;
        return table.resultCount < MAX_TABULATED_RESULTS;
    });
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

// Evaluates the formula at one point as F1 does; nothing when the evaluation
// failed, its messages then told on standard error naming the point.
std::optional<double> evaluatePoint(HeadlessProgram& headless, const Formula& formula, const Point& point,
                                    const Output& output) {
    SolverRecords& r = headless.program.solver;
    headless.errors.clear();
    Evaluation e;
    headless.keyboard.beginEvaluation();
    const bool done = headless.app.solverErrorTrap.step([&] {
        e = evaluateFormula(solverDevices(headless.app), solverConstants(headless.app), formula, r.switches, r.scratch,
                            point.x, point.y);
    });
    for (int number : headless.errors) output.error(point.named() + toUtf8(errorMessage(number)));
    if (e.cancelled) output.error(point.named() + NEVER_REDUCES);
    if (!done || e.cancelled || e.faulted || !headless.errors.empty()) return std::nullopt;
    return e.result;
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
    const Range r = rangeArgument(*xRange, "--x");
    t.table.xStart = r.start, t.table.xStop = r.stop, t.table.xStep = r.step, t.table.xRangeEntered = 1;
    if (yRange) {
        const Range ry = rangeArgument(*yRange, "--y");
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
    const auto evaluate = [&](const Point& point, bool several) {
        const std::optional<double> result = evaluatePoint(headless, formula, point, output);
        failed = failed || !result;
        if (records) {
            std::vector<RecordWriter::Cell> cells;
            if (x) cells.emplace_back(point.x);
            if (y) cells.emplace_back(point.y);
            cells.emplace_back(result);
            return records->record(cells);
        }
        if (result)
            output.out << machineNumber(*result) << '\n';
        else if (several)
            output.out << '\n';  // the lines stay one for each value
        return static_cast<bool>(output.out);
    };
    if (!x && !y) {
        evaluate(Point{}, false);
    } else {
        const bool several = given.size() > reader.perPoint() || std::find(given.begin(), given.end(), "-") != given.end();
        reader.forEachPoint(given, outside.in, [&](const Point& point) { return evaluate(point, several); });
    }
    if (records) records->finish();
    failed = output.reported(checkErrors) != 0 || failed;
    return failed ? 1 : 0;
}

int tableCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    HeadlessProgram headless(outside);
    Tabulation t = tabulation(headless, arguments, outside);
    tabulateRanges(headless, t.formula, t.table);

    const bool two = tableShape(t.table) == TableShape::TwoVariables;
    std::optional<RecordWriter> records;
    if (output.format != Format::Lines)
        records.emplace(output, two ? std::vector<std::string>{"x", "y", "result"} : std::vector<std::string>{"x", "result"});
    std::vector<int> errors = headless.errors;
    forEachTablePoint(t.table, [&](const TablePoint& p) {
        if (p.index >= t.table.resultCount) return false;
        const double result = t.table.results[static_cast<std::size_t>(p.index)];
        if (records) return two ? records->record({p.x, p.y, result}) : records->record({p.x, result});
        // The listing's words, with every number whole.
        output.out << "Result for X=" << machineNumber(p.x);
        if (two) output.out << " and Y=" << machineNumber(p.y);
        output.out << " is " << machineNumber(result) << '\n';
        return static_cast<bool>(output.out);
    });
    if (records) records->finish();
    if (headless.keyboard.brokeOut) output.error(NEVER_REDUCES);
    return output.reported(errors) != 0 || headless.keyboard.brokeOut ? 1 : 0;
}

int plotCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    const std::string* png = arguments.value("--png");
    if (!png) throw BadArgument{"--png FILE is missing"};
    requirePngPath(*png, outside);
    HeadlessProgram headless(outside);
    Tabulation t = tabulation(headless, arguments, outside);
    tabulateRanges(headless, t.formula, t.table);
    if (headless.keyboard.brokeOut) output.error(NEVER_REDUCES);
    if (output.reported(headless.errors) != 0 || headless.keyboard.brokeOut) return 1;

    if (chooseGraphicsMode(headless.app))
        showResultsGraph(headless.app, GraphData{.results = t.table.results, .resultCount = t.table.resultCount,
                                                 .xStart = t.table.xStart, .xStop = t.table.xStop,
                                                 .xStep = t.table.xStep});
    if (output.reported(headless.errors) != 0) return 1;
    return writePicture(outside, *png, headless.keyboard, output) ? 0 : 1;
}

}  // namespace ohm::cli
