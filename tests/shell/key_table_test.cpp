#include "shell/key_table.h"

#include <gtest/gtest.h>

#include "platform/text.h"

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

// A character that xterm's Meta sends for an Alt key (tmux inside xterm sends
// Alt-D as "ä") is that Alt key to a table without a row for the character
// itself; a row for the character takes it first.
TEST(KeyTable, MetaCharactersAreTheirAltKeysWhereNoRowTakesThem) {
    const KeyRow<int> screen[] = {
        onScan(keys::scan::alt('D'), 1),
        onScan(keys::scan::alt('C'), 2),
        onScan(keys::scan::F(1), 3),           // Alt-1's alternative
        onScan(keys::scan::shiftF(4), 4),      // Alt-I's
        onChar(cp437("ö")[0], 5),              // a character the screen reads itself
        onScan(keys::scan::altF(1), 6),        // Alt-V's: never reached by "ö"
        onLetter('A', 7),
    };
    struct Case {
        const char* name;
        Text key;
        int action;  // 0: none
    } cases[] = {
        {"a umlaut is Alt-D", cp437("ä"), 1},
        {"A umlaut too", cp437("Ä"), 1},
        {"a tilde, which code page 437 lacks, is Alt-C", keys::untypable(U'\u00E3'), 2},
        {"plus-minus is Alt-1, which is F1", cp437("±"), 3},
        {"e acute is Alt-I, which is Shift-F4", cp437("é"), 4},
        {"o umlaut has a row of its own", cp437("ö"), 5},
        {"a acute is Alt-A, not A", cp437("á"), 0},
        {"sharp s stands for no Alt key", cp437("ß"), 0},
        {"u umlaut neither (U+00FC)", cp437("ü"), 0},
        {"a character no code page has", keys::UNTYPABLE, 0},
        {"the Alt key itself", keys::alt('D'), 1},
    };
    for (const Case& c : cases) {
        const int* action = dispatch(screen, c.key);
        EXPECT_EQ(action ? *action : 0, c.action) << c.name;
    }
}

// A screen that changes every key before its tests (upper-casing it, scan
// code included) changes the Alt key the same way: Alt-V is Alt-F1, whose
// scan code 104 upper-cased is 72, Up.
TEST(KeyTable, TheScreensChangeOfAKeyAppliesToTheAltKeyToo) {
    const KeyRow<int> screen[] = {onScan(keys::scan::UP, 1), onChar(cp437("Ö")[0], 2)};
    const auto upper = [](const Text& key) { return upperCased(key); };
    EXPECT_EQ(*dispatch(screen, cp437("ö"), upper), 1);
    EXPECT_EQ(*dispatch(screen, keys::altF(1), upper), 1);
    EXPECT_EQ(*dispatch(screen, cp437("Ö"), upper), 2);
    EXPECT_EQ(dispatch(screen, cp437("ö")), nullptr);
}

// A mouse event is the key of the first click row that takes it (its button,
// its row or anywhere, its columns); one that no row takes is no key at all;
// every other key goes on as it is.
TEST(ClickTable, AMouseEventIsTheKeyOfTheFirstRowThatTakesIt) {
    using keys::MouseButton;
    const ClickRow clicks[] = {
        clickScan(5, 2, 20, keys::scan::F(1)),
        clickChar(5, 25, 30, 'S'),
        clickChar(5, 30, 34, 'P'),  // column 30 is taken by the row above
        wheelScan(MouseButton::WheelUp, keys::scan::UP),
        clickAnywhereChar('\x1b'),
    };
    struct Case {
        const char* name;
        Text key, expected;
    } cases[] = {
        {"first cell of a label", keys::click(5, 2), keys::F(1)},
        {"last cell of a label", keys::click(5, 20), keys::F(1)},
        {"a character label", keys::click(5, 27), "S"},
        {"a cell two rows claim goes to the first", keys::click(5, 30), "S"},
        {"the next label", keys::click(5, 31), "P"},
        {"beyond the labels: anywhere", keys::click(5, 40), keys::ESC},
        {"another row: anywhere", keys::click(6, 2), keys::ESC},
        {"the wheel up", keys::wheelUp(12, 40), keys::UP},
        {"the wheel down, which no row names", keys::wheelDown(12, 40), ""},
        {"the right button, which no row names", keys::mouse(MouseButton::Right, 5, 2), ""},
        {"a key", keys::F(2), keys::F(2)},
        {"a character", "s", "s"},
        {"no key", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(clickedKey(clicks, c.key), c.expected) << c.name;
    const ClickRow noAnywhere[] = {clickChar(1, 1, 1, 'x')};
    EXPECT_EQ(clickedKey(noAnywhere, keys::click(2, 1)), "") << "a click no row takes";
}

}  // namespace
}  // namespace ohm
