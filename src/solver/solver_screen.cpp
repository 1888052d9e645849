// The solver's screen: the help panels, the two status fields in the lower
// edge of the panels and the formula below them.
#include <algorithm>
#include <cstddef>

#include "platform/console.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/screen.h"
#include "solver/solver_commands.h"

namespace ohm {

namespace {

struct HelpLine {
    int row;
    int column;
    Cp437Literal text;
};

// The editing help in the menu column and the two headings in the frame's top edges.
constexpr HelpLine EDITING_HELP[] = {
    {4, 45, "Functions"},
    {4, 8, " Editing "},
    {5, 3, "\x1b Cursor left"},   // code 27 shows as the left arrow
    {6, 3, "\x1a Cursor right"},  // code 26 shows as the right arrow
    {7, 3, "DEL - Delete"},
    {8, 3, "INS - Insert"},
    {9, 3, "BS - Backspace"},
    {10, 3, "Home/End"},
    {12, 3, "ESC - Quit"},
    {14, 2, "Alt-P Printer ON/OFF"},
};

// The function-key help, panel lines 1-10.
constexpr Cp437Literal FUNCTION_HELP[] = {
    " S- Sin      ^- Power of        F1- Solve Formula",
    " C- Cos      P- Pi              F2- Solve for Limits",
    " T- Tan      D- Random Num      F3- Save Results",
    " A- ArcTan   \\  Parallel        F4- View Results",
    " M- 10ⁿ      [] Parentheses     F5- Print Results",
    " R- √        TAB- Deg/Rad       F6- List Formula",
    " Q- x²       X/Y Variables      F7- Load Formula",
    " L- Log10    +-*/               F8- Save Formula",
    " H- Loge     B- Absolute        F9- Erase Formula",
    " E- eⁿ       N-Number           F10- Graph results",
};

// Rows 16-24 as one run of cells from (16,1): the formula is drawn into it
// and never beyond it, so a long formula cannot reach the message line.
constexpr int FORMULA_FIRST_ROW = 16;
constexpr int FORMULA_CELLS = 9 * Console::COLUMNS;
// The cell after a token's last character lies here or later when the token
// ends in column 60 of row 24 or beyond.
constexpr int CUT_FROM = 8 * Console::COLUMNS + 60;

void clearRows(App& app, int top, int bottom) {
    const ClockOffGuard rows(app.platform, top, bottom);
    app.platform.console.clear();
}

}  // namespace

void drawHelpPanels(App& app) {
    for (const HelpLine& line : EDITING_HELP) writeAt(app, line.row, line.column, cp437(line.text));
    std::int16_t panelLine = 1;
    for (const Cp437Literal& text : FUNCTION_HELP) showOutputLine(app, cp437(text), panelLine++, 0);
}

void showStatusFields(App& app, const SolverRecords& records) {
    const bool radians = records.switches.solverAngleMode == 'R';
    writeAt(app, 15, 35, cp437("╡Angular-") + (radians ? cp437("Radians╞") : cp437("Degrees╞")));
    writeAt(app, 15, 55, cp437("╡Printer ") + (records.switches.printerEcho == 0 ? cp437("OFF╞") : cp437("ON ╞")));
}

void showFormula(App& app, SolverRecords& records) {
    Console& console = app.platform.console;
    const Settings& s = app.settings;
    Formula& formula = records.formula;

    console.setColour(s.foregroundColour, s.backgroundColour);
    clearRows(app, FORMULA_FIRST_ROW, 24);
    const Text label = "Formula : ";
    writeAt(app, FORMULA_FIRST_ROW, 1, label);

    // Writes at cell `at` of the formula rows what fits of `text`; the cell after it.
    auto draw = [&](int at, const Text& text) {
        const auto room = static_cast<std::size_t>(std::max(FORMULA_CELLS - at, 0));
        const std::size_t shown = std::min(text.size(), room);
        if (shown > 0) {
            console.locate(FORMULA_FIRST_ROW + at / Console::COLUMNS, at % Console::COLUMNS + 1);
            console.write(text.substr(0, shown));
        }
        return at + static_cast<int>(std::min(text.size(), static_cast<std::size_t>(FORMULA_CELLS)));
    };

    // The last token that ends at or beyond column 60 of row 24 is dropped,
    // and with it every token from the first one that does not fit at all
    // (only a formula read from a file has such long tokens).
    int at = static_cast<int>(label.size());
    int cut = -1, firstBeyond = -1;
    for (int i = 0; i < formula.tokenCount; ++i) {
        if (i == formula.cursor) console.setColour(s.backgroundColour, s.foregroundColour);
        at = draw(at, formula.tokens[static_cast<std::size_t>(i)]);
        console.setColour(s.foregroundColour, s.backgroundColour);
        if (at >= CUT_FROM) cut = i;
        if (at > FORMULA_CELLS && firstBeyond < 0) firstBeyond = i;
    }
    if (firstBeyond >= 0) cut = firstBeyond;
    if (cut >= 0) {
        for (int i = cut; i <= formula.tokenCount; ++i) formula.tokens[static_cast<std::size_t>(i)].clear();
        formula.tokenCount = static_cast<std::int16_t>(cut);
    }
    if (formula.tokenCount == formula.cursor) {
        console.setColour(s.backgroundColour, s.foregroundColour);
        draw(at, " ");
        console.setColour(s.foregroundColour, s.backgroundColour);
    }
}

}  // namespace ohm
