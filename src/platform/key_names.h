#pragma once
// Key texts as the keyboard delivers them: one character, or two for an
// extended key (NUL and the PC keyboard's scan code), and the mouse's
// presses as texts of their own kind (below). Every part of the
// program names keys through this file: the key parser that makes them, the
// menus and tools that read them, and the tests that script them.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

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
// Not PC keys either: the characters U+00B0-U+00FA that code page 437 has no
// form for ("ã", "ð", "³" ...), each as UNTYPABLE_LATIN1 + (its code - 0xB0),
// so that the Alt key xterm's Meta sends as one of them can still be told
// (metaAltKey). To a text field they are UNTYPABLE.
inline constexpr int UNTYPABLE_LATIN1 = 166;
inline constexpr int UNTYPABLE_LATIN1_LAST = UNTYPABLE_LATIN1 + (0xFA - 0xB0);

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
// their tone, every other screen ignores it (but see metaAltKey).
inline const Text UNTYPABLE = extended(scan::UNTYPABLE);

// The key of a typed character that code page 437 lacks: one of its own for
// U+00B0-U+00FA, UNTYPABLE for any other.
inline Text untypable(char32_t c) {
    return c >= 0xB0 && c <= 0xFA ? extended(scan::UNTYPABLE_LATIN1 + static_cast<int>(c - 0xB0)) : UNTYPABLE;
}
inline bool isUntypable(std::string_view key) {
    const int code = scanCode(key);
    return code == scan::UNTYPABLE || (code >= scan::UNTYPABLE_LATIN1 && code <= scan::UNTYPABLE_LATIN1_LAST);
}

// An alternative key: Alt with `character` (a digit or a lower-case letter)
// gives the PC key `key` on every terminal, for the keys some terminals
// cannot send (see the key parser).
struct KeyAlternative {
    char character;
    Text key;
};

// Alt-1 .. Alt-9, Alt-0: F1 .. F10; Alt-T Y U I: Shift-F1 .. F4; Alt-G H J K:
// Ctrl-F1 .. F4; Alt-V B N M: Alt-F1 .. F4.
inline const std::vector<KeyAlternative>& keyAlternatives() {
    static const std::vector<KeyAlternative> alternatives = [] {
        std::vector<KeyAlternative> list;
        const std::string_view digits = "1234567890";
        for (int n = 1; n <= 10; ++n) list.push_back({digits[static_cast<std::size_t>(n - 1)], F(n)});
        const std::string_view shifted = "tyui", control = "ghjk", alternate = "vbnm";
        for (int n = 1; n <= 4; ++n) {
            const auto i = static_cast<std::size_t>(n - 1);
            list.push_back({shifted[i], shiftF(n)});
            list.push_back({control[i], ctrlF(n)});
            list.push_back({alternate[i], altF(n)});
        }
        return list;
    }();
    return alternatives;
}

// The key that Alt with the digit or letter `c` (either case) gives where
// Alt sends Esc first: its alternative, or Alt with it.
inline Text altKeyOf(char c) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (const KeyAlternative& a : keyAlternatives())
        if (a.character == lower) return a.key;
    return alt(c);
}

// xterm's Meta where the terminal cannot be asked to send Esc for Alt (tmux
// or screen in between): Alt with a digit or a letter arrives as the Latin-1
// character 128 above it, U+00B0-U+00B9 for the digits, U+00C1-U+00DA and
// U+00E1-U+00FA for the letters ("ä" for Alt-D), and so as that character's
// code page 437 byte (132) or, where code page 437 lacks it ("ã", Alt-C),
// as its untypable() key. The Alt key that `key` stands for in that way (as
// altKeyOf gives it), or the empty text for every other key.
inline Text metaAltKey(std::string_view key) {
    char32_t c = 0;
    if (key.size() == 1) {
        c = text_detail::GLYPHS[static_cast<unsigned char>(key[0])];
    } else if (const int code = scanCode(key); code >= scan::UNTYPABLE_LATIN1 && code <= scan::UNTYPABLE_LATIN1_LAST) {
        c = static_cast<char32_t>(0xB0 + code - scan::UNTYPABLE_LATIN1);
    }
    const bool digit = c >= 0xB0 && c <= 0xB9;
    const bool letter = (c >= 0xC1 && c <= 0xDA) || (c >= 0xE1 && c <= 0xFA);
    return digit || letter ? altKeyOf(static_cast<char>(c - 0x80)) : Text();
}

// The mouse. A press of a button or a turn of the wheel travels with the
// keys as a text of five bytes: NUL, MOUSE_MARK, the button, the screen row
// and the screen column (each 1-255). No key is five bytes long, so no key
// table row matches one and no text field takes one for text; a screen that
// maps the mouse turns it into the key it stands for (shell/key_table.h).
// Releases and movements are never reported. Where the program waits for any
// key, a press is a key.
enum class MouseButton : unsigned char { Left = 1, Middle, Right, WheelUp, WheelDown };

inline constexpr char MOUSE_MARK = 'M';

struct MouseEvent {
    MouseButton button;
    int row;     // 1-255, as the screen counts them
    int column;  // 1-255
};

// Row and column are kept within 1-255 (a place beyond that is off the screen anyway).
inline Text mouse(MouseButton button, int row, int column) {
    const auto byte = [](int v) { return static_cast<char>(std::clamp(v, 1, 255)); };
    return Text{'\0', MOUSE_MARK, static_cast<char>(button), byte(row), byte(column)};
}
inline Text click(int row, int column) { return mouse(MouseButton::Left, row, column); }
inline Text wheelUp(int row = 1, int column = 1) { return mouse(MouseButton::WheelUp, row, column); }
inline Text wheelDown(int row = 1, int column = 1) { return mouse(MouseButton::WheelDown, row, column); }

inline std::optional<MouseEvent> mouseEvent(std::string_view key) {
    if (key.size() != 5 || key[0] != '\0' || key[1] != MOUSE_MARK) return std::nullopt;
    const auto button = static_cast<unsigned char>(key[2]);
    const auto row = static_cast<unsigned char>(key[3]), column = static_cast<unsigned char>(key[4]);
    if (button < 1 || button > 5 || row == 0 || column == 0) return std::nullopt;
    return MouseEvent{static_cast<MouseButton>(button), row, column};
}
inline bool isMouse(std::string_view key) { return key.size() == 5 && key[0] == '\0' && key[1] == MOUSE_MARK; }

}  // namespace ohm::keys
