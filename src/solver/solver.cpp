// The formula solver's key loop: the help panels, then one pass per key with
// the formula and the status fields drawn first, the key looked up in one
// table.
#include <array>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/key_table.h"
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
// A value with an SI prefix or as an RKM code ("4k7", "100n") is written as
// the number it is, which the evaluation reads; any other text that is no
// number ("4,7", "12abc") is refused with the field's tone and asked again,
// so a token never stands for its leading digits alone.
void enterNumber(App& app, SolverRecords& r) {
    Formula& f = r.formula;
    if (f.cursor == f.tokenCount && !roomFor(app, f.tokenCount + 1)) return;
    showMessage(app, "Enter Number : ");
    const FieldValue field = readValueField(app, 18);
    r.fileNameText = field.reading.hasPrefix ? trimBlanks(doubleToText(field.reading.value)) : field.typed;
    showMessage(app, "");
    writeToken(app, f, r.fileNameText);
}

// A key's action: a command, or (for a token key) the token it writes.
struct SolverKey {
    Next (*command)(App&, SolverRecords&);
    std::string_view token;
};

constexpr SolverKey command(Next (*c)(App&, SolverRecords&)) { return {c, {}}; }

constexpr KeyRow<SolverKey> COMMAND_KEYS[] = {
    onScan(keys::scan::F(1), command([](App& a, SolverRecords& r) { return after(solveOnce(a, r)); })),
    onScan(keys::scan::F(2), command([](App& a, SolverRecords& r) { return after(tabulate(a, r)); })),
    onScan(keys::scan::F(3), command([](App& a, SolverRecords& r) { return after(saveResultsFile(a, r)); })),
    onScan(keys::scan::F(4), command([](App& a, SolverRecords& r) { return after(viewResults(a, r)); })),
    onScan(keys::scan::F(5), command([](App& a, SolverRecords& r) { return after(printResults(a, r)); })),
    onScan(keys::scan::F(6), command([](App& a, SolverRecords& r) { return after(listFormulaFiles(a, r)); })),
    onScan(keys::scan::F(7), command([](App& a, SolverRecords& r) { return after(loadFormulaFile(a, r)); })),
    onScan(keys::scan::F(8), command([](App& a, SolverRecords& r) { return after(saveFormulaFile(a, r)); })),
    onScan(keys::scan::F(9), command([](App& a, SolverRecords& r) { return after(eraseFormula(a, r)); })),
    onScan(keys::scan::F(10), command([](App& a, SolverRecords& r) { return after(graphResults(a, r)); })),
    onScan(keys::scan::LEFT, command([](App&, SolverRecords& r) { cursorLeft(r.formula); return Next::Key; })),
    onScan(keys::scan::RIGHT, command([](App&, SolverRecords& r) { cursorRight(r.formula); return Next::Key; })),
    onScan(keys::scan::HOME, command([](App&, SolverRecords& r) { r.formula.cursor = 0; return Next::Key; })),
    onScan(keys::scan::END, command([](App&, SolverRecords& r) {
               r.formula.cursor = r.formula.tokenCount;
               return Next::Key;
           })),
    onScan(keys::scan::INS, command([](App& a, SolverRecords& r) { insertPlaceholder(a, r.formula); return Next::Key; })),
    onScan(keys::scan::DEL, command([](App&, SolverRecords& r) { deleteAtCursor(r.formula); return Next::Key; })),
    onScan(keys::scan::alt('P'), command([](App&, SolverRecords& r) {
               r.switches.printerEcho = r.switches.printerEcho == 0 ? 1 : 0;
               return Next::Key;
           })),
    onScan(keys::scan::alt('W'), command([](App& a, SolverRecords& r) {
               Text text;
               if (r.solvedResult) a.solverErrorTrap.step([&] { text = machineNumberText(*r.solvedResult); });
               copyToClipboard(a, text);
               return Next::Key;
           })),
    onChar('\x1b', command([](App&, SolverRecords&) { return Next::Leave; })),
    onChar('\b', command([](App&, SolverRecords& r) { removeLastToken(r.formula); return Next::Key; })),
    onChar('\t', command([](App&, SolverRecords& r) {
               r.switches.solverAngleMode = r.switches.solverAngleMode == 'R' ? 'D' : 'R';
               return Next::Key;
           })),
};

constexpr KeyRow<SolverKey> LAST_KEYS[] = {
    onLetter('Q', command([](App& a, SolverRecords& r) { writeSquare(a, r.formula); return Next::Key; })),
    onLetter('N', command([](App& a, SolverRecords& r) { enterNumber(a, r); return Next::Key; })),
};

