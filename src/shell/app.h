#pragma once
// The application object: what every part of the program shares (the
// platform, the shared settings, the four error traps). Each tool's own
// records live in its own folder and are held by the program's record.
#include <cstdint>
#include <functional>

#include "platform/platform.h"
#include "shell/constants.h"
#include "shell/error_trap.h"

namespace ohm {

struct Settings {
    std::int16_t foregroundColour = 7;
    std::int16_t backgroundColour = 0;
    double PI = 0;
    double DEGREES_TO_RADIANS = 0;
    char angleMode = 'D';
    std::int16_t engineeringMode = 1;
    std::int16_t logicMode = 1;
};

// The constants of the settings, for the computing cores.
inline Constants constantsOf(const Settings& s) { return {s.PI, s.DEGREES_TO_RADIANS}; }

struct App {
    explicit App(Platform& p)
        : platform(p), mainErrorTrap(*this, TrapKind::Main), toolsErrorTrap(*this, TrapKind::Tools),
          solverErrorTrap(*this, TrapKind::Solver), probeErrorTrap(*this, TrapKind::Probe) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Platform& platform;
    Settings settings;

    ErrorTrap mainErrorTrap;
    ErrorTrap toolsErrorTrap;
    ErrorTrap solverErrorTrap;
    ErrorTrap probeErrorTrap;

    // Called with the error number when a Fault escaped a whole tool and was
    // caught only by the main menu's step around it (the harness fails the
    // test that caused it).
    std::function<void(int)> onEscapedFault;
    // Told of every error a trap reports, before it shows it: which trap and
    // which number (for tests).
    std::function<void(TrapKind, int)> onTrapReport;

    // What the output panel shows that the main menu's Alt-W copies (a tool
    // that returns at once leaves its results there); cleared with the panel.
    Text panelCopy;

    // Set when the user confirms quitting; the main loop then ends.
    bool quitRequested = false;
};

}  // namespace ohm
