#include "program/main_menu.h"

#include <cctype>

#include "platform/key_names.h"
#include "program/program.h"
#include "program/start_up.h"
#include "shell/colour_file.h"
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

void writeMenu(App& app, int highlight) {
    Console& console = app.platform.console;
    const Settings& s = app.settings;
    writeAt(app, 4, 44, cp437("╡ Message ╞"));
    writeAt(app, 4, 8, "Main Menu");
    showMessage(app, kHint);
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

}  // namespace

void mainMenu(Program& program) {
    App& app = program.app;
    Settings& s = app.settings;
    ErrorTrap& trap = app.mainErrorTrap;
    int position = 1;
    clearMenuColumn(app);
    for (;;) {
        writeMenu(app, position);
        Text key = app.platform.waitKey();
        auto scan = [&key] { return keys::scanCode(key); };
        if (scan() == keys::scan::altF(1)) {
            s.foregroundColour = nextColour(s.foregroundColour);
            return;
        }
        if (scan() == keys::scan::altF(2)) {
            s.backgroundColour = nextColour(s.backgroundColour);
            return;
        }
        if (scan() == keys::scan::altF(3)) {
            trap.step([&] { writeColourFile(app, {s.foregroundColour, s.backgroundColour}); });
            app.platform.sound.beep();
        }
        if (scan() == keys::scan::alt('D')) {
            runCommandInterpreter(app);
            continue;
        }
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (key == "\x1b") {
            confirmQuit(app);
            if (app.quitRequested) return;
            continue;
        }
        if (scan() == keys::scan::DOWN || key == " ") {
            ++position;
            if (position > 10) position = 1;
            if (position == 7) position = 10;
        }
        if (scan() == keys::scan::UP) {
            --position;
            if (position < 1) position = 10;
            if (position == 9) position = 6;
        }
        auto chosen = [&](int scanCode, int entry) { return scan() == scanCode || (key == "\r" && position == entry); };
        using keys::scan::F;
        if (chosen(F(1), 1)) {
            runTool(app, [&] { runScientificCalculator(app, program.calculator); });
            return;
        }
        if (chosen(F(2), 2)) {
            runTool(app, [&] { runFormulaSolver(app, program.solver); });
            return;
        }
        if (chosen(F(3), 3)) runTool(app, [&] { runComplexCalculator(app, program.complex); });
        if (chosen(F(4), 4)) runTool(app, [&] { convertBases(app); });
        if (chosen(F(5), 5)) runTool(app, [&] { findResistorPairs(app); });
        if (chosen(F(6), 6)) runTool(app, [&] { designVoltageDivider(app); });
        if (chosen(F(10), 10)) runTool(app, [&] { showProgramInfo(app); });
    }
}

}  // namespace ohm
