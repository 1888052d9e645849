#pragma once
// Every screen's keys as one ordered table: a row matches an extended key by
// its scan code, a character exactly, or a letter in either case, and names
// the action to take. The first row that matches wins, so a table lists its
// keys in the order the screen tests them.
//
// A character that xterm's Meta sends for Alt with a letter or a digit ("ä"
// for Alt-D, where tmux or screen keeps the terminal from being asked to send
// Esc for Alt) is that Alt key to a table that has no row for the character
// itself: dispatch() tries the key as it is, then as keys::metaAltKey gives
// it. Text fields read their keys without a table and keep such characters.
//
// A screen that maps the mouse has one ClickRow table beside its key table:
// each row names the key that a press on its cells stands for (the label of
// a key panel, a menu line), that a click anywhere stands for, or that a turn
// of the wheel stands for. clickedKey() turns a mouse event into that key,
// which then goes through the screen's key table like any other, so a click
// does exactly what its key does.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/key_names.h"
#include "platform/text.h"

namespace ohm {

enum class KeyMatch { Scan, Char, Letter };

template <class Action>
struct KeyRow {
    KeyMatch match;
    int code;  // the scan code, or the character (a Letter row holds it in upper case)
    Action action;
};

template <class Action>
constexpr KeyRow<Action> onScan(int scanCode, Action action) {
    return {KeyMatch::Scan, scanCode, action};
}
template <class Action>
constexpr KeyRow<Action> onChar(char c, Action action) {
    return {KeyMatch::Char, static_cast<unsigned char>(c), action};
}
// A key in either case: the row is given the upper-case letter.
template <class Action>
constexpr KeyRow<Action> onLetter(char c, Action action) {
    return {KeyMatch::Letter, static_cast<unsigned char>(upperCased(c)), action};
}

template <class Action>
bool matches(const KeyRow<Action>& row, std::string_view key) {
    switch (row.match) {
        case KeyMatch::Scan: return keys::scanCode(key) == row.code;
        case KeyMatch::Char: return key.size() == 1 && static_cast<unsigned char>(key[0]) == row.code;
        case KeyMatch::Letter:
            return key.size() == 1 && static_cast<unsigned char>(upperCased(key[0])) == row.code;
    }
    return false;
}

// The action of the first row that matches exactly this key, or nullptr.
template <class Action>
const Action* firstMatch(std::span<const KeyRow<Action>> table, std::string_view key) {
    for (const KeyRow<Action>& row : table)
        if (matches(row, key)) return &row.action;
    return nullptr;
}

// The action for the key: the first row that matches `prepare(key)`, else
// the first that matches `prepare` of the Alt key it stands for as xterm's
// Meta; nullptr when neither. `prepare` is what the screen does to a key
// before its tests (upper-casing, say).
template <class Action, class Prepare>
const Action* dispatch(std::span<const KeyRow<Action>> table, std::string_view key, Prepare prepare) {
    if (const Action* action = firstMatch(table, prepare(Text(key)))) return action;
    const Text alt = keys::metaAltKey(key);
    return alt.empty() ? nullptr : firstMatch(table, prepare(alt));
}
template <class Action>
const Action* dispatch(std::span<const KeyRow<Action>> table, std::string_view key) {
    return dispatch(table, key, [](Text k) { return k; });
}
template <class Action, std::size_t N>
const Action* dispatch(const KeyRow<Action> (&table)[N], std::string_view key) {
    return dispatch(std::span<const KeyRow<Action>>(table), key);
}
template <class Action, std::size_t N, class Prepare>
const Action* dispatch(const KeyRow<Action> (&table)[N], std::string_view key, Prepare prepare) {
    return dispatch(std::span<const KeyRow<Action>>(table), key, prepare);
}

// A place the mouse can press, and the key a press there stands for.
struct ClickRow {
    keys::MouseButton button;
    int row;  // 0: anywhere on the screen
    int firstColumn, lastColumn;
    KeyMatch match;  // Scan or Char
    int code;

    Text key() const { return match == KeyMatch::Scan ? keys::extended(code) : Text(1, static_cast<char>(code)); }
};

// A left click on row `row`, columns `first`..`last`, is the extended key or the character.
constexpr ClickRow clickScan(int row, int first, int last, int scanCode) {
    return {keys::MouseButton::Left, row, first, last, KeyMatch::Scan, scanCode};
}
constexpr ClickRow clickChar(int row, int first, int last, char c) {
    return {keys::MouseButton::Left, row, first, last, KeyMatch::Char, static_cast<unsigned char>(c)};
}
// A left click on any cell the rows before do not take.
constexpr ClickRow clickAnywhereChar(char c) { return clickChar(0, 1, 255, c); }
// A turn of the wheel, wherever the pointer is.
constexpr ClickRow wheelScan(keys::MouseButton turn, int scanCode) {
    return {turn, 0, 1, 255, KeyMatch::Scan, scanCode};
}
constexpr ClickRow wheelChar(keys::MouseButton turn, char c) {
    return {turn, 0, 1, 255, KeyMatch::Char, static_cast<unsigned char>(c)};
}

// The key that the mouse event `key` stands for by the first row that takes
// it; the empty text (no key) for a mouse event no row takes; any other key
// as it is.
inline Text clickedKey(std::span<const ClickRow> clicks, std::string_view key) {
    const std::optional<keys::MouseEvent> event = keys::mouseEvent(key);
    if (!event) return keys::isMouse(key) ? Text() : Text(key);
    for (const ClickRow& c : clicks) {
        if (c.button != event->button) continue;
        if (c.row != 0 && c.row != event->row) continue;
        if (event->column < c.firstColumn || event->column > c.lastColumn) continue;
        return c.key();
    }
    return Text();
}
template <std::size_t N>
Text clickedKey(const ClickRow (&clicks)[N], std::string_view key) {
    return clickedKey(std::span<const ClickRow>(clicks), key);
}

}  // namespace ohm
