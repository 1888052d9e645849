// The complex calculator's screen: the menu of entry forms and commands in the
// menu column, both locations in all four forms in the output panel, and the
// dialogues on panel line 1.
#include "complex/complex_calculator.h"

#include <iterator>

#include "complex/complex_lines.h"
#include "graphics/graphics.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/key_table.h"
#include "shell/screen.h"

namespace ohm {

namespace {

// Seven entries, each with its direct key, and an eighth position below them
// that highlights nothing.
constexpr int SELECTION_POSITIONS = 8;

struct MenuEntry {
    Cp437Literal text;
    char key;
};

constexpr MenuEntry MENU_ENTRIES[] = {
    {"(P)olar Form", 'P'},         {"(R)ectangular Form", 'R'}, {"(T)rigonometric Form", 'T'},
    {"(E)xponential Form", 'E'},   {"(X) xⁿ", 'X'},             {"(Y) x^(1/ⁿ)", 'Y'},
    {"(A) Argand Diagram", 'A'},
};

constexpr std::int16_t PROMPT_LINE = 1;
constexpr std::int16_t ENTRY_FIELD_LENGTH = 10;
constexpr std::int16_t POWER_FIELD_LENGTH = 8;

struct Session {
    App& app;
    ComplexRecords& records;
    ComplexConstants constants;
    int position = 1;
    bool copyNoted = false;  // the message line shows what Alt-W copied, until the next key

