#pragma once
// Key texts as the keyboard delivers them: one character, or two for an
// extended key (NUL and the PC keyboard's scan code). Every part of the
// program names keys through this file: the key parser that makes them, the
// menus and tools that read them, and the tests that script them.
#include <string_view>

#include "platform/text.h"

namespace ohm::keys {

// Scan codes of the extended keys.
namespace scan {
inline constexpr int ALT_ESC = 1;
inline constexpr int CTRL_2 = 3;
inline constexpr int ALT_BACKSPACE = 14;
inline constexpr int SHIFT_TAB = 15;
inline constexpr int ALT_ENTER = 28;
inline constexpr int HOME = 71;
inline constexpr int UP = 72;
inline constexpr int PGUP = 73;
inline constexpr int LEFT = 75;
inline constexpr int RIGHT = 77;
inline constexpr int END = 79;
inline constexpr int DOWN = 80;
inline constexpr int PGDN = 81;
inline constexpr int INS = 82;
inline constexpr int DEL = 83;
inline constexpr int CTRL_LEFT = 115;
inline constexpr int CTRL_RIGHT = 116;
inline constexpr int CTRL_END = 117;
inline constexpr int CTRL_PGDN = 118;
inline constexpr int CTRL_HOME = 119;
inline constexpr int CTRL_PGUP = 132;
inline constexpr int CTRL_UP = 141;
inline constexpr int CTRL_DOWN = 145;
inline constexpr int CTRL_INS = 146;
inline constexpr int CTRL_DEL = 147;
inline constexpr int CTRL_TAB = 148;
inline constexpr int ALT_HOME = 151;
inline constexpr int ALT_UP = 152;
inline constexpr int ALT_PGUP = 153;
inline constexpr int ALT_LEFT = 155;
inline constexpr int ALT_RIGHT = 157;
inline constexpr int ALT_END = 159;
inline constexpr int ALT_DOWN = 160;
inline constexpr int ALT_PGDN = 161;
inline constexpr int ALT_INS = 162;
inline constexpr int ALT_DEL = 163;
inline constexpr int ALT_TAB = 165;
// Not a PC key: a typed character that code page 437 has no form for.
inline constexpr int UNTYPABLE = 255;

// F1..F12 and their Shift, Ctrl and Alt forms (F11 and F12 came later and
// have codes of their own, above the others).
constexpr int F(int n) { return n <= 10 ? 58 + n : 122 + n; }
constexpr int shiftF(int n) { return n <= 10 ? 83 + n : 124 + n; }
constexpr int ctrlF(int n) { return n <= 10 ? 93 + n : 126 + n; }
constexpr int altF(int n) { return n <= 10 ? 103 + n : 128 + n; }

// Alt with a letter, a digit or a punctuation key of the main keyboard; -1
// for any other character.
constexpr int alt(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    constexpr std::string_view rows[] = {"QWERTYUIOP[]", "ASDFGHJKL;'`", "\\ZXCVBNM,./"};
    constexpr int firstCode[] = {16, 30, 43};
    for (int r = 0; r < 3; ++r) {
        const auto at = rows[r].find(c);
        if (at != std::string_view::npos) return firstCode[r] + static_cast<int>(at);
    }
    if (c >= '1' && c <= '9') return 120 + (c - '1');
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    return -1;
}
}  // namespace scan

inline Text extended(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }

// The scan code of an extended key, -1 for a plain key or no key.
inline bool isExtended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
inline int scanCode(std::string_view key) { return isExtended(key) ? static_cast<unsigned char>(key[1]) : -1; }

inline const Text ESC = "\x1b";
inline const Text ENTER = "\r";
inline const Text BACKSPACE = "\b";
inline const Text TAB = "\t";
inline const Text SPACE = " ";

inline Text F(int n) { return extended(scan::F(n)); }
inline Text shiftF(int n) { return extended(scan::shiftF(n)); }
inline Text ctrlF(int n) { return extended(scan::ctrlF(n)); }
inline Text altF(int n) { return extended(scan::altF(n)); }
inline Text alt(char c) { return extended(scan::alt(c)); }

inline const Text UP = extended(scan::UP);
inline const Text DOWN = extended(scan::DOWN);
inline const Text LEFT = extended(scan::LEFT);
inline const Text RIGHT = extended(scan::RIGHT);
inline const Text HOME = extended(scan::HOME);
inline const Text END = extended(scan::END);
inline const Text PGUP = extended(scan::PGUP);
inline const Text PGDN = extended(scan::PGDN);
inline const Text INS = extended(scan::INS);
inline const Text DEL = extended(scan::DEL);
// A character typed that code page 437 lacks: text fields refuse it with
// their tone, every other screen ignores it.
inline const Text UNTYPABLE = extended(scan::UNTYPABLE);

}  // namespace ohm::keys
