// The number base converter: every base in, the three others out, bad digits,
// an overflowing decimal, and the return to the menu without a key.
#include <gtest/gtest.h>

#include <string>

#include "tools/panel.h"
#include "tools/tools.h"

namespace ohm::test {
namespace {

std::string ones(int n) { return std::string(static_cast<std::size_t>(n), '1'); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

struct Conversion {
    const char* choice;
    std::string typed;  // keys typed into the field, Enter follows unless it ends with Esc
    std::string prompt;
    std::string line3, line4, line5;
    int inputErrors;  // beeps and "Input error." on panel line 10
};

TEST(BaseConverter, ConvertsEachBaseIntoTheOtherThree) {
    const Conversion table[] = {
        {"d", "10", "Decimal Number : 10", "Binary : " + zeros(27) + "1010", "Octal  : 12", "Hex    : A", 0},
        {"D", "2147483647", "Decimal Number : 2147483647", "Binary : " + ones(31), "Octal  : 17777777777",
         "Hex    : 7FFFFFFF", 0},
        {"d", "-1", "Decimal Number : -1", "Binary : " + zeros(31), "Octal  : 37777777777", "Hex    : FFFFFFFF", 0},
        {"d", "-2147483648", "Decimal Number : -214748364", "Binary : " + zeros(31), "Octal  : 36314631464",
         "Hex    : F3333334", 0},  // the field holds 10 characters: -214748364
        {"d", "2.5", "Decimal Number : 2.5", "Binary : " + zeros(29) + "10", "Octal  : 2", "Hex    : 2", 0},
        {"d", "3.5", "Decimal Number : 3.5", "Binary : " + zeros(28) + "100", "Octal  : 4", "Hex    : 4", 0},
        {"d", "&HFF", "Decimal Number : &HFF", "Binary : " + zeros(23) + ones(8), "Octal  : 377", "Hex    : FF", 0},
        {"b", "1012", "Binary Number : 1012", "Octal   : 12", "Decimal : 10", "Hex     : A", 0},
        {"B", ones(30), "Binary Number : " + ones(30), "Octal   : 7777777777", "Decimal : 1073741823",
         "Hex     : 3FFFFFFF", 0},
        {"b", "x1y0", "Binary Number : x1y0", "Octal   : 4", "Decimal : 4", "Hex     : 4", 0},
        {"o", "19", "Octal Number : 19", "Binary  : 001", "Decimal : 1", "Hex     : 1", 1},
        {"O", "7777777777", "Octal Number : 7777777777", "Binary  : " + ones(30), "Decimal : 1073741823",
         "Hex     : 3FFFFFFF", 0},
        {"o", "8a9", "Octal Number : 8a9", "Binary  :", "Decimal : 0", "Hex     : 0", 3},
        {"h", "ff", "Hex Number : ff", "Binary  : 11111111", "Octal   : 377", "Decimal :  255", 0},
        {"H", "FFFFFFF", "Hex Number : FFFFFFF", "Binary  : " + ones(28), "Octal   : 1777777777",
         "Decimal :  268435455", 0},
        {"h", "1g2", "Hex Number : 1g2", "Binary  : 00010010", "Octal   : 22", "Decimal :  18", 1},
        // Esc in the field is no cancel: the empty text converts as 0.
        {"d", "\x1b", "Decimal Number :", "Binary : " + zeros(31), "Octal  : 0", "Hex    : 0", 0},
        {"b", "\x1b", "Binary Number :", "Octal   : 0", "Decimal : 0", "Hex     : 0", 0},
        {"o", "5\x1b", "Octal Number : 5", "Binary  :", "Decimal : 0", "Hex     : 0", 0},
        {"h", "\x1b", "Hex Number :", "Binary  :", "Octal   : 0", "Decimal :  0", 0},
    };
    for (const Conversion& c : table) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.typed);
        Harness h;
        h.press(c.choice).type(c.typed);
        if (c.typed.back() != '\x1b') h.press(keys::ENTER);
        const bool returnedByItself = h.run([](App& app) { convertBases(app); });
        EXPECT_TRUE(returnedByItself) << "no key is waited for after the results";
        // What the field echoed (an Esc shows as its own character) is not the point here.
        EXPECT_EQ(panelLine(h, 1).substr(0, c.prompt.size()), c.prompt);
        EXPECT_EQ(panelLine(h, 2), "");
        EXPECT_EQ(panelLine(h, 3), c.line3) << h.dump();
        EXPECT_EQ(panelLine(h, 4), c.line4);
        EXPECT_EQ(panelLine(h, 5), c.line5);
        EXPECT_EQ(panelLine(h, 10), c.inputErrors > 0 ? "Input error." : "");
        EXPECT_EQ(h.sound.beeps(), c.inputErrors);
        EXPECT_EQ(h.row(25), "") << "no error message";
    }
}

TEST(BaseConverter, OtherKeysLeaveTheQuestionAndReturn) {
    for (const Text& key : {Text("x"), Text("\r"), keys::ESC, keys::F(4)}) {
        Harness h;
        h.press(key);
        EXPECT_TRUE(h.run([](App& app) {
            showOutputLine(app, "left by an earlier tool", 6, 0);
            writeAt(app, 7, 2, "menu text");
            convertBases(app);
        }));
        EXPECT_EQ(panelLine(h, 1), "(B)inary (O)ctal (D)ecimal or (H)ex ?");
        EXPECT_EQ(panelLine(h, 6), "") << "the panel was cleared first";
        EXPECT_EQ(h.text(7, 2, 21), std::string(20, ' ')) << "the menu column is cleared";
    }
}

TEST(BaseConverter, ADecimalOutsideThirtyTwoBitsIsAnOverflowAndConvertsAsZero) {
    for (const std::string typed : {"2147483648", "-2.2E9", "1E400"}) {
        SCOPED_TRACE(typed);
        Harness h;
        h.press("d").type(typed).press(keys::ENTER);
        h.then([&] { EXPECT_ROW(h, 25, "ERROR # - Overflow.  Press any key..."); });
        h.press("k");
        EXPECT_TRUE(h.run([](App& app) {
            showMessage(app, "the menu's hint");
            convertBases(app);
        }));
        EXPECT_EQ(h.keyboard.keysLeft(), 0u);
        EXPECT_ROW(h, 25, "the menu's hint");
        EXPECT_EQ(panelLine(h, 3), "Binary : " + zeros(31));
        EXPECT_EQ(panelLine(h, 4), "Octal  : 0");
        EXPECT_EQ(panelLine(h, 5), "Hex    : 0");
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

}  // namespace
}  // namespace ohm::test
