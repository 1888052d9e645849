#pragma once
// How the terminal is taken into full screen and handed back: every mode the
// program sets on the terminal is set here, and put back here. The bytes are
// made once; the signal handlers write them (terminal_signals.h), so every way
// out, a signal's included, gives the same terminal back.
#include <termios.h>

#include <string>
#include <string_view>

#include "platform/terminal/terminal_caps.h"

namespace ohm {

struct FullScreenModes {
    int in = -1, out = -1;
    termios original{};  // the terminal's own modes
    termios raw{};       // the modes of full screen
    std::string enter;   // the bytes that enter full screen, and leave it
    std::string leave;
};

// The terminal's own modes read from `in` and the raw ones made from them,
// and the bytes that enter and leave full screen on a terminal with `caps`.
//
// Entering: the alternate screen, keypad mode, no cursor, no automatic
// margins, and Alt as an Esc before the key (xterm's "meta sends escape" and
// "alt sends escape", saved first and asked about; see the .cpp), and the
// mouse's reports where the terminal has a mouse.
//
// Leaving: the screen shown is cleared in the terminal's default colours
// (the only one, where the terminal has no alternate screen or ignores the
// switch, as GNU screen does by default), every mode is put back, the
// normal screen comes back, and then the attributes and colours are reset:
// leaving the alternate screen restores the attributes in force when it was
// entered, which after a command interpreter on the normal screen are that
// run's, not the terminal's own.
//
// Throws std::runtime_error when `in` or `out` is not a terminal.
FullScreenModes fullScreenModes(int in, int out, const TerminalCaps& caps);

// What clears the normal screen in the terminal's default colours once it
// has been left: sent last on leaving after the program has written on the
// normal screen (its command interpreter), whose colours it used there.
std::string_view clearNormalScreen();

}  // namespace ohm
