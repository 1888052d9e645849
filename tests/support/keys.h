#pragma once
// Key texts as the keyboard delivers them: one character, or NUL and a scan code.
#include "platform/text.h"

namespace ohm::keys {

inline Text extended(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }

inline const Text ESC = "\x1b";
inline const Text ENTER = "\r";
inline const Text BACKSPACE = "\b";
inline const Text TAB = "\t";
inline const Text SPACE = " ";
inline Text F(int n) { return extended(58 + n); }           // F1..F10
inline Text SHIFT_F(int n) { return extended(83 + n); }     // Shift-F1..F10
inline Text CTRL_F(int n) { return extended(93 + n); }      // Ctrl-F1..F10
inline Text ALT_F(int n) { return extended(103 + n); }      // Alt-F1..F10
inline const Text UP = extended(72);
inline const Text DOWN = extended(80);
inline const Text LEFT = extended(75);
inline const Text RIGHT = extended(77);
inline const Text HOME = extended(71);
inline const Text END = extended(79);
inline const Text PGUP = extended(73);
inline const Text PGDN = extended(81);
inline const Text INS = extended(82);
inline const Text DEL = extended(83);
inline const Text ALT_D = extended(32);

}  // namespace ohm::keys
