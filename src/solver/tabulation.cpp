// Solving once for typed values (F1), tabulating over a range of X or a grid
// of X and Y (F2), viewing the table (F4) and the graph command (F10).
#include <string_view>

#include "graphics/graphics.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "shell/type_ahead.h"
#include "solver/solver_commands.h"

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
    CheckResult check{1, r.formula.cursor};
    if (!app.solverErrorTrap.step([&] { check = checkFormula(app, r.formula, r.formula.cursor); })) return false;
    if (check.checkFailed == 0) return true;
    r.formula.cursor = check.errorPosition;
    return false;
}

// One prompt on the message line; the text typed (empty after Esc).
Text ask(App& app, const Text& prompt, std::int16_t length) {
    showMessage(app, prompt);
    return readField(app, length);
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
        typed = ask(app, "Enter the " + Text(p.word) + " value for " + name + " : ", 10);
        app.solverErrorTrap.step([&] {
            const double value = textToNumber(typed);
            p.target = value;
        });
        showMessage(app, "");
        if (typed.empty()) return false;
    }
    return true;
}

// A number written as one step of a loop over many items: false when it
// failed and Esc answered the report (the loop then ends).
bool writeSingle(App& app, double value) {
    return app.solverErrorTrap.loopStep([&] { writeNumber(app.platform.console, storeSingle(value)); });
}

bool writeDouble(App& app, double value) {
    return app.solverErrorTrap.loopStep([&] { writeNumber(app.platform.console, value); });
}

// The progress text of one point on the message line; false as writeSingle.
bool showProgress(App& app, const SolverRecords& r, bool twoVariables) {
    writeAt(app, 25, 15, "X=");
    if (!writeSingle(app, r.x)) return false;
    if (twoVariables) {
        app.platform.console.write("  Y=");
        if (!writeSingle(app, r.y)) return false;
        app.platform.console.write(Text(13, ' '));
    } else {
        app.platform.console.write(Text(9, ' '));
    }
    return true;
}

// Evaluates the formula for the current X and Y and stores the result in the
// next slot; false when the tabulation is to end (a fault, a cancelled
// evaluation, the table full).
bool tabulatePoint(App& app, SolverRecords& r) {
    Evaluation e;
    const bool done =
        app.solverErrorTrap.step([&] { e = evaluateFormula(app, r.formula, r.switches, r.x, r.y); });
    r.cancelled = e.cancelled;
    if (!done || e.cancelled || r.errorFlag == 1) return false;
    r.result = e.result;
    ResultsTable& t = r.resultsTable;
    t.results[static_cast<std::size_t>(t.resultCount)] = e.result;
    ++t.resultCount;
    return t.resultCount < MAX_TABULATED_RESULTS;
}

bool escapeRead(App& app) { return app.platform.inkey() == keys::ESC; }

void waitForKeyAfter(App& app, const Text& message) {
    showMessage(app, message);
    app.platform.waitKey();
}

}  // namespace

