// The number base converter: the digit work by tables of cases; every base in,
// the three others out, bad digits, the field widths, values outside 32 bits,
// and the return to the menu without a key, through the harness.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/fault.h"
#include "tools/base_digits.h"
#include "tools/panel.h"
#include "tools/tools.h"

namespace ohm::test {
namespace {

// The parentheses pick the count-and-character constructor; braces would select the
// initializer-list one. A negative n would wrap to a huge size in the cast, so callers pass zero
// or more.
std::string ones(int n) { return std::string(static_cast<std::size_t>(n), '1'); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

// Checks binaryDigits and binaryValue as inverses of each other over the signed 32-bit range, both
// ends included. A pattern has 32 places whatever the number: 2026 needs 11 digits, so 21 zeros
// lead it.
TEST(BaseDigits, BinaryDigitsShowTheThirtyTwoBitPattern) {
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int, and the minus sign applies only after the literal is read.
    const std::pair<std::int32_t, std::string> table[] = {
        {0, zeros(32)},
        {10, zeros(28) + "1010"},
        {2026, zeros(21) + "11111101010"},
        {2147483647, "0" + ones(31)},
        {-1, ones(32)},
        {-2, ones(31) + "0"},
        {-2147483647 - 1, "1" + zeros(31)},
    };
    for (const auto& [number, digits] : table) {
        EXPECT_EQ(binaryDigits(number), digits) << number;
        EXPECT_EQ(binaryValue(digits), number) << "read back";
    }
}

TEST(BaseDigits, ABinaryTextIsReadAsAThirtyTwoBitPattern) {
    // Characters are weighed by place, so 1012 reads as 1010, which is 10, and x1y0 as 0100, which
    // is 4. Length alone is no overflow: a leading 0 or 2 in front of 32 ones adds nothing, and
    // the result is still -1.
    const std::pair<std::string, std::int32_t> table[] = {
        {"", 0},
        {"1012", 10},         // any other character counts as 0
        {"x1y0", 4},
        {ones(31), 2147483647},
        {ones(32), -1},
        {"1" + zeros(31), -2147483647 - 1},
        {"0" + ones(32), -1},  // zeros beyond 32 places hold no value
        {"000" + ones(32), -1},
        {"2" + ones(32), -1},
    };
    for (const auto& [binary, value] : table) EXPECT_EQ(binaryValue(binary), value) << binary;
    // These have a 1 in place 33 or higher. The first is 2 to the power 32, whose low 32 bits are
    // all zero, so a reader that just dropped the high bits would return 0 instead of raising the
    // fault.
    for (const std::string& binary : {"1" + zeros(32), "1" + ones(32), "1" + zeros(40)}) {
        try {
            binaryValue(binary);
            // Reached when no fault was raised; without it a call that returned a value would pass
            // unnoticed. It does not end the test, so the remaining texts are still tried.
            ADD_FAILURE() << binary << " has no 32-bit value";
        } catch (const Fault& f) {
            EXPECT_EQ(f.number, ERR_OVERFLOW) << binary;
        }
    }
}

// An octal digit gives a group of three bits and a hex digit a group of four. A character that is
// no digit of the base adds no bits at all and is counted in refused, unlike in binaryValue, where
// it keeps its place as a 0.
TEST(BaseDigits, OctalAndHexDigitsBecomeTheirGroups) {
    struct Case {
        bool hex;
        std::string typed, binary;
        int refused;
    };
    // Eleven octal digits make 33 characters, one more than a 32-bit pattern: 37777777777 gives
    // 011 and thirty ones. In the last row the literal is split so that the 2 is not read as part
    // of the octal escape, and the length 3 keeps the text from ending at its NUL.
    const Case table[] = {
        {false, "19", "001", 1},
        {false, "8a9", "", 3},
        {false, "7777777777", ones(30), 0},
        {false, "37777777777", "0" + ones(32), 0},
        {false, "20000000000", "010" + zeros(30), 0},
        {true, "ff", ones(8), 0},
        {true, "1g2", "00010010", 1},
        {true, "FFFFFFFF", ones(32), 0},
        {true, "7eA", "011111101010", 0},
        {true, std::string("1\0" "2", 3), "00010010", 1},
    };
    for (const Case& c : table) {
        const BinaryGroups groups = c.hex ? hexGroups(c.typed) : octalGroups(c.typed);
        EXPECT_EQ(groups.binary, c.binary) << c.typed;
        EXPECT_EQ(groups.refused, c.refused) << c.typed;
    }
}

struct Conversion {
    const char* choice;
    std::string typed;  // keys typed into the field, Enter follows unless it ends with Esc
    std::string prompt;
    std::string line3, line4, line5;
    int inputErrors;  // beeps and "Input error." on panel line 10
};

TEST(BaseConverter, ConvertsEachBaseIntoTheOtherThree) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. In 4k7 the letter is both
    // point and multiplier, so it is 4700, hex 125C. The blanks after "Decimal :" belong to the
    // expectation: from binary and octal a positive number has one and a negative none, from hex
    // two and one. Odd characters count as input errors in octal and hex but not in binary.
    const Conversion table[] = {
        {"d", "10", "Decimal Number : 10", "Binary : " + zeros(28) + "1010", "Octal  : 12", "Hex    : A", 0},
        {"D", "2147483647", "Decimal Number : 2147483647", "Binary : 0" + ones(31), "Octal  : 17777777777",
         "Hex    : 7FFFFFFF", 0},
        // A negative number shows its two's complement in all three bases.
        {"d", "-1", "Decimal Number : -1", "Binary : " + ones(32), "Octal  : 37777777777", "Hex    : FFFFFFFF", 0},
        {"d", "-2147483648", "Decimal Number : -2147483648", "Binary : 1" + zeros(31), "Octal  : 20000000000",
         "Hex    : 80000000", 0},
        {"d", "-10", "Decimal Number : -10", "Binary : " + ones(28) + "0110", "Octal  : 37777777766",
         "Hex    : FFFFFFF6", 0},
        {"d", "2.5", "Decimal Number : 2.5", "Binary : " + zeros(30) + "10", "Octal  : 2", "Hex    : 2", 0},
        {"d", "3.5", "Decimal Number : 3.5", "Binary : " + zeros(29) + "100", "Octal  : 4", "Hex    : 4", 0},
        {"d", "&HFF", "Decimal Number : &HFF", "Binary : " + zeros(24) + ones(8), "Octal  : 377", "Hex    : FF", 0},
        {"d", "4k7", "Decimal Number : 4k7", "Binary : " + zeros(19) + "1001001011100", "Octal  : 11134",
         "Hex    : 125C", 0},
        {"d", "1M", "Decimal Number : 1M", "Binary : " + zeros(12) + "11110100001001000000", "Octal  : 3641100",
         "Hex    : F4240", 0},
        {"b", "1012", "Binary Number : 1012", "Octal   : 12", "Decimal : 10", "Hex     : A", 0},
        {"B", ones(30), "Binary Number : " + ones(30), "Octal   : 7777777777", "Decimal : 1073741823",
         "Hex     : 3FFFFFFF", 0},
        {"B", ones(32), "Binary Number : " + ones(32), "Octal   : 37777777777", "Decimal :-1", "Hex     : FFFFFFFF",
         0},
        {"b", "1" + zeros(31), "Binary Number : 1" + zeros(31), "Octal   : 20000000000", "Decimal :-2147483648",
         "Hex     : 80000000", 0},
        {"b", "x1y0", "Binary Number : x1y0", "Octal   : 4", "Decimal : 4", "Hex     : 4", 0},
        {"o", "19", "Octal Number : 19", "Binary  : 001", "Decimal : 1", "Hex     : 1", 1},
        {"O", "7777777777", "Octal Number : 7777777777", "Binary  : " + ones(30), "Decimal : 1073741823",
         "Hex     : 3FFFFFFF", 0},
        {"O", "37777777777", "Octal Number : 37777777777", "Binary  : 0" + ones(32), "Decimal :-1",
         "Hex     : FFFFFFFF", 0},
        {"o", "8a9", "Octal Number : 8a9", "Binary  :", "Decimal : 0", "Hex     : 0", 3},
        {"h", "ff", "Hex Number : ff", "Binary  : 11111111", "Octal   : 377", "Decimal :  255", 0},
        {"H", "FFFFFFF", "Hex Number : FFFFFFF", "Binary  : " + ones(28), "Octal   : 1777777777",
         "Decimal :  268435455", 0},
        {"H", "ffffffff", "Hex Number : ffffffff", "Binary  : " + ones(32), "Octal   : 37777777777",
         "Decimal : -1", 0},
        {"h", "7FFFFFFF", "Hex Number : 7FFFFFFF", "Binary  : 0111" + ones(28), "Octal   : 17777777777",
         "Decimal :  2147483647", 0},
        {"h", "1g2", "Hex Number : 1g2", "Binary  : 00010010", "Octal   : 22", "Decimal :  18", 1},
        // Esc in the field is no cancel: the empty text converts as 0.
        {"d", "\x1b", "Decimal Number :", "Binary : " + zeros(32), "Octal  : 0", "Hex    : 0", 0},
        {"b", "\x1b", "Binary Number :", "Octal   : 0", "Decimal : 0", "Hex     : 0", 0},
        {"o", "5\x1b", "Octal Number : 5", "Binary  :", "Decimal : 0", "Hex     : 0", 0},
        {"h", "\x1b", "Hex Number :", "Binary  :", "Octal   : 0", "Decimal :  0", 0},
    };
    for (const Conversion& c : table) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.typed);
        Harness h;
        // The choice goes in as one key, while the typed text is split into a key for each
        // character.
        h.press(c.choice).type(c.typed);
        // Esc ends the field by itself, so no Enter follows it. Calling back() needs a text that
        // is not empty, which is why the rows for an empty field hold the Esc itself.
        if (c.typed.back() != '\x1b') h.press(keys::ENTER);
        // The script stops at the key that ends the field. If the converter asked for one more,
        // the run would end for want of keys and the result would be false.
        const bool returnedByItself = h.run([](App& app) { convertBases(app); });
        EXPECT_TRUE(returnedByItself) << "no key is waited for after the results";
        // What the field echoed (an Esc shows as its own character) is not the point here.
        EXPECT_EQ(panelLine(h, 1).substr(0, c.prompt.size()), c.prompt);
        EXPECT_EQ(panelLine(h, 2), "");
        EXPECT_EQ(panelLine(h, 3), c.line3) << h.dump();
        EXPECT_EQ(panelLine(h, 4), c.line4);
        EXPECT_EQ(panelLine(h, 5), c.line5);
        // The message shows once however many digits were refused, while the beeps count them: 8a9
        // beeps three times.
        EXPECT_EQ(panelLine(h, 10), c.inputErrors > 0 ? "Input error." : "");
        EXPECT_EQ(h.sound.beeps(), c.inputErrors);
        EXPECT_EQ(h.row(25), "") << "no error message";
    }
}

