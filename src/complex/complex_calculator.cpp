// The complex calculator's screen: the menu of entry forms and commands in the
// menu column, both locations in all four forms in the output panel, and the
// dialogues on panel line 1.
#include "complex/complex_calculator.h"

#include "graphics/graphics.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/screen.h"

namespace ohm {

namespace {

// Seven entries, and an eighth position below them that highlights nothing.
constexpr int SELECTION_POSITIONS = 8;

constexpr Cp437Literal MENU_ENTRIES[] = {
    "(P)olar Form", "(R)ectangular Form", "(T)rigonometric Form", "(E)xponential Form",
    "(X) xⁿ",       "(Y) x^(1/ⁿ)",        "(A) Argand Diagram",
};

constexpr std::int16_t PROMPT_LINE = 1;
constexpr std::int16_t ENTRY_FIELD_LENGTH = 10;
constexpr std::int16_t POWER_FIELD_LENGTH = 8;

struct Session {
    App& app;
    ComplexRecords& records;
    int position = 1;
};

// What the loop does after a key: back to the menu alone, redraw the panel
// first, or leave the calculator.
enum class Then { MenuLoop, Redraw, Leave };

void writeMenu(Session& s) {
    Console& console = s.app.platform.console;
    const Settings& settings = s.app.settings;
    int position = 1;
    for (const Cp437Literal& entry : MENU_ENTRIES) {
        if (position == s.position) console.setColour(settings.backgroundColour, settings.foregroundColour);
        writeAt(s.app, position + 4, 2, cp437(entry));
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

    writeAt(app, top + 3, 24, cp437("│ Exp.  e"));
    writeNumber(console, z.expReal);
    console.write("+j");
    writeNumber(console, z.expImaginary);
}

// A typed text as a number; a text that cannot be read is reported and counts as 0.
double typedValue(App& app, const Text& typed) {
    double value = 0;
    app.mainErrorTrap.step([&] { value = textToNumber(typed); });
    return value;
}

struct EntryForm {
    const char* firstPrompt;
    const char* secondPrompt;
    void (*enter)(App&, ComplexLocation&, double, double);
};

struct PowerForm {
    const char* prompt;
    void (*apply)(App&, ComplexLocation&, double);
};

constexpr EntryForm POLAR_ENTRY{"Magnitude = ", "Phase angle in degrees = ", enterPolar};
constexpr EntryForm RECTANGULAR_ENTRY{"Real = ", "Imaginary = ", enterRectangular};
constexpr EntryForm TRIGONOMETRIC_ENTRY{"Magnitude = ", "Phase angle in degrees = ", enterTrigonometric};
constexpr EntryForm EXPONENTIAL_ENTRY{"Real = ", "Imaginary = ", enterExponential};
constexpr PowerForm POWER{"Raise to what power : ", raiseToPower};
constexpr PowerForm ROOT{"Raise to 1/ : ", takeRoot};

// Esc at any question, or an answer left empty, ends the dialogue and leaves
// both locations as they were; the menu loop then blanks the prompt line. A
// typed text that holds no number still counts as 0.
Then entryDialogue(Session& s, const EntryForm& form) {
    const std::int16_t k = askLocation(s.app);
    if (k == 0) return Then::MenuLoop;
    showOutputLine(s.app, form.firstPrompt, PROMPT_LINE, 0);
    const Text first = readField(s.app, ENTRY_FIELD_LENGTH);
    if (first.empty()) return Then::MenuLoop;
    showOutputLine(s.app, form.secondPrompt, PROMPT_LINE, 0);
    const Text second = readField(s.app, ENTRY_FIELD_LENGTH);
    if (second.empty()) return Then::MenuLoop;
    const double a = typedValue(s.app, first);
    const double b = typedValue(s.app, second);
    form.enter(s.app, s.records.location(k), a, b);
    return Then::Redraw;
}

Then powerDialogue(Session& s, const PowerForm& form) {
    const std::int16_t k = askLocation(s.app);
    if (k == 0) return Then::MenuLoop;
    showOutputLine(s.app, form.prompt, PROMPT_LINE, 0);
    const Text typed = readField(s.app, POWER_FIELD_LENGTH);
    if (typed.empty()) return Then::MenuLoop;
    form.apply(s.app, s.records.location(k), typedValue(s.app, typed));
    return Then::Redraw;
}

template <void (*operation)(App&, ComplexLocation&, ComplexLocation&)>
Then combineLocations(Session& s) {
    operation(s.app, s.records.location(1), s.records.location(2));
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

// The keys, tested in this order. A row matches an extended key by its scan
// code, a plain key by its character (after upper-casing), or Enter at the
// selection position of its menu entry.
struct KeyRow {
    int scanCode;       // -1: none
    char character;     // 0: none
    int enterPosition;  // 0: none
    Then (*act)(Session&);
};

constexpr KeyRow KEY_TABLE[] = {
    {keys::scan::DOWN, 0, 0, moveDown},
    {keys::scan::UP, 0, 0, moveUp},
    {-1, '\x1b', 0, leave},
    {-1, 'P', 1, [](Session& s) { return entryDialogue(s, POLAR_ENTRY); }},
    {-1, 'R', 2, [](Session& s) { return entryDialogue(s, RECTANGULAR_ENTRY); }},
    {-1, 'T', 3, [](Session& s) { return entryDialogue(s, TRIGONOMETRIC_ENTRY); }},
    {-1, 'E', 4, [](Session& s) { return entryDialogue(s, EXPONENTIAL_ENTRY); }},
    {-1, '+', 0, combineLocations<addLocations>},
    {-1, '-', 0, combineLocations<subtractLocations>},
    {-1, '*', 0, combineLocations<multiplyLocations>},
    {-1, '/', 0, combineLocations<divideLocations>},
    {-1, '\\', 0, combineLocations<parallelLocations>},
    {-1, 'X', 5, [](Session& s) { return powerDialogue(s, POWER); }},
    {-1, 'Y', 6, [](Session& s) { return powerDialogue(s, ROOT); }},
    {-1, 'A', 7, argandDiagram},
};

bool matches(const KeyRow& row, const Text& key, int position) {
    if (row.scanCode >= 0 && keys::scanCode(key) == row.scanCode) return true;
    if (row.character != 0 && key == Text(1, row.character)) return true;
    return row.enterPosition != 0 && key == keys::ENTER && position == row.enterPosition;
}

// Every a-z in the key becomes A-Z, the scan code of an extended key included
// (so Alt-F9 arrives as Down and Alt-F1 as Up).
Text upperCased(Text key) {
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

}  // namespace

std::int16_t askLocation(App& app) {
    showOutputLine(app, "(1)st or (2)nd location. ?", PROMPT_LINE, 0);
    const Text key = app.platform.waitKey();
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
    Session s{app, records};
    showMessage(app, "ESC - Exit");
    clearMenuColumn(app);
    for (;;) {
        drawComplexPanel(app, records);
        Then then = Then::MenuLoop;
        while (then == Then::MenuLoop) {
            writeMenu(s);
            showOutputLine(app, "", PROMPT_LINE, 0);
            const Text key = upperCased(app.platform.waitKey());
            for (const KeyRow& row : KEY_TABLE) {
                if (matches(row, key, s.position)) {
                    then = row.act(s);
                    break;
                }
            }
        }
        if (then == Then::Leave) return;
    }
}

}  // namespace ohm