    ErrorTrap& trap() { return app.mainErrorTrap; }
};

// What the loop does after a key: back to the menu alone, redraw the panel
// first, or leave the calculator.
enum class Then { MenuLoop, Redraw, Leave };

void writeMenu(Session& s) {
    Console& console = s.app.platform.console;
    const Settings& settings = s.app.settings;
    int position = 1;
    for (const MenuEntry& entry : MENU_ENTRIES) {
        if (position == s.position) console.setColour(settings.backgroundColour, settings.foregroundColour);
        writeAt(s.app, position + 4, 2, cp437(entry.text));
        if (position == s.position) console.setColour(settings.foregroundColour, settings.backgroundColour);
        ++position;
    }
}

// The four rows of location `k` from row `top` on, each number as a single.
void writeLocation(App& app, const ComplexLocation& z, int top, char k) {
    Console& console = app.platform.console;
    writeAt(app, top, 24, cp437("│ Polar"));
    writeNumber(console, z.magnitude);
    console.write(cp437("▐_"));
    writeNumber(console, z.angle);

    writeAt(app, top + 1, 24, Text(1, k) + " Rect.");
    writeNumber(console, z.real);
    console.write("+j");
    writeNumber(console, z.imaginary);

    writeAt(app, top + 2, 24, cp437("│ Trig."));
    writeNumber(console, z.trigMagnitude);
    console.write("(Cos");
    writeNumber(console, z.trigAngle);
    console.write("+j Sin");
    writeNumber(console, z.trigAngle);
    console.write(")");

    // Zero is e to no power: the row shows only its label.
    if (z.expMagnitude == 0) {
        writeAt(app, top + 3, 24, cp437("│ Exp."));
        return;
    }
    writeAt(app, top + 3, 24, cp437("│ Exp.  e"));
    writeNumber(console, z.expReal);
    console.write("+j");
    writeNumber(console, z.expImaginary);
}

// A typed text as a number; a text that cannot be read is reported and counts as 0.
double typedValue(App& app, const FieldValue& typed) {
    double value = 0;
    app.mainErrorTrap.step([&] { value = typed.value(); });
    return value;
}

struct EntryForm {
    const char* firstPrompt;
    const char* secondPrompt;
    void (*enter)(ErrorTrap&, const ComplexConstants&, ComplexLocation&, double, double);
};

struct PowerForm {
    const char* prompt;
    void (*apply)(ErrorTrap&, const ComplexConstants&, ComplexLocation&, double);
};

constexpr EntryForm POLAR_ENTRY{"Magnitude = ", "Phase angle in degrees = ", enterPolar};
constexpr EntryForm RECTANGULAR_ENTRY{"Real = ", "Imaginary = ", enterRectangular};
constexpr EntryForm TRIGONOMETRIC_ENTRY{"Magnitude = ", "Phase angle in degrees = ", enterTrigonometric};
constexpr EntryForm EXPONENTIAL_ENTRY{"Real = ", "Imaginary = ", enterExponential};
constexpr PowerForm POWER{"Raise to what power : ", raiseToPower};
constexpr PowerForm ROOT{"Raise to 1/ : ", takeRoot};

// Esc at any question, or an answer left empty, ends the dialogue and leaves
// both locations as they were; the menu loop then blanks the prompt line. A
// typed text that is no value is refused and asked again.
Then entryDialogue(Session& s, const EntryForm& form) {
    const std::int16_t k = askLocation(s.app);
    if (k == 0) return Then::MenuLoop;
    showOutputLine(s.app, form.firstPrompt, PROMPT_LINE, 0);
    const FieldValue first = readValueField(s.app, ENTRY_FIELD_LENGTH);
    if (first.typed.empty()) return Then::MenuLoop;
    showOutputLine(s.app, form.secondPrompt, PROMPT_LINE, 0);
    const FieldValue second = readValueField(s.app, ENTRY_FIELD_LENGTH);
    if (second.typed.empty()) return Then::MenuLoop;
    const double a = typedValue(s.app, first);
    const double b = typedValue(s.app, second);
    form.enter(s.trap(), s.constants, s.records.location(k), a, b);
    return Then::Redraw;
}

Then powerDialogue(Session& s, const PowerForm& form) {
    const std::int16_t k = askLocation(s.app);
    if (k == 0) return Then::MenuLoop;
    showOutputLine(s.app, form.prompt, PROMPT_LINE, 0);
    const FieldValue typed = readValueField(s.app, POWER_FIELD_LENGTH);
    if (typed.typed.empty()) return Then::MenuLoop;
    form.apply(s.trap(), s.constants, s.records.location(k), typedValue(s.app, typed));
    return Then::Redraw;
}

template <const EntryForm& form>
Then enterNumber(Session& s) {
    return entryDialogue(s, form);
}

template <const PowerForm& form>
Then applyPower(Session& s) {
    return powerDialogue(s, form);
}

template <void (*operation)(ErrorTrap&, const ComplexConstants&, ComplexLocation&, ComplexLocation&)>
Then combineLocations(Session& s) {
    operation(s.trap(), s.constants, s.records.location(1), s.records.location(2));
    return Then::Redraw;
}

// The Argand diagram of location 1, which returns to a cleared text screen,
// then a fresh frame; the message line is left empty.
void showArgandOfFirstLocation(App& app, const ComplexLocation& first) {
    showArgandDiagram(app, first.real, first.imaginary);
    drawMainFrame(app);
}

Then argandDiagram(Session& s) {
    showArgandOfFirstLocation(s.app, s.records.location(1));
    return Then::Redraw;
}

Then copyFirstLocation(Session& s) {
    Text text;
    s.trap().step([&] { text = rectangularText(s.records.location(1)); });
    copyToClipboard(s.app, text);
    s.copyNoted = true;
    return Then::MenuLoop;
}

Then moveDown(Session& s) {
    if (++s.position > SELECTION_POSITIONS) s.position = 1;
    return Then::MenuLoop;
}

Then moveUp(Session& s) {
    if (--s.position < 1) s.position = SELECTION_POSITIONS;
    return Then::MenuLoop;
}

Then leave(Session& s) {
    showOutputLine(s.app, "", PROMPT_LINE, 1);
    clearMenuColumn(s.app);
    return Then::Leave;
}

// The keys, tested in this order on the upper-cased key (every a-z in it
// becomes A-Z, the scan code of an extended key included, so Alt-F9 arrives
// as Down and Alt-F1 as Up).
constexpr KeyRow<Then (*)(Session&)> KEY_TABLE[] = {
    onScan(keys::scan::DOWN, &moveDown),
    onScan(keys::scan::UP, &moveUp),
    onChar('\x1b', &leave),
    onLetter('P', &enterNumber<POLAR_ENTRY>),
    onLetter('R', &enterNumber<RECTANGULAR_ENTRY>),
    onLetter('T', &enterNumber<TRIGONOMETRIC_ENTRY>),
    onLetter('E', &enterNumber<EXPONENTIAL_ENTRY>),
    onChar('+', &combineLocations<addLocations>),
    onChar('-', &combineLocations<subtractLocations>),
    onChar('*', &combineLocations<multiplyLocations>),
    onChar('/', &combineLocations<divideLocations>),
    onChar('\\', &combineLocations<parallelLocations>),
    onLetter('X', &applyPower<POWER>),
    onLetter('Y', &applyPower<ROOT>),
    onLetter('A', &argandDiagram),
    onScan(keys::scan::alt('W'), &copyFirstLocation),
};

// Enter works as the direct key of the entry at the selection position; at
// the eighth position it stays Enter, which no row takes.
Text tableKey(const Session& s, const Text& key) {
    if (key != keys::ENTER) return upperCased(key);
    if (s.position > static_cast<int>(std::size(MENU_ENTRIES))) return key;
    return Text(1, MENU_ENTRIES[static_cast<std::size_t>(s.position - 1)].key);
}

// The mouse: each entry's line of the menu column is its key, the four
// operators of "+-*/" theirs, "\ Parallel" the backslash, "ESC - Exit" Esc.
constexpr ClickRow COMPLEX_CLICKS[] = {
    clickChar(5, 2, 21, 'P'),  clickChar(6, 2, 21, 'R'),  clickChar(7, 2, 21, 'T'),  clickChar(8, 2, 21, 'E'),
    clickChar(9, 2, 21, 'X'),  clickChar(10, 2, 21, 'Y'), clickChar(11, 2, 21, 'A'),
    clickChar(13, 2, 2, '+'),  clickChar(13, 3, 3, '-'),  clickChar(13, 4, 4, '*'),  clickChar(13, 5, 5, '/'),
    clickChar(14, 2, 11, '\\'), clickChar(25, 1, 10, '\x1b'),
};

// The question's choices on panel line 1, and the hint's Esc.
constexpr ClickRow LOCATION_CLICKS[] = {
    clickChar(5, 24, 28, '1'), clickChar(5, 33, 37, '2'), clickChar(25, 1, 10, '\x1b'),
};

}  // namespace

std::int16_t askLocation(App& app) {
    showOutputLine(app, "(1)st or (2)nd location. ?", PROMPT_LINE, 0);
    const Text key = waitKeyOrClick(app, LOCATION_CLICKS);
    if (key == "1") return 1;
    if (key == "2") return 2;
    return 0;
}

void drawComplexPanel(App& app, const ComplexRecords& records) {
    writeAt(app, 13, 2, "+-*/ Basic Stuff");
    writeAt(app, 14, 2, "\\ Parallel");
    writeAt(app, 4, 8, "Complex  ");
    showOutputLine(app, "", PROMPT_LINE, 1);
    writeLocation(app, records.location(1), 6, '1');
    writeLocation(app, records.location(2), 11, '2');
}

void runComplexCalculator(App& app, ComplexRecords& records) {
    Session s{app, records, constantsOf(app.settings)};
    showMessage(app, "ESC - Exit");
    clearMenuColumn(app);
    for (;;) {
        drawComplexPanel(app, records);
        Then then = Then::MenuLoop;
        while (then == Then::MenuLoop) {
            writeMenu(s);
            showOutputLine(app, "", PROMPT_LINE, 0);
            const Text key = app.platform.waitKey();
            if (s.copyNoted) {
                showMessage(app, "ESC - Exit");
                s.copyNoted = false;
            }
            const auto act =
                dispatch(KEY_TABLE, clickedKey(COMPLEX_CLICKS, key), [&](const Text& k) { return tableKey(s, k); });
            if (act != nullptr) then = (*act)(s);
        }
        if (then == Then::Leave) return;
    }
}

}  // namespace ohm
