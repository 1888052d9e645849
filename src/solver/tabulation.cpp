// Solving once for typed values (F1), tabulating over a range of X or a grid
// of X and Y (F2), viewing the table (F4) and the graph command (F10).
#include <algorithm>
#include <optional>
#include <string_view>

#include "graphics/graphics.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/screen.h"
#include "shell/type_ahead.h"
#include "solver/noting_trap.h"
#include "solver/solver_commands.h"
#include "solver/tabulation_core.h"

namespace ohm {

namespace {

bool containsToken(const Formula& f, std::string_view wanted) {
    for (int i = 0; i <= f.tokenCount && i < MAX_TOKEN_ENTRIES; ++i)
        if (f.tokens[static_cast<std::size_t>(i)] == wanted) return true;
    return false;
}

// The check before every evaluation; a failed check puts the cursor on the
// offending token.
bool formulaPasses(App& app, SolverRecords& r) {
    CheckResult check{1, r.formula.cursor, {}, 0};
    if (!app.solverErrorTrap.step([&] {
            check = checkFormula(r.formula, r.formula.cursor);
            tellCheck(app, check);
        }))
        return false;
    if (check.checkFailed == 0) return true;
    r.formula.cursor = check.errorPosition;
    return false;
}

// A prompt for a value on the message line (readValueField); the empty
// text after Esc.
FieldValue askValue(App& app, const Text& prompt, std::int16_t length) {
    showMessage(app, prompt);
    return readValueField(app, length);
}

// The three values of a range, each stored as soon as it is typed. False
// when one was left empty: the command then ends.
bool askRange(App& app, char variable, Text& typed, double& start, double& stop, double& step) {
    const Text name(1, variable);
    const struct {
        const char* word;
        double& target;
    } prompts[] = {{"start", start}, {"stop", stop}, {"step", step}};
    for (const auto& p : prompts) {
        const FieldValue field = askValue(app, "Enter the " + Text(p.word) + " value for " + name + " : ", 10);
        typed = field.typed;
        app.solverErrorTrap.step([&] {
            const double value = field.value();
            p.target = value;
        });
        showMessage(app, "");
        if (typed.empty()) return false;
    }
    return true;
}

// A number written as one step of a loop over many items: false when it
// failed and Esc answered the report (the loop then ends).
template <class Trap>
bool writeSingle(App& app, Trap& trap, double value) {
    return trap.loopStep([&] { writeNumber(app.platform.console, storeSingle(value)); });
}

bool writeSingle(App& app, double value) { return writeSingle(app, app.solverErrorTrap, value); }

bool writeDouble(App& app, double value) {
    return app.solverErrorTrap.loopStep([&] { writeNumber(app.platform.console, value); });
}

// One run of the tabulation over the ranges entered. A step that fails
// during it (the progress line, an evaluation) ends it with the error message.
class TabulationRun {
public:
    TabulationRun(App& app, SolverRecords& r)
        : app_(app), r_(r), trap_(app.solverErrorTrap), devices_(solverDevices(app)),
          constants_(solverConstants(app)), twoVariables_(r.resultsTable.yRangeEntered == 1) {}

    bool twoVariables() const { return twoVariables_; }
    bool failed() const { return trap_.failed() || failed_; }

    // Every point of the ranges in table order (X outer, Y inner) until one
    // ends the run: the progress line before it, then its evaluation, its
    // result stored and the key poll.
    void overRanges() {
        const TabulationInputs in{devices_, constants_, r_.formula, r_.switches, r_.scratch};
        tabulatePoints(
            rangesOf(r_.resultsTable), in,
            [&](const TablePoint& p) {
                r_.x = p.x;
                if (twoVariables_) r_.y = p.y;
                return showProgress();
            },
            [&](const TabulatedPoint& t) { return store(t) && app_.platform.inkey() != keys::ESC; });
    }

private:
    // The progress text of one point on the message line; false as writeSingle.
    bool showProgress() {
        writeAt(app_, 25, 15, "X=");
        if (!writeSingle(app_, trap_, r_.x)) return false;
        if (twoVariables_) {
            app_.platform.console.write("  Y=");
            if (!writeSingle(app_, trap_, r_.y)) return false;
            app_.platform.console.write(Text(13, ' '));
        } else {
            app_.platform.console.write(Text(9, ' '));
        }
        return true;
    }

