#include "program/main_menu.h"

#include <span>

#include "platform/key_names.h"
#include "program/program.h"
#include "program/start_up.h"
#include "shell/colour_file.h"
#include "shell/key_table.h"
#include "shell/program_info.h"
#include "shell/screen.h"
#include "tools/tools.h"

namespace ohm {

namespace {

struct MenuEntry {
    int position;
    const char* text;
};

constexpr MenuEntry kEntries[] = {
    {1, "F1- Scientific Calc"}, {2, "F2- Formula Solver"},  {3, "F3- Complex Numbers"},
    {4, "F4- Binary/Octal/hex"}, {5, "F5- E12 Calculator"}, {6, "F6- Voltage Divider"},
    {10, "F10- Program Info"},
};

constexpr char kHint[] = "ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell";

// The hint is left out while the message line shows what Alt-W copied.
void writeMenu(App& app, int highlight, bool hint) {
    Console& console = app.platform.console;
    const Settings& s = app.settings;
    writeAt(app, 4, 44, cp437("╡ Message ╞"));
    writeAt(app, 4, 8, "Main Menu");
    if (hint) showMessage(app, kHint);
    for (const MenuEntry& e : kEntries) {
        if (e.position == highlight) console.setColour(s.backgroundColour, s.foregroundColour);
        writeAt(app, e.position + 4, 2, e.text);
        if (e.position == highlight) console.setColour(s.foregroundColour, s.backgroundColour);
    }
}

std::int16_t nextColour(std::int16_t colour) { return colour + 1 > 15 ? 0 : static_cast<std::int16_t>(colour + 1); }


// Runs a whole tool as one step of the main trap. A fault that gets this far
// escaped the tool's own steps: it is still reported, and the application's
// observer hears of it first.
template <class Tool>
void runTool(App& app, Tool&& tool) {
    app.mainErrorTrap.step([&] {
        try {
            tool();
        } catch (const Fault& f) {
            if (app.onEscapedFault) app.onEscapedFault(f.number);
            throw;
        }
    });
}

// The menu while it runs: the program's records and the highlighted position.
struct Menu {
    Program& program;
    int position = 1;
    bool copyNoted = false;  // the message line shows what Alt-W copied, until the next key

