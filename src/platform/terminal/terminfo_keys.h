#pragma once
// The keys of a terminal's terminfo entry, added to a key table as whole
// sequences besides the built-in ones.
#include <string>
#include <vector>

#include "platform/terminal/key_parser.h"

namespace ohm {

// A key capability of a terminfo entry: its name ("kf13", "khome", "kUP5")
// and the bytes the terminal sends for it.
struct KeyCapability {
    std::string name;
    std::string sequence;
};

// Adds the keys that a terminfo entry lists to `table`, as whole sequences:
//  - The named keys (arrows, Home, End, Ins, Del, PgUp, PgDn, Shift-Tab, the
//    keypad's Enter, Backspace, F1-F12, and the extended names of modified
//    keys such as kUP5 for Ctrl-Up, kDC3 for Alt-Del) mean what their names
//    say, also where the pattern of the sequence would read it otherwise.
//  - kf13-kf63 count as F1-F12 with Shift, Ctrl, Ctrl-Shift, Alt and
//    Alt-Shift, twelve at a time. Terminals number their modified keys
//    differently (rxvt's kf13 is Shift-F3), so where the built-in reading of
//    the sequence is a function key as well, that reading holds.
//  - The keypad's corners (ka1, ka3, kc1, kc3) count as Home, PgUp, End and
//    PgDn only where the built-in reading gives no key (in application mode
//    they send the digits).
// A sequence must begin with Esc or be one control character other than
// Esc, Tab, CR and LF. Where an entry gives one sequence to two keys,
// Backspace wins it, and a named key wins it from a numbered one.
void addTerminfoKeys(KeyTable& table, const std::vector<KeyCapability>& capabilities);

// The names of the key capabilities addTerminfoKeys() reads.
std::vector<std::string> terminfoKeyNames();

}  // namespace ohm