// Anything but the four letters ends the converter without a conversion. F4 stands for the
// two-character keys: it arrives as NUL and scan code 62.
TEST(BaseConverter, OtherKeysLeaveTheQuestionAndReturn) {
    for (const Text& key : {Text("x"), Text("\r"), keys::ESC, keys::F(4)}) {
        Harness h;
        h.press(key);
        EXPECT_TRUE(h.run([](App& app) {
            // Text is planted on the panel and in the menu column before the call, so that the
            // blanks checked afterwards prove a clearing and not just a screen that was empty from
            // the start.
            showOutputLine(app, "left by an earlier tool", 6, 0);
            writeAt(app, 7, 2, "menu text");
            convertBases(app);
        }));
        EXPECT_EQ(panelLine(h, 1), "(B)inary (O)ctal (D)ecimal or (H)ex ?");
        EXPECT_EQ(panelLine(h, 6), "") << "the panel was cleared first";
        EXPECT_EQ(h.text(7, 2, 21), std::string(20, ' ')) << "the menu column is cleared";
    }
}

TEST(BaseConverter, ADecimalThatIsNoNumberIsAskedAgain) {
    for (const std::string bad : {"4,7", "12abc", "0x1F"}) {
        SCOPED_TRACE(bad);
        Harness h;
        // The check runs when the program asks for the key after Enter, that is, with the field
        // open again. The cursor block directly after the prompt shows that the rejected text is
        // gone, and the single tone that it was rejected once.
        h.press("d").type(bad).press(keys::ENTER).then([&] {
            EXPECT_EQ(panelLine(h, 1), "Decimal Number : █");
            EXPECT_EQ(h.sound.tones(), 1);
            EXPECT_EQ(panelLine(h, 3), "") << "no result lines yet";
        });
        // The script goes on after the check, and nothing runs until h.run below. The second entry
        // must convert as if the first had not been made: 31 is hex 1F.
        h.type("31").press(keys::ENTER);
        EXPECT_TRUE(h.run([](App& app) { convertBases(app); }));
        EXPECT_EQ(panelLine(h, 1), "Decimal Number : 31");
        EXPECT_EQ(panelLine(h, 5), "Hex    : 1F");
    }
}