    App& app() { return program.app; }
};

// After a key the menu either writes itself again and waits for the next
// one, or returns, so that the main loop draws the whole frame again (or ends).
enum class Then { Stay, Return };

using MenuAction = Then (*)(Menu&);

Then nextForeground(Menu& m) {
    m.app().settings.foregroundColour = nextColour(m.app().settings.foregroundColour);
    return Then::Return;
}

Then nextBackground(Menu& m) {
    m.app().settings.backgroundColour = nextColour(m.app().settings.backgroundColour);
    return Then::Return;
}

Then saveColours(Menu& m) {
    App& app = m.app();
    const Settings& s = app.settings;
    app.mainErrorTrap.step([&] { writeColourFile(app, {s.foregroundColour, s.backgroundColour}); });
    app.platform.sound.beep();
    return Then::Stay;
}

// What a tool left in the output panel (the base converter's four texts).
Then copyPanel(Menu& m) {
    copyToClipboard(m.app(), m.app().panelCopy);
    m.copyNoted = true;
    return Then::Stay;
}

Then commandShell(Menu& m) {
    runCommandInterpreter(m.app());
    return Then::Stay;
}

Then quit(Menu& m) {
    confirmQuit(m.app());
    return m.app().quitRequested ? Then::Return : Then::Stay;
}

// The highlight skips the positions 7-9, which hold no entry.
Then moveDown(Menu& m) {
    ++m.position;
    if (m.position > 10) m.position = 1;
    if (m.position == 7) m.position = 10;
    return Then::Stay;
}

Then moveUp(Menu& m) {
    --m.position;
    if (m.position < 1) m.position = 10;
    if (m.position == 9) m.position = 6;
    return Then::Stay;
}

// The two tools after which the whole frame is drawn again.
Then scientificCalculator(Menu& m) {
    runTool(m.app(), [&] { runScientificCalculator(m.app(), m.program.calculator); });
    return Then::Return;
}

Then formulaSolver(Menu& m) {
    runTool(m.app(), [&] { runFormulaSolver(m.app(), m.program.solver); });
    return Then::Return;
}

Then complexCalculator(Menu& m) {
    runTool(m.app(), [&] { runComplexCalculator(m.app(), m.program.complex); });
    return Then::Stay;
}

template <void (*tool)(App&)>
Then openTool(Menu& m) {
    runTool(m.app(), [&] { tool(m.app()); });
    return Then::Stay;
}

// The keys in the order they are tested. The Alt keys of the first rows are
// tested as the key arrives; the rows after them test it upper-cased (every
// a-z in it, the scan code included, so Ctrl-F7 arrives as F10 and Alt-F9 as
// Down), with Enter standing for the function key of the highlighted entry.
// Alt-F3 upper-cased would match no later row.
constexpr KeyRow<MenuAction> MENU_KEYS[] = {
    onScan(keys::scan::altF(1), &nextForeground),
    onScan(keys::scan::altF(2), &nextBackground),
    onScan(keys::scan::altF(3), &saveColours),
    onScan(keys::scan::alt('D'), &commandShell),
    onScan(keys::scan::alt('W'), &copyPanel),
    onChar('\x1b', &quit),
    onScan(keys::scan::DOWN, &moveDown),
    onChar(' ', &moveDown),
    onScan(keys::scan::UP, &moveUp),
    onScan(keys::scan::F(1), &scientificCalculator),
    onScan(keys::scan::F(2), &formulaSolver),
    onScan(keys::scan::F(3), &complexCalculator),
    onScan(keys::scan::F(4), &openTool<convertBases>),
    onScan(keys::scan::F(5), &openTool<findResistorPairs>),
    onScan(keys::scan::F(6), &openTool<designVoltageDivider>),
    onScan(keys::scan::F(10), &openTool<showProgramInfo>),
};
constexpr std::size_t KEYS_AS_THEY_ARRIVE = 5;

// The action of exactly `key`, or none. Entry n of the menu is opened by Fn.
const MenuAction* rowFor(const Menu& m, const Text& key) {
    const std::span<const KeyRow<MenuAction>> rows(MENU_KEYS);
    if (const MenuAction* action = firstMatch(rows.first(KEYS_AS_THEY_ARRIVE), key)) return action;
    const Text upper = upperCased(key);
    return firstMatch(rows.subspan(KEYS_AS_THEY_ARRIVE), upper == keys::ENTER ? keys::F(m.position) : upper);
}

// A click on an entry's line of the menu column opens it as its function key
// does; one on a key the hint names is that key (its F1/F2/F3 and their
// Forgnd/Bkgnd/Save Colors the Alt-F keys).
constexpr ClickRow MENU_CLICKS[] = {
    clickScan(5, 2, 21, keys::scan::F(1)),  clickScan(6, 2, 21, keys::scan::F(2)),
    clickScan(7, 2, 21, keys::scan::F(3)),  clickScan(8, 2, 21, keys::scan::F(4)),
    clickScan(9, 2, 21, keys::scan::F(5)),  clickScan(10, 2, 21, keys::scan::F(6)),
    clickScan(14, 2, 21, keys::scan::F(10)),
    clickChar(25, 1, 8, '\x1b'),
    clickScan(25, 19, 20, keys::scan::altF(1)), clickScan(25, 22, 23, keys::scan::altF(2)),
    clickScan(25, 25, 26, keys::scan::altF(3)), clickScan(25, 30, 35, keys::scan::altF(1)),
    clickScan(25, 37, 41, keys::scan::altF(2)), clickScan(25, 43, 53, keys::scan::altF(3)),
    clickScan(25, 60, 74, keys::scan::alt('D')),
};

// The action of `key` (a click as the key it stands for), or of the Alt key
// it stands for as xterm's Meta ("ä" is Alt-D) when the menu has no use for
// the character itself.
const MenuAction* actionOf(const Menu& m, const Text& typed) {
    const Text key = clickedKey(MENU_CLICKS, typed);
    if (const MenuAction* action = rowFor(m, key)) return action;
    const Text alt = keys::metaAltKey(key);
    return alt.empty() ? nullptr : rowFor(m, alt);
}

}  // namespace

void mainMenu(Program& program) {
    Menu menu{program};
    clearMenuColumn(program.app);
    for (;;) {
        writeMenu(program.app, menu.position, !menu.copyNoted);
        menu.copyNoted = false;
        const MenuAction* action = actionOf(menu, program.app.platform.waitKey());
        if (action != nullptr && (*action)(menu) == Then::Return) return;
    }
}

}  // namespace ohm
