// The formula solver from the command line: one evaluation (F1), a
// tabulation (F2) listed as F4 lists it or as CSV, and the graph of it (F10)
// as a PNG file. The formula is checked as F1 and F2 check it.
#include <algorithm>
#include <cctype>
#include <string_view>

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

// F1's value fields hold 17 characters.
constexpr std::size_t VALUE_FIELD = 17;

bool endsWithFrm(std::string_view name) {
    return name.size() >= 4 && upperCased(name.substr(name.size() - 4)) == ".FRM";
}

// FORMULA: a formula file of the current directory (NAME.FRM), read as F7
// reads it, or the formula written as the solver's screen shows it.
Formula formulaArgument(const std::string& word, Files& files) {
    Formula formula;
    if (endsWithFrm(word)) {
        std::string content;
        try {
            content = files.readText(utf8ToCp437(word), FORMULA_FILE_BYTES);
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

// A number for a spreadsheet: the number's text without its blank sign
// position and with the exponent letter E.
std::string spreadsheetNumber(double value) {
    Text text = doubleToText(value);
    if (text.front() == ' ') text.erase(0, 1);
    std::replace(text.begin(), text.end(), 'D', 'E');
    return text;
}

struct Tabulation {
    Formula formula;
    ResultsTable table;
};

// The formula and the ranges of table and plot, checked; the table filled.
Tabulation tabulation(HeadlessProgram& headless, const SolverOptions& options, Files& files) {
    if (options.words.empty()) throw BadArgument{"FORMULA is missing"};
    if (options.words.size() > 1) throw BadArgument{"unexpected argument '" + options.words[1] + "'"};
    Tabulation t;
    t.formula = formulaArgument(options.words[0], files);
    requirePassing(headless, t.formula, options.words[0]);
    const bool x = holds(t.formula, token::X), y = holds(t.formula, token::Y);
    if (options.x && !x) throw BadArgument{"--x is given but the formula holds no X"};
    if (options.y && !y) throw BadArgument{"--y is given but the formula holds no Y"};
    if (x && !options.x) throw BadArgument{"the formula holds X: --x START:STOP:STEP is missing"};
    if (y && !options.y) throw BadArgument{"the formula holds Y: --y START:STOP:STEP is missing"};
    if (options.x) {
        const Range r = rangeArgument(*options.x, "--x");
        t.table.xStart = r.start, t.table.xStop = r.stop, t.table.xStep = r.step, t.table.xRangeEntered = 1;
    }
    if (options.y) {
        const Range r = rangeArgument(*options.y, "--y");
        t.table.yStart = r.start, t.table.yStop = r.stop, t.table.yStep = r.step, t.table.yRangeEntered = 1;
    }
    return t;
}

// F2's own refusals of a formula without X: nothing is computed.
bool refusedShape(const ResultsTable& table, const Output& output) {
    if (table.xRangeEntered == 1) return false;
    output.error(table.yRangeEntered == 1 ? "If using only 1 variable then it must be X."
                                          : "No variables defined. Can't solve formula.");
    return true;
}

}  // namespace

int evalCommand(const Words& words, const Outside& outside, const Output& output) {
    if (words.empty()) throw BadArgument{"FORMULA is missing"};
    HeadlessProgram headless(outside);
    const Formula formula = formulaArgument(words[0], outside.files);
    requirePassing(headless, formula, words[0]);
    // The values, X before Y, for the variables the formula holds.
    double values[2] = {0, 0};
    std::size_t next = 1;
    const std::pair<std::string_view, const char*> variables[] = {{token::X, "X"}, {token::Y, "Y"}};
    for (std::size_t v = 0; v < 2; ++v) {
        if (!holds(formula, variables[v].first)) continue;
        if (next == words.size())
            throw BadArgument{std::string("the formula holds ") + variables[v].second + ": its value is missing"};
        values[v] = decimalArgument(words[next], VALUE_FIELD, variables[v].second);
        ++next;
    }
    if (next < words.size()) throw BadArgument{"unexpected argument '" + words[next] + "'"};

    SolverRecords& r = headless.program.solver;
    Evaluation e;
    headless.keyboard.beginEvaluation();
    if (headless.app.solverErrorTrap.step([&] {
            e = evaluateFormula(solverDevices(headless.app), solverConstants(headless.app), formula, r.switches,
                                r.scratch, values[0], values[1]);
        }) && !e.cancelled)
        output.line("Result = " + doubleToText(e.result));
    if (e.cancelled) output.error(NEVER_REDUCES);
    return output.reported(headless.errors) != 0 || e.cancelled ? 1 : 0;
}

int tableCommand(const Words& words, const Outside& outside, const Output& output) {
    const SolverOptions options = solverOptions(words);
    if (options.png) throw BadArgument{"table writes no picture: --png belongs to plot"};
    HeadlessProgram headless(outside);
    Tabulation t = tabulation(headless, options, outside.files);
    if (refusedShape(t.table, output)) return 1;
    tabulateRanges(headless, t.formula, t.table);

    const bool two = tableShape(t.table) == TableShape::TwoVariables;
    if (options.csv) output.out << (two ? "x,y,result\n" : "x,result\n");
    std::vector<int> errors = headless.errors;
    forEachTablePoint(t.table, [&](const TablePoint& p) {
        if (p.index >= t.table.resultCount) return false;
        const double result = t.table.results[static_cast<std::size_t>(p.index)];
        if (options.csv) {
            output.out << spreadsheetNumber(p.x) << ',';
            if (two) output.out << spreadsheetNumber(p.y) << ',';
            output.out << spreadsheetNumber(result) << '\n';
            return true;
        }
        try {
            output.line(resultsListingLine(p, result, two));
            return true;
        } catch (const Fault& fault) {
            errors.push_back(fault.number);
            return false;
        }
    });
    if (headless.keyboard.brokeOut) output.error(NEVER_REDUCES);
    return output.reported(errors) != 0 || headless.keyboard.brokeOut ? 1 : 0;
}

int plotCommand(const Words& words, const Outside& outside, const Output& output) {
    const SolverOptions options = solverOptions(words);
    if (options.csv) throw BadArgument{"plot writes a picture: --csv belongs to table"};
    if (!options.png) throw BadArgument{"--png FILE is missing"};
    requirePngName(*options.png);
    HeadlessProgram headless(outside);
    Tabulation t = tabulation(headless, options, outside.files);
    if (refusedShape(t.table, output)) return 1;
    tabulateRanges(headless, t.formula, t.table);
    if (headless.keyboard.brokeOut) output.error(NEVER_REDUCES);
    if (output.reported(headless.errors) != 0 || headless.keyboard.brokeOut) return 1;

    if (chooseGraphicsMode(headless.app))
        showResultsGraph(headless.app, GraphData{.results = t.table.results, .resultCount = t.table.resultCount,
                                                 .xStart = t.table.xStart, .xStop = t.table.xStop,
                                                 .xStep = t.table.xStep});
    if (output.reported(headless.errors) != 0) return 1;
    return writePicture(outside.files, *options.png, headless.keyboard, output) ? 0 : 1;
}

}  // namespace ohm::cli
