#include "platform/terminal/terminal_modes.h"

#include <unistd.h>

#include <stdexcept>

namespace ohm {
namespace {

// xterm sends Alt with a key as the character plus 128, as one byte or in
// UTF-8, where a UTF-8 Latin-1 letter ("é") cannot be told from Alt with a
// key. So its "meta sends escape" (1036) and "alt sends escape" (1039) modes
// are saved and set: Alt-D then arrives as Esc d and "é" as the letter. The
// question after them (DECRQM of 1036) makes a terminal that knows the mode
// say whether it took it; the key parser reads the answer (KeyParser::
// setUtf8Meta). Terminals without these modes ignore all three.
constexpr std::string_view META_SENDS_ESCAPE = "\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?1036$p";
// The two modes as they were before.
constexpr std::string_view META_AS_BEFORE = "\x1b[?1036;1039r";

// The mouse's presses and its wheel (1000), reported in the SGR form (1006),
// which any column can be told in; a terminal without that form sends the
// old one. Asked only of a terminal whose entry says it has a mouse, and
// switched off again on every way out.
constexpr std::string_view MOUSE_ON = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view MOUSE_OFF = "\x1b[?1006l\x1b[?1000l";

constexpr std::string_view NO_AUTOMATIC_MARGINS = "\x1b[?7l";
constexpr std::string_view AUTOMATIC_MARGINS = "\x1b[?7h";
constexpr std::string_view CLEAR_SCREEN = "\x1b[H\x1b[2J";

}  // namespace

FullScreenModes fullScreenModes(int in, int out, const TerminalCaps& caps) {
    FullScreenModes m;
    m.in = in;
    m.out = out;
    if (::tcgetattr(in, &m.original) != 0 || !::isatty(out))
        throw std::runtime_error("standard input and output must be a terminal");
    termios raw = m.original;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    m.raw = raw;

    m.enter = caps.enterAltScreen + caps.keypadOn + caps.hideCursor;
    m.enter += NO_AUTOMATIC_MARGINS;
    m.enter += META_SENDS_ESCAPE;
    if (caps.mouse) m.enter += MOUSE_ON;

    m.leave = "\x1b[0m";
    m.leave += CLEAR_SCREEN;
    if (caps.mouse) m.leave += MOUSE_OFF;
    m.leave += META_AS_BEFORE;
    m.leave += AUTOMATIC_MARGINS;
    m.leave += caps.keypadOff + caps.showCursor + caps.leaveAltScreen;
    m.leave += caps.resetAttributes + caps.defaultColours;
    return m;
}

std::string_view clearNormalScreen() { return CLEAR_SCREEN; }

}  // namespace ohm