AfterCommand solveOnce(App& app, SolverRecords& r) {
    ErrorTrap& trap = app.solverErrorTrap;
    if (!formulaPasses(app, r)) return AfterCommand::NextKey;
    r.resultsTable.xRangeEntered = 0;
    r.resultsTable.yRangeEntered = 0;
    if (containsToken(r.formula, token::X)) {
        r.xText = ask(app, "Enter a value for X : ", 17);
        showMessage(app, "");
        if (r.xText.empty()) return AfterCommand::Redraw;
    }
    if (containsToken(r.formula, token::Y)) {
        r.yText = ask(app, "Enter a value for Y : ", 17);
        showMessage(app, "");
        if (r.yText.empty()) return AfterCommand::Redraw;
    }
    trap.step([&] {
        const double y = textToNumber(r.yText);
        r.y = y;
    });
    trap.step([&] {
        const double x = textToNumber(r.xText);
        r.x = x;
    });
    showMessage(app, "Press ESC to break out...");

    // An evaluation whose echo the printer refused delivers no result (the
    // echo then stays on): nothing is shown as if it were new.
    Evaluation e;
    const bool done = trap.step([&] { e = evaluateFormula(app, r.formula, r.switches, r.x, r.y); });
    if (!done || e.printerFailed) {
        showMessage(app, "");
        return AfterCommand::NextKey;
    }
    r.result = e.result;
    r.cancelled = e.cancelled;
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

    if (containsToken(r.formula, token::X)) {
        if (!askRange(app, 'X', r.xText, t.xStart, t.xStop, t.xStep)) return AfterCommand::Redraw;
        t.xRangeEntered = 1;
    }
    if (containsToken(r.formula, token::Y)) {
        if (!askRange(app, 'Y', r.yText, t.yStart, t.yStop, t.yStep)) return AfterCommand::Redraw;
        t.yRangeEntered = 1;
    }
    if (t.xRangeEntered == 0 && t.yRangeEntered == 0) {
        showMessage(app, "No variables defined. Can't solve formula.");
        app.platform.sound.beep();
        app.platform.waitKey();
        showMessage(app, "");
        return AfterCommand::NextKey;
    }
    if (t.xRangeEntered == 0) {
        showMessage(app, "If using only 1 variable then it must be X.");
        app.platform.sound.beep();
        app.platform.waitKey();
        showMessage(app, " ");
        return AfterCommand::NextKey;
    }

    showMessage(app, "Press ESC to break out...");
    app.platform.setClockEvent(false);
    app.platform.pause(1);

    const bool twoVariables = t.yRangeEntered == 1;
    t.resultCount = 0;
    r.errorFlag = 0;
    r.cancelled = false;
    showMessage(app, "Solving for : ");
    t.results.fill(0);
    if (!twoVariables) {
        rangeLoop(r.x, t.xStart, t.xStop, t.xStep, [&] {
            return showProgress(app, r, false) && tabulatePoint(app, r) && !escapeRead(app);
        });
    } else {
        rangeLoop(r.x, t.xStart, t.xStop, t.xStep, [&] {
            bool anyY = false, goOn = true;
            rangeLoop(r.y, t.yStart, t.yStop, t.yStep, [&] {
                anyY = true;
                return goOn = showProgress(app, r, true) && tabulatePoint(app, r) && !escapeRead(app);
            });
            // A Y range without a point gives none for any X: nothing more to do.
            return goOn && anyY;
        });
    }

    app.platform.sound.beep();
    if (r.errorFlag == 0 && !r.cancelled) {
        waitForKeyAfter(app, "Results calculated. Press any key.");
    } else {
        waitForKeyAfter(app, twoVariables ? "ERROR in calculating results. Press any key."
                                          : "ERROR in calulating results. Press any key.");
        r.errorFlag = 0;
    }
    app.platform.setClockEvent(true);
    return AfterCommand::NextKey;
}

AfterCommand viewResults(App& app, SolverRecords& r) {
    Console& console = app.platform.console;
    const ResultsTable& t = r.resultsTable;
    const bool twoVariables = tableShape(t) == TableShape::TwoVariables;
    app.platform.setClockEvent(false);
    console.setViewport(16, 25);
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
        writeAt(app, row, 2, "Result for X=");
        if (!writeSingle(app, p.x)) return stopInRow();
        if (twoVariables) {
            writeAt(app, row, 26, "and Y=");
            if (!writeSingle(app, p.y)) return stopInRow();
            writeAt(app, row, 42, " is ");
            if (!writeDouble(app, t.results[static_cast<std::size_t>(p.index)])) return stopInRow();
        } else {
            writeAt(app, row, 26, " is ");
            if (!writeDouble(app, t.results[static_cast<std::size_t>(p.index)])) return stopInRow();
            console.write(Text(21, ' '));
        }
        if (++row < 25) return true;
        row = 16;
        return app.platform.waitKey() != keys::ESC;
    });
    // A short last page: the rows it does not use show nothing of the page before.
    if (row > 16)
        for (int unused = row; unused < 25; ++unused) blankRow(unused);
    app.platform.waitKey();
    discardTypeAhead(app);
    console.clear();
    console.liftViewport();
    app.platform.setClockEvent(true);
    return AfterCommand::NextKey;
}

AfterCommand graphResults(App& app, SolverRecords& r) {
    if (r.resultsTable.xRangeEntered == 1) {
        const ResultsTable& t = r.resultsTable;
        r.errorFlag = 0;
        chooseGraphicsMode(app);
        if (r.errorFlag != 1)
            showResultsGraph(app, GraphData{.results = t.results, .resultCount = t.resultCount, .xStart = t.xStart,
                                            .xStop = t.xStop, .xStep = t.xStep, .errorFlag = r.errorFlag});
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