// Every key of the solver in the order the screen tests them: the commands
// and editing keys, Esc, Backspace and Tab, the token keys of the
// vocabulary (letters in either case), then Q and N.
constexpr auto SOLVER_KEYS = [] {
    constexpr std::size_t COMMANDS = std::size(COMMAND_KEYS), TOKENS = TOKEN_KINDS.size();
    std::array<KeyRow<SolverKey>, COMMANDS + TOKENS + std::size(LAST_KEYS)> rows{};
    std::size_t n = 0;
    for (const KeyRow<SolverKey>& row : COMMAND_KEYS) rows[n++] = row;
    for (const TokenKind& k : TOKEN_KINDS) {
        const SolverKey writes{nullptr, k.text};
        rows[n++] = k.key >= 'A' && k.key <= 'Z' ? onLetter(k.key, writes) : onChar(k.key, writes);
    }
    for (const KeyRow<SolverKey>& row : LAST_KEYS) rows[n++] = row;
    return rows;
}();

// A click on a label of the help panels is its key, and so is one on a
// status field (the angle mode is Tab's, the printer Alt-P's).
using keys::scan::F;
constexpr ClickRow SOLVER_CLICKS[] = {
    clickScan(5, 3, 15, keys::scan::LEFT),   clickScan(6, 3, 16, keys::scan::RIGHT),
    clickScan(7, 3, 14, keys::scan::DEL),    clickScan(8, 3, 14, keys::scan::INS),
    clickChar(9, 3, 16, '\b'),               clickScan(10, 3, 6, keys::scan::HOME),
    clickScan(10, 8, 10, keys::scan::END),   clickChar(12, 3, 12, '\x1b'),
    clickScan(14, 2, 21, keys::scan::alt('P')),
    clickChar(5, 25, 30, 'S'),  clickChar(6, 25, 30, 'C'),  clickChar(7, 25, 30, 'T'),  clickChar(8, 25, 33, 'A'),
    clickChar(9, 25, 30, 'M'),  clickChar(10, 25, 28, 'R'), clickChar(11, 25, 29, 'Q'), clickChar(12, 25, 32, 'L'),
    clickChar(13, 25, 31, 'H'), clickChar(14, 25, 29, 'E'),
    clickChar(5, 37, 47, '^'),  clickChar(6, 37, 41, 'P'),  clickChar(7, 37, 49, 'D'),  clickChar(8, 37, 47, '\\'),
    clickChar(9, 37, 37, '['),  clickChar(9, 38, 38, ']'),  clickChar(10, 37, 48, '\t'),
    clickChar(11, 37, 37, 'X'), clickChar(11, 39, 39, 'Y'),
    clickChar(12, 37, 37, '+'), clickChar(12, 38, 38, '-'), clickChar(12, 39, 39, '*'), clickChar(12, 40, 40, '/'),
    clickChar(13, 37, 47, 'B'), clickChar(14, 37, 44, 'N'),
    clickScan(5, 56, 72, F(1)), clickScan(6, 56, 75, F(2)), clickScan(7, 56, 71, F(3)), clickScan(8, 56, 71, F(4)),
    clickScan(9, 56, 72, F(5)), clickScan(10, 56, 71, F(6)), clickScan(11, 56, 71, F(7)), clickScan(12, 56, 71, F(8)),
    clickScan(13, 56, 72, F(9)), clickScan(14, 56, 73, F(10)),
    clickChar(15, 36, 50, '\t'), clickScan(15, 56, 66, keys::scan::alt('P')),
};

Next dispatchKey(App& app, SolverRecords& records, const Text& key) {
    const SolverKey* action = dispatch(std::span<const KeyRow<SolverKey>>(SOLVER_KEYS), key);
    if (action == nullptr) return Next::Key;
    if (action->command != nullptr) return action->command(app, records);
    writeToken(app, records.formula, Text(action->token));
    return Next::Key;
}

// One pass per key until a command asks for the panels again or Esc leaves.
Next keyLoop(App& app, SolverRecords& records) {
    bool copyNoted = false;
    for (;;) {
        Formula& f = records.formula;
        if (f.tokenCount < f.cursor) f.cursor = f.tokenCount;
        app.solverErrorTrap.step([&] {
            showFormula(app, records);
            showStatusFields(app, records);
        });
        const Text key = clickedKey(SOLVER_CLICKS, app.platform.waitKey());
        // What Alt-W copied stays on the message line until the next key.
        if (copyNoted) showMessage(app, "");
        copyNoted = key == keys::alt('W');
        // The commands run their own steps; this one only catches what they let through.
        Next next = Next::Key;
        app.solverErrorTrap.step([&] { next = dispatchKey(app, records, key); });
        if (next != Next::Key) return next;
    }
}

}  // namespace

void runFormulaSolver(App& app, SolverRecords& records) {
    app.platform.display.graphScreenMode = 0;
    records.switches.printerEcho = 0;
    app.solverErrorTrap.step([&] {
        {
            const ClockOffGuard rows16to25(app.platform, 16, 25);
            app.platform.console.clear();
        }
        showOutputLine(app, "", 1, 1);
        clearMenuColumn(app);
    });
    for (;;) {
        app.solverErrorTrap.step([&] { drawHelpPanels(app); });
        if (keyLoop(app, records) == Next::Leave) return;
    }
}

}  // namespace ohm
