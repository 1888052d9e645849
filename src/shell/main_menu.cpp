/*
 * Draws the entries, reads one key and acts on it, again and again until the caller has to take
 * over. A colour key changes the shared app.settings and returns, because only the entries are
 * drawn here and the frame must follow the new colours. Tools run through the main error trap, so
 * a Fault in one is reported and control comes back here. The highlighted position is local: each
 * new call starts at the first entry.
 */
#include "shell/main_menu.h"

#include <cctype>

#include "shell/app.h"
#include "shell/colour_file.h"
#include "shell/program_info.h"
#include "shell/screen.h"
#include "shell/start_up.h"
#include "shell/tools.h"

namespace ohm {

namespace {

// The position doubles as the panel line and is drawn at row position + 4: F1 on row 5, F10 on row
// 14. Positions 7 to 9 have no entry.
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
        // The highlight is the colour pair swapped, and it is swapped back at once so that the
        // next entry is drawn plain.
        if (e.position == highlight) console.setColour(s.backgroundColour, s.foregroundColour);
        writeAt(app, e.position + 4, 2, e.text);
        if (e.position == highlight) console.setColour(s.foregroundColour, s.backgroundColour);
    }
}

std::int16_t nextColour(std::int16_t colour) { return colour + 1 > 15 ? 0 : static_cast<std::int16_t>(colour + 1); }

}  // namespace

void mainMenu(App& app) {
    Settings& s = app.settings;
    ErrorTrap& trap = app.mainErrorTrap;
    int position = 1;
    clearMenuColumn(app);
    for (;;) {
        writeMenu(app, position);
        Text key = app.platform.waitKey();
        auto scan = [&key]() -> int {
            return key.size() == 2 && key[0] == '\0' ? static_cast<unsigned char>(key[1]) : -1;
        };
        if (scan() == 104) {  // Alt-F1
            s.foregroundColour = nextColour(s.foregroundColour);
            return;
        }
        if (scan() == 105) {  // Alt-F2
            s.backgroundColour = nextColour(s.backgroundColour);
            return;
        }
        if (scan() == 106) {  // Alt-F3
            // The beep follows whether or not the write succeeded, since the trap returns after
            // its report.
            trap.step([&] { writeColourFile(app, {s.foregroundColour, s.backgroundColour}); });
            app.platform.sound.beep();
        }
        if (scan() == 32) {  // Alt-D
            runCommandInterpreter(app);
            continue;
        }
        // This also changes the scan byte of an extended key: 104 (Alt-F1) would turn into 72, the
        // code that moves the highlight up, so the colour keys must be tested before this step.
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (key == "\x1b") {
            confirmQuit(app);
            if (app.quitRequested) return;
            continue;
        }
        if (scan() == 80 || key == " ") {
            ++position;
            if (position > 10) position = 1;
            // Down from 6 gives 7, which skips to 10; down from 10 gives 11, which has already
            // wrapped to 1.
            if (position == 7) position = 10;
        }
        if (scan() == 72) {
            --position;
            if (position < 1) position = 10;
            if (position == 9) position = 6;
        }
        // A function key opens its tool without moving the highlight; Enter opens the highlighted
        // one.
        auto chosen = [&](int scanCode, int entry) { return scan() == scanCode || (key == "\r" && position == entry); };
        if (chosen(59, 1)) {
            trap.step([&] { runScientificCalculator(app); });
            return;
        }
        if (chosen(60, 2)) {
            trap.step([&] { runFormulaSolver(app); });
            return;
        }
        if (chosen(61, 3)) trap.step([&] { runComplexCalculator(app); });
        if (chosen(62, 4)) trap.step([&] { convertBases(app); });
        if (chosen(63, 5)) trap.step([&] { findResistorPairs(app); });
        if (chosen(64, 6)) trap.step([&] { designVoltageDivider(app); });
        if (chosen(68, 10)) trap.step([&] { showProgramInfo(app); });
    }
}

}  // namespace ohm