TEST(BaseConverter, AValueOutsideThirtyTwoBitsIsAnOverflowWithNoResultLines) {
    // The first two values lie one step outside the signed range at either end, and 1E400 is too
    // large even for a double. Octal 40000000000 is 4 times 8 to the power 10, or 2 to the power
    // 32, the first value that needs a 33rd bit.
    const std::pair<const char*, std::string> table[] = {
        {"d", "2147483648"}, {"d", "-2147483649"}, {"d", "-2.2E9"}, {"d", "1E400"},
        // Eleven octal digits hold 33 bits; above 37777777777 the top one is set.
        {"o", "40000000000"}, {"O", "77777777777"},
    };
    for (const auto& [choice, typed] : table) {
        SCOPED_TRACE(typed);
        Harness h;
        h.press(choice).type(typed).press(keys::ENTER);
        h.then([&] { EXPECT_ROW(h, 25, "ERROR # - Overflow.  Press any key..."); });
        // This key answers the error message. That no key is left afterwards shows it was taken
        // there, and row 25 must then show the text that stood in it before the error.
        h.press("k");
        EXPECT_TRUE(h.run([](App& app) {
            showMessage(app, "the menu's hint");
            convertBases(app);
        }));
        EXPECT_EQ(h.keyboard.keysLeft(), 0u);
        EXPECT_ROW(h, 25, "the menu's hint");
        EXPECT_EQ(panelLine(h, 1), (choice[0] == 'd' ? "Decimal Number : " : "Octal Number : ") + typed);
        // The overflow has to be found before any result is written, or a partly filled panel
        // would stay behind.
        for (int line = 2; line <= 9; ++line) EXPECT_EQ(panelLine(h, line), "") << "panel line " << line;
    }
}

