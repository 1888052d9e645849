#include "shell/key_table.h"

#include <gtest/gtest.h>

namespace ohm {
namespace {

const KeyRow<int> TABLE[] = {
    onScan(keys::scan::F(1), 1),
    onChar('x', 2),       // exactly this character
    onLetter('q', 3),     // Q or q
    onChar('\x1b', 4),
    onLetter('Q', 5),     // never reached: the row above takes both cases
    onChar('\x82', 6),    // a code page 437 letter, matched as its byte
};

TEST(KeyTable, FirstMatchingRowInTableOrder) {
    struct Case {
        Text key;
        int action;  // 0: no row matches
    } cases[] = {
        {keys::F(1), 1}, {keys::F(2), 0}, {"x", 2},  {"X", 0},       {"q", 3}, {"Q", 3},
        {keys::ESC, 4},  {"\x82", 6},     {"", 0},   {"\x1bx", 0},
        // An extended key whose scan code equals a character's code is not that character.
        {keys::extended('x'), 0},
    };
    for (const Case& c : cases) {
        const int* action = dispatch(TABLE, c.key);
        EXPECT_EQ(action ? *action : 0, c.action) << "key of " << c.key.size() << " bytes, first " << int(c.key[0]);
    }
}

TEST(KeyTable, UpperCasingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(upperCased(std::string_view("abz09[\x82\xE3 ")), "ABZ09[\x82\xE3 ");
    EXPECT_EQ(upperCased('m'), 'M');
    EXPECT_EQ(upperCased('\x81'), '\x81');
}

}  // namespace
}  // namespace ohm
