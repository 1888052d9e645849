#pragma once
// Every screen's keys as one ordered table: a row matches an extended key by
// its scan code, a character exactly, or a letter in either case, and names
// the action to take. The first row that matches wins, so a table lists its
// keys in the order the screen tests them.
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/key_names.h"
#include "platform/text.h"

namespace ohm {

// A letter of the ASCII range in upper case; every other byte (code page 437
// letters among them) as it is.
constexpr char upperCased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline Text upperCased(std::string_view text) {
    Text upper(text);
    for (char& c : upper) c = upperCased(c);
    return upper;
}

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

// The action of the first row that matches the key, or nullptr.
template <class Action>
const Action* dispatch(std::span<const KeyRow<Action>> table, std::string_view key) {
    for (const KeyRow<Action>& row : table)
        if (matches(row, key)) return &row.action;
    return nullptr;
}
template <class Action, std::size_t N>
const Action* dispatch(const KeyRow<Action> (&table)[N], std::string_view key) {
    return dispatch(std::span<const KeyRow<Action>>(table), key);
}

}  // namespace ohm
