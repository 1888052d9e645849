/*
 * Carries the program from start-up to exit. prepare() sets up the screen, the settings and the
 * clock event; mainLoop() then alternates between drawing the frame and running the menu until
 * confirmQuit() has set quitRequested. Steps that may fail run inside the main error trap, so a
 * reported error does not end the program.
 */
#include "program/start_up.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "numbers/number_text.h"
#include "shell/clock_display.h"
#include "shell/colour_file.h"
#include "program/main_menu.h"
#include "program/program.h"
#include "shell/screen.h"

namespace ohm {

void prepare(App& app) {
    Platform& p = app.platform;
    Settings& s = app.settings;
    ErrorTrap& trap = app.mainErrorTrap;

    trap.step([&] {
        p.console.setRows(Console::TEXT_ROWS);
        p.console.setColour(7, 0);
        p.console.clear();
    });
    s.PI = 3.141592653589793;
    s.DEGREES_TO_RADIANS = s.PI / 180;
    p.random.seed(static_cast<std::uint32_t>(p.clock.secondsSinceMidnight()));

    // A failed read leaves both at 0, which means the default pair.
    std::int16_t foreground = 0, background = 0;
    trap.step([&] {
        const ColourPair read = readColourFile(app);
        foreground = read.foreground;
        background = read.background;
    });
    // Only the pair 0, 0 is replaced, since it would be black on black; it becomes 7 on 0. A
    // foreground of 0 on another background is kept.
    if (foreground == 0 && background == 0) foreground = 7;
    s.foregroundColour = foreground;
    s.backgroundColour = background;

    s.angleMode = 'D';
    s.engineeringMode = 1;
    s.logicMode = 1;

    // The handler holds app by reference, so app must exist whenever the event fires. The event
    // goes on last, with the settings already filled in.
    p.setClockHandler([&app] { updateClock(app); });
    p.setClockEvent(true);
}

void mainLoop(Program& program) {
    App& app = program.app;
    while (!app.quitRequested) {
        app.mainErrorTrap.step([&] { drawMainFrame(app); });
        mainMenu(program);
    }
}

int runProgram(Program& program) {
    prepare(program.app);
    mainLoop(program);
    return 0;
}

int startUp(Platform& platform) {
    Program program(platform);
    return runProgram(program);
}

void confirmQuit(App& app) {
    showMessage(app, "Press ENTER to Quit or ESC to continue...");
    // Any key but Enter leaves quitRequested false, and the menu carries on.
    if (app.platform.waitKey() != "\r") return;
    Console& console = app.platform.console;
    console.setColour(7, 0);
    console.clear();
    app.quitRequested = true;
}

void runCommandInterpreter(App& app) {
    Platform& p = app.platform;
    ErrorTrap& trap = app.mainErrorTrap;
    p.console.clear();
    p.console.writeLine("Enter 'EXIT' to return to OHMWISE");
    p.console.writeLine("");
    trap.step([&] {
        p.console.write("Free Memory :");
        // Limits the value before it is narrowed to 32 bits: 4294967296 bytes show as 2147483647
        // instead of wrapping to 0.
        const std::int64_t free = std::clamp<std::int64_t>(p.system.freeMemory(), 0, std::numeric_limits<std::int32_t>::max());
        writeNumber(p.console, static_cast<std::int32_t>(free));
        p.console.writeLine("bytes");
    });
    // A step of its own, so a fault while showing the free memory does not keep the interpreter
    // from starting.
    trap.step([&] { p.system.runCommandInterpreter(); });
    p.console.clear();
    trap.step([&] { drawMainFrame(app); });
}

}  // namespace ohm
