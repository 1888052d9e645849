#pragma once
// What the terminal named by TERM can do, read once from its terminfo entry.
#include <string>
#include <vector>

#include "platform/terminal/terminfo_keys.h"

namespace ohm {

struct TerminalCaps {
    bool known = false;          // TERM has a terminfo entry
    bool addressable = true;     // it can place the cursor (false for "dumb")
    int colours = 8;             // colours it shows (8, 16, 256, ...)
    bool altScreen = true;       // it has an alternate screen to switch to
    std::string enterAltScreen = "\x1b[?1049h";
    std::string leaveAltScreen = "\x1b[?1049l";
    std::string hideCursor = "\x1b[?25l";
    std::string showCursor = "\x1b[?25h";
    std::string keypadOn;        // application keypad mode
    std::string keypadOff;
    std::string resetAttributes = "\x1b[0m";  // every attribute off, colours the default (sgr0)
    std::string defaultColours;               // the default colour pair (op), where listed
    std::string bellSequence = "\a";
    bool mouse = false;          // it reports the mouse (its entry names the mouse's key, kmous)
    std::vector<KeyCapability> keys;  // the key capabilities it lists
};

// The capabilities of `term` (null: $TERM) for output on `fd`; an unknown
// terminal gives the ANSI defaults above. The keys are left out unless
// `withKeys` (some 170 look-ups).
TerminalCaps readTerminalCaps(int fd, const char* term = nullptr, bool withKeys = true);
// The key capabilities alone.
std::vector<KeyCapability> readTerminalKeys(int fd, const char* term = nullptr);

}  // namespace ohm