TEST(BaseConverter, EachFieldHoldsTheWholeRangeOfItsBase) {
    // One character more than the field holds gives the full field's tone,
    // and the field keeps what it has; the widest still fits its panel line.
    struct Field {
        const char* choice;
        std::string prompt, full;
        std::string line3;
    };
    // The full texts are the longest that each base needs: 11 characters for decimal with its
    // sign, 32 for binary, 11 for octal and 8 for hex. The octal row also gives the widest result,
    // 33 binary digits after the label.
    const Field table[] = {
        {"d", "Decimal Number : ", "-2147483648", "Binary : 1" + zeros(31)},
        {"b", "Binary Number : ", ones(32), "Octal   : 37777777777"},
        {"o", "Octal Number : ", "37777777777", "Binary  : 0" + ones(32)},
        {"h", "Hex Number : ", "FFFFFFFF", "Binary  : " + ones(32)},
    };
    for (const Field& f : table) {
        SCOPED_TRACE(f.prompt);
        Harness h;
        h.press(f.choice).type(f.full);
        // The field is full here but not overfilled, so there must be no tone yet; the next check,
        // after one more character, expects exactly one and an unchanged field.
        h.then([&] {
            EXPECT_EQ(panelLine(h, 1), f.prompt + f.full + "█");
            EXPECT_EQ(h.sound.tones(), 0);
        });
        h.type("1");
        h.then([&] {
            EXPECT_EQ(h.sound.tones(), 1);
            EXPECT_EQ(panelLine(h, 1), f.prompt + f.full + "█");
        });
        h.press(keys::ENTER);
        EXPECT_TRUE(h.run([](App& app) { convertBases(app); }));
        EXPECT_EQ(panelLine(h, 3), f.line3);
        EXPECT_EQ(h.row(25), "");
        EXPECT_EQ(h.text(5, 80, 80), " ") << "nothing written past the panel";
    }
}

TEST(BaseConverter, ResultsStayOnThePanelWhenTheMenuComesBack) {
    Harness h;
    h.press(keys::F(4), "h").type("1A").press(keys::ENTER);
    h.runProgram();
    EXPECT_ROW(h, 5, "║F1- Scientific Calc ║║Hex Number : 1A                                         ║");
    EXPECT_ROW(h, 7, "║F3- Complex Numbers ║║Binary  : 00011010                                      ║");
    EXPECT_ROW(h, 8, "║F4- Binary/Octal/hex║║Octal   : 32                                            ║");
    EXPECT_ROW(h, 9, "║F5- E12 Calculator  ║║Decimal :  26                                           ║");
}

TEST(BaseConverter, KeysTypedAheadDoNotReachTheMenu) {
    // F1 and F2 typed before the results showed would open a tool from the
    // main menu; a key pressed once the menu is back works as usual.
    Harness h;
    // F1 and F2 are queued right behind the Enter that starts the conversion, so they are waiting
    // before the results are on the screen.
    h.press(keys::F(4), "d").type("12").press(keys::ENTER, keys::F(1), keys::F(2));
    // The second on the fake clock separates the stray keys from the F4 below, which thereby
    // counts as pressed after the menu came back.
    h.wait(1).then([&] {
        EXPECT_EQ(h.text(5, 2, 21), "F1- Scientific Calc ") << "the main menu, not the calculator\n" << h.dump();
        EXPECT_EQ(panelLine(h, 3), "Binary : " + zeros(28) + "1100");
    });
    // The converter's question after this F4 shows that the menu drops the early keys without
    // going deaf to later ones.
    h.press(keys::F(4));
    h.then([&] { EXPECT_EQ(panelLine(h, 1), "(B)inary (O)ctal (D)ecimal or (H)ex ?"); });
    h.runProgram();
    EXPECT_EQ(h.keyboard.keysLeft(), 0u);
}

}  // namespace
}  // namespace ohm::test
