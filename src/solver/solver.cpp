// The formula solver's key loop: the help panels, then one pass per key with
// the formula and the status fields drawn first. Extended keys are looked up
// by scan code; then the key is upper-cased and looked up among the token
// keys and the other plain keys.
#include <cctype>
#include <cstddef>

#include "platform/console.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "solver/solver_commands.h"

namespace ohm {

namespace {

enum class Next { Key, Redraw, Leave };

Next after(AfterCommand command) { return command == AfterCommand::Redraw ? Next::Redraw : Next::Key; }

// The last token entry that may hold a token: the one after it is the end entry.
constexpr int LAST_TOKEN_COUNT = MAX_TOKEN_ENTRIES - 1;

Text& entry(Formula& f, int index) { return f.tokens[static_cast<std::size_t>(index)]; }

// A key that would make the formula longer than its table beeps and changes nothing.
bool roomFor(App& app, int newCount) {
    if (newCount <= LAST_TOKEN_COUNT) return true;
    app.platform.sound.beep();
    return false;
}

// Writes `token` at the cursor, over the entry there.
void writeToken(App& app, Formula& f, const Text& token) {
    if (f.cursor == f.tokenCount && !roomFor(app, f.tokenCount + 1)) return;
    entry(f, f.cursor) = token;
    if (f.cursor == f.tokenCount) ++f.tokenCount;
    ++f.cursor;
}

void cursorLeft(Formula& f) {
    if (f.cursor > 0) --f.cursor;
}

void cursorRight(Formula& f) {
    if (f.cursor < f.tokenCount) ++f.cursor;
}

// Opens a blank placeholder at the cursor.
void insertPlaceholder(App& app, Formula& f) {
    if (f.cursor >= f.tokenCount || !roomFor(app, f.tokenCount + 1)) return;
    ++f.tokenCount;
    for (int j = f.tokenCount - 1; j > f.cursor; --j) entry(f, j) = entry(f, j - 1);
    entry(f, f.cursor) = token::BLANK;
}

// Removes the token at the cursor (the last one when the cursor is after it).
void deleteAtCursor(Formula& f) {
    for (int j = f.cursor; j < f.tokenCount; ++j) entry(f, j) = entry(f, j + 1);
    if (f.tokenCount > 0) --f.tokenCount;
    entry(f, f.tokenCount).clear();
}

// Removes the last token wherever the cursor is.
void removeLastToken(Formula& f) {
    if (f.tokenCount > 0) --f.tokenCount;
    entry(f, f.tokenCount).clear();
}

// Q: the square, "^" and "2" from the cursor on.
void writeSquare(App& app, Formula& f) {
    const int newCount = f.cursor + 2 > f.tokenCount ? f.cursor + 2 : f.tokenCount;
    if (!roomFor(app, newCount)) return;
    entry(f, f.cursor) = token::POWER;
    entry(f, f.cursor + 1) = token::SQUARE_EXPONENT;
    f.tokenCount = static_cast<std::int16_t>(newCount);
    f.cursor = static_cast<std::int16_t>(f.cursor + 2);
}

Text trimBlanks(const Text& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == Text::npos) return Text();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// N: a number typed on the message line, written as it stands (even empty).
void enterNumber(App& app, SolverRecords& r) {
    Formula& f = r.formula;
    if (f.cursor == f.tokenCount && !roomFor(app, f.tokenCount + 1)) return;
    showMessage(app, "Enter Number : ");
    r.fileNameText = trimBlanks(readField(app, 18));
    showMessage(app, "");
    writeToken(app, f, r.fileNameText);
}

struct ExtendedKey {
    int scanCode;
    Next (*action)(App&, SolverRecords&);
};

constexpr ExtendedKey EXTENDED_KEYS[] = {
    {keys::scan::F(1), [](App& a, SolverRecords& r) { return after(solveOnce(a, r)); }},
    {keys::scan::F(2), [](App& a, SolverRecords& r) { return after(tabulate(a, r)); }},
    {keys::scan::F(3), [](App& a, SolverRecords& r) { return after(saveResultsFile(a, r)); }},
    {keys::scan::F(4), [](App& a, SolverRecords& r) { return after(viewResults(a, r)); }},
    {keys::scan::F(5), [](App& a, SolverRecords& r) { return after(printResults(a, r)); }},
    {keys::scan::F(6), [](App& a, SolverRecords& r) { return after(listFormulaFiles(a, r)); }},
    {keys::scan::F(7), [](App& a, SolverRecords& r) { return after(loadFormulaFile(a, r)); }},
    {keys::scan::F(8), [](App& a, SolverRecords& r) { return after(saveFormulaFile(a, r)); }},
    {keys::scan::F(9), [](App& a, SolverRecords& r) { return after(eraseFormula(a, r)); }},
    {keys::scan::F(10), [](App& a, SolverRecords& r) { return after(graphResults(a, r)); }},
    {keys::scan::LEFT, [](App&, SolverRecords& r) { cursorLeft(r.formula); return Next::Key; }},
    {keys::scan::RIGHT, [](App&, SolverRecords& r) { cursorRight(r.formula); return Next::Key; }},
    {keys::scan::HOME, [](App&, SolverRecords& r) { r.formula.cursor = 0; return Next::Key; }},
    {keys::scan::END, [](App&, SolverRecords& r) { r.formula.cursor = r.formula.tokenCount; return Next::Key; }},
    {keys::scan::INS, [](App& a, SolverRecords& r) { insertPlaceholder(a, r.formula); return Next::Key; }},
    {keys::scan::DEL, [](App&, SolverRecords& r) { deleteAtCursor(r.formula); return Next::Key; }},
    {keys::scan::alt('P'), [](App&, SolverRecords& r) {
         r.switches.printerEcho = r.switches.printerEcho == 0 ? 1 : 0;
         return Next::Key;
     }},
};

struct PlainKey {
    char key;
    Next (*action)(App&, SolverRecords&);
};

constexpr PlainKey PLAIN_KEYS[] = {
    {'\x1b', [](App&, SolverRecords&) { return Next::Leave; }},
    {'\b', [](App&, SolverRecords& r) { removeLastToken(r.formula); return Next::Key; }},
    {'\t', [](App&, SolverRecords& r) {
         r.switches.solverAngleMode = r.switches.solverAngleMode == 'R' ? 'D' : 'R';
         return Next::Key;
     }},
    {'Q', [](App& a, SolverRecords& r) { writeSquare(a, r.formula); return Next::Key; }},
    {'N', [](App& a, SolverRecords& r) { enterNumber(a, r); return Next::Key; }},
};

Next dispatch(App& app, SolverRecords& records, const Text& key) {
    if (keys::isExtended(key)) {
        for (const ExtendedKey& k : EXTENDED_KEYS)
            if (k.scanCode == keys::scanCode(key)) return k.action(app, records);
        return Next::Key;
    }
    if (key.size() != 1) return Next::Key;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    for (const TokenKind& k : TOKEN_KINDS) {
        if (k.key == c) {
            writeToken(app, records.formula, Text(k.text));
            return Next::Key;
        }
    }
    for (const PlainKey& k : PLAIN_KEYS)
        if (k.key == c) return k.action(app, records);
    return Next::Key;
}

// One pass per key until a command asks for the panels again or Esc leaves.
Next keyLoop(App& app, SolverRecords& records) {
    for (;;) {
        Formula& f = records.formula;
        if (f.tokenCount < f.cursor) f.cursor = f.tokenCount;
        app.solverErrorTrap.step([&] {
            showFormula(app, records);
            showStatusFields(app, records);
        });
        const Text key = app.platform.waitKey();
        // The commands run their own steps; this one only catches what they let through.
        Next next = Next::Key;
        app.solverErrorTrap.step([&] { next = dispatch(app, records, key); });
        if (next != Next::Key) return next;
    }
}

}  // namespace

void runFormulaSolver(App& app, SolverRecords& records) {
    app.solverErrorTrap.setErrorFlag(&records.errorFlag);
    app.platform.display.graphScreenMode = 0;
    records.switches.printerEcho = 0;
    app.solverErrorTrap.step([&] {
        Console& console = app.platform.console;
        app.platform.setClockEvent(false);
        console.setViewport(16, 25);
        console.clear();
        console.liftViewport();
        app.platform.setClockEvent(true);
        showOutputLine(app, "", 1, 1);
        clearMenuColumn(app);
    });
    for (;;) {
        app.solverErrorTrap.step([&] { drawHelpPanels(app); });
        if (keyLoop(app, records) == Next::Leave) return;
    }
}

}  // namespace ohm
