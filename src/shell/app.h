#pragma once
// The application object: every program-lifetime setting and record, owned by
// start-up and passed by reference to the shell and the tools.
#include <cstdint>

#include "platform/platform.h"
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

    // The formula solver's error flag, set by its trap.
    std::int16_t errorFlag = 0;
    // Above 0 while a graphics mode is set for the results graph.
    std::int16_t graphScreenMode = 0;
    // Set by the silent trap while graphics modes are probed.
    std::int16_t probeFailed = 0;

    // Set when the user confirms quitting; the main loop then ends.
    bool quitRequested = false;
};

}  // namespace ohm
