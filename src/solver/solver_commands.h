#pragma once
// The solver's screen, its commands and the pure parts of its files, for the
// key loop (and for tests and benchmarks, which call them one by one).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/text.h"
#include "solver/solver.h"

namespace ohm {

struct App;

// What the key loop does after a command: read the next key, or draw the
// help panels again first.
enum class AfterCommand { NextKey, Redraw };

// The screen (solver_screen.cpp).
void drawHelpPanels(App& app);
void showStatusFields(App& app, const SolverRecords& records);
// Draws the formula in rows 16-24 with the token under the cursor in inverse
// colours, and drops a last token that ends at or beyond column 60 of row 24.
void showFormula(App& app, SolverRecords& records);

// Solving and tabulation (tabulation.cpp).
// The evaluation as the solver runs it: through the solver's trap, with the
// platform's generator, printer and key poll, and the shared constants.
EvaluationDevices solverDevices(App& app);
FormulaConstants solverConstants(const App& app);
// Tells the user of a check's outcome: an operand's number text that could
// not be read through the solver's trap, then a fault with a beep, its text
// and " - Press any key..." on the message line until a key, which is
// consumed; the message line is cleared after it. Nothing for a passing check.
void tellCheck(App& app, const CheckResult& check);
AfterCommand solveOnce(App& app, SolverRecords& records);     // F1
AfterCommand tabulate(App& app, SolverRecords& records);      // F2
AfterCommand viewResults(App& app, SolverRecords& records);   // F4
AfterCommand graphResults(App& app, SolverRecords& records);  // F10

// Files and printing (solver_files.cpp).
AfterCommand saveResultsFile(App& app, SolverRecords& records);   // F3
AfterCommand printResults(App& app, SolverRecords& records);      // F5
AfterCommand listFormulaFiles(App& app, SolverRecords& records);  // F6
AfterCommand loadFormulaFile(App& app, SolverRecords& records);   // F7
AfterCommand saveFormulaFile(App& app, SolverRecords& records);   // F8
AfterCommand eraseFormula(App& app, SolverRecords& records);      // F9

// A typed file name names a file in the current directory and nothing else:
// error 64 for a name holding "/", "\", a NUL, or for "." and "..".
void requirePlainFileName(const Text& name);

// A formula file: the description, then entries 0..tokenCount one per line
// (the last one the empty end entry), every line ended by CR LF.
std::string formulaFileText(const Text& description, const Formula& formula);

// What a formula file holds: line 1, then the items of the comma-list rule;
// a last item that is empty is the end entry and not a token. Only the first
// MAX_TOKEN_ENTRIES - 1 tokens are kept; tooLong says there were more.
//
// Whatever the file's size, only its first FORMULA_FILE_BYTES bytes are read
// (a file the program writes is at most about 10 KB) and only the first
// DESCRIPTION_KEPT characters of line 1 are kept: all that the message line
// can show of it.
inline constexpr std::size_t FORMULA_FILE_BYTES = std::size_t{4} << 20;
inline constexpr std::size_t DESCRIPTION_KEPT = 80;
struct FormulaFileContent {
    Text description;
    std::vector<Text> tokens;
    bool tooLong = false;
};
FormulaFileContent readFormulaFileText(const std::string& content);

// A results file: results 0..resultCount-1, each written as a number text and
// one blank, lines ended by CR LF.
std::string resultsFileText(const ResultsTable& table);

}  // namespace ohm