    // Stores the point's result in the next slot; false when the tabulation
    // is to end (a fault, a cancelled evaluation, the table full).
    bool store(const TabulatedPoint& t) {
        r_.cancelled = t.evaluation.cancelled;
        failed_ = failed_ || !t.stepDone || t.evaluation.faulted;
        if (!t.stepDone || t.evaluation.cancelled || failed()) return false;
        r_.result = t.evaluation.result;
        ResultsTable& table = r_.resultsTable;
        table.results[static_cast<std::size_t>(table.resultCount)] = t.evaluation.result;
        ++table.resultCount;
        return table.resultCount < MAX_TABULATED_RESULTS;
    }

    App& app_;
    SolverRecords& r_;
    NotingTrap trap_;
    const EvaluationDevices devices_;
    const FormulaConstants constants_;
    const bool twoVariables_;
    bool failed_ = false;  // an evaluation's step, or one of its own steps, failed
};

void waitForKeyAfter(App& app, const Text& message) {
    showMessage(app, message);
    app.platform.waitKey();
}

// The ranges of the variables the formula holds; what the key loop does next
// when the command ends here (a range left empty, no variable, only Y).
std::optional<AfterCommand> askRanges(App& app, SolverRecords& r) {
    ResultsTable& t = r.resultsTable;
    if (containsToken(r.formula, token::X)) {
        if (!askRange(app, 'X', r.xText, t.xStart, t.xStop, t.xStep)) return AfterCommand::Redraw;
        t.xRangeEntered = 1;
    }
    if (containsToken(r.formula, token::Y)) {
        if (!askRange(app, 'Y', r.yText, t.yStart, t.yStop, t.yStep)) return AfterCommand::Redraw;
        t.yRangeEntered = 1;
    }
    if (t.xRangeEntered == 1) return std::nullopt;
    const bool noVariable = t.yRangeEntered == 0;
    showMessage(app, noVariable ? "No variables defined. Can't solve formula."
                                : "If using only 1 variable then it must be X.");
    app.platform.sound.beep();
    app.platform.waitKey();
    showMessage(app, noVariable ? "" : " ");
    return AfterCommand::NextKey;
}

}  // namespace

EvaluationDevices solverDevices(App& app) {
    Platform& platform = app.platform;
    return {app.solverErrorTrap, platform.random, platform.printer, platform};
}

FormulaConstants solverConstants(const App& app) { return constantsOf(app.settings); }

void tellCheck(App& app, const CheckResult& check) {
    if (check.unreadable != 0) app.solverErrorTrap.report(check.unreadable);
    if (check.checkFailed == 0) return;
    app.platform.sound.beep();
    showMessage(app, Text(check.fault) + " - Press any key...");
    app.platform.waitKey();
    showMessage(app, "");
}

AfterCommand solveOnce(App& app, SolverRecords& r) {
    ErrorTrap& trap = app.solverErrorTrap;
    if (!formulaPasses(app, r)) return AfterCommand::NextKey;
    r.resultsTable.xRangeEntered = 0;
    r.resultsTable.yRangeEntered = 0;
    // A value not asked for is the one typed last.
    FieldValue x{r.xText, readEngineeringValue(r.xText)}, y{r.yText, readEngineeringValue(r.yText)};
    if (containsToken(r.formula, token::X)) {
        x = askValue(app, "Enter a value for X : ", 17);
        r.xText = x.typed;
        showMessage(app, "");
        if (r.xText.empty()) return AfterCommand::Redraw;
    }
    if (containsToken(r.formula, token::Y)) {
        y = askValue(app, "Enter a value for Y : ", 17);
        r.yText = y.typed;
        showMessage(app, "");
        if (r.yText.empty()) return AfterCommand::Redraw;
    }
    trap.step([&] {
        const double value = y.value();
        r.y = value;
    });
    trap.step([&] {
        const double value = x.value();
        r.x = value;
    });
    showMessage(app, "Press ESC to break out...");

    // An evaluation whose echo the printer refused delivers no result (the
    // echo then stays on): nothing is shown as if it were new.
    Evaluation e;
    const bool done = trap.step([&] {
        e = evaluateFormula(solverDevices(app), solverConstants(app), r.formula, r.switches, r.scratch, r.x, r.y);
    });
    if (!done || e.printerFailed) {
        showMessage(app, "");
        return AfterCommand::NextKey;
    }
    r.result = e.result;
    r.cancelled = e.cancelled;
    if (!e.cancelled) r.solvedResult = e.result;
    trap.step([&] { showMessage(app, "Result = " + doubleToText(r.result) + "   Press any key.."); });
    app.platform.waitKey();
    showMessage(app, "");
    return AfterCommand::NextKey;
}

AfterCommand tabulate(App& app, SolverRecords& r) {
    if (!formulaPasses(app, r)) return AfterCommand::NextKey;
    ResultsTable& t = r.resultsTable;
    t.xRangeEntered = 0;
    t.yRangeEntered = 0;
    r.errorFlag = 0;
    r.switches.printerEcho = 0;
    if (const std::optional<AfterCommand> ended = askRanges(app, r)) return *ended;

    showMessage(app, "Press ESC to break out...");
    const ClockOffGuard clockOff(app.platform);
    app.platform.pause(1);

    t.resultCount = 0;
    r.cancelled = false;
    showMessage(app, "Solving for : ");
    t.results.fill(0);
    TabulationRun run(app, r);
    run.overRanges();

    app.platform.sound.beep();
    if (!run.failed() && !r.cancelled)
        waitForKeyAfter(app, "Results calculated. Press any key.");
    else
        waitForKeyAfter(app, run.twoVariables() ? "ERROR in calculating results. Press any key."
                                                : "ERROR in calulating results. Press any key.");
    return AfterCommand::NextKey;
}

// The keys the listing's message names: "Press ESC to exit or SPACE for next screen...".
constexpr ClickRow LISTING_LABELS[] = {clickChar(25, 7, 9, '\x1b'), clickChar(25, 22, 26, ' ')};

AfterCommand viewResults(App& app, SolverRecords& r) {
    Console& console = app.platform.console;
    const ResultsTable& t = r.resultsTable;
    const bool twoVariables = tableShape(t) == TableShape::TwoVariables;
    const ClockOffGuard rows16to25(app.platform, 16, 25);
    console.clear();
    showMessage(app, "Press ESC to exit or SPACE for next screen...");
    // Every row is blanked before it is written, so that no tail of a longer
    // line of the page before is left beside it.
    const auto blankRow = [&](int blanked) { writeAt(app, blanked, 1, Text(Console::COLUMNS, ' ')); };
    int row = 16;
    // Esc answering a report ends the listing as Esc at a page break does;
    // the row it stopped in keeps what was written of it.
    const auto stopInRow = [&] {
        ++row;
        return false;
    };
    forEachTablePoint(t, [&](const TablePoint& p) {
        blankRow(row);
        // A number longer than its column (an X in exponent form) is written
        // whole, and what follows it moves along.
        const auto after = [&](int column) { return std::max(column, console.cursorColumn()); };
        writeAt(app, row, 2, "Result for X=");
        if (!writeSingle(app, p.x)) return stopInRow();
        if (twoVariables) {
            writeAt(app, row, after(26), "and Y=");
            if (!writeSingle(app, p.y)) return stopInRow();
            writeAt(app, row, after(42), " is ");
            if (!writeDouble(app, t.results[static_cast<std::size_t>(p.index)])) return stopInRow();
        } else {
            writeAt(app, row, after(26), " is ");
            if (!writeDouble(app, t.results[static_cast<std::size_t>(p.index)])) return stopInRow();
            console.write(Text(21, ' '));
        }
        if (++row < 25) return true;
        row = 16;
        return waitPageKey(app, LISTING_LABELS) != keys::ESC;
    });
    // A short last page: the rows it does not use show nothing of the page before.
    if (row > 16)
        for (int unused = row; unused < 25; ++unused) blankRow(unused);
    waitPageKey(app, LISTING_LABELS);
    discardTypeAhead(app);
    console.clear();
    return AfterCommand::NextKey;
}

// A table without a single result (a range with no point, or one whose first
// point failed) has nothing to draw, as one without a range.
AfterCommand graphResults(App& app, SolverRecords& r) {
    if (r.resultsTable.xRangeEntered == 1 && r.resultsTable.resultCount > 0) {
        const ResultsTable& t = r.resultsTable;
        const bool modeChosen = chooseGraphicsMode(app);
        const bool shown = modeChosen && showResultsGraph(app, GraphData{.results = t.results,
                                                                         .resultCount = t.resultCount,
                                                                         .xStart = t.xStart,
                                                                         .xStop = t.xStop,
                                                                         .xStep = t.xStep});
        r.errorFlag = shown ? 0 : 1;
        app.platform.console.clear();
        drawMainFrame(app);
        return AfterCommand::Redraw;
    }
    app.platform.sound.beep();
    showMessage(app, "No results calculated.");
    app.platform.waitKey();
    return AfterCommand::NextKey;
}

}  // namespace ohm
