// Alt-W: the value in view goes to the clipboard, and the message line says
// what was copied until the next key.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace ohm::test {
namespace {

using namespace keys;

const char* const MENU_HINT = "ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell";

TEST(CopyToClipboard, TheCalculatorCopiesXsWholeValueNotTheEngineeringMantissa) {
    struct Case {
        const char* typed;
        const char* copied;
    };
    // Engineering notation is on from start-up: 2000 shows as 2 Kilo.
    for (const Case& c : {Case{"2000=", "2000"}, Case{".5=", "0.5"}, Case{"1.5D7", "15000000"}, Case{"1D30", "1E+30"},
                          Case{"2 ", "-2"}, Case{"", "0"}}) {
        Harness h;
        h.press(F(1)).type(c.typed).press(alt('W')).then([&] {
            EXPECT_EQ(h.text(25, 18, 80).substr(0, 8 + std::string(c.copied).size()), "Copied: " + std::string(c.copied))
                << c.typed << "\n" << h.dump();
        });
        h.type("1").then([&] { EXPECT_EQ(h.text(25, 18, 30), "Alt-C RPN/Alg") << c.typed; });
        h.runProgram();
        ASSERT_EQ(h.clipboard.copies.size(), 1u) << c.typed;
        EXPECT_EQ(h.clipboard.copies[0], c.copied) << c.typed;
    }
}

TEST(CopyToClipboard, TheComplexCalculatorCopiesItsFirstLocationAsAPlusJB) {
    struct Case {
        const char* keys;
        const char* copied;
    };
    for (const Case& c : {Case{"r1" "3\r4\r", "3 + j4"}, Case{"r1" "-.5\r-2\r", "-0.5 - j2"}, Case{"", "0 + j0"}}) {
        Harness h;
        h.press(F(3)).type(c.keys).press(alt('W')).then([&] {
            EXPECT_ROW(h, 25, "Copied: " + std::string(c.copied));
        });
        h.type("z").then([&] { EXPECT_ROW(h, 25, "ESC - Exit"); });
        h.runProgram();
        EXPECT_EQ(h.clipboard.copies, std::vector<Text>{c.copied});
    }
}

TEST(CopyToClipboard, TheSolverCopiesTheLastResultOfF1AndNothingBeforeOne) {
    Harness h;
    h.press(F(2), alt('W')).then([&] {
        EXPECT_ROW(h, 25, "Nothing to copy.");
        EXPECT_EQ(h.sound.beeps(), 1);
    });
    h.press("z").then([&] { EXPECT_ROW(h, 25, ""); });
    // P writes π; F1 solves, and a key takes its result off the message line.
    h.press("p", F(1), "k", alt('W')).then([&] { EXPECT_ROW(h, 25, "Copied: 3.141592653589793"); });
    h.runProgram();
    EXPECT_EQ(h.clipboard.copies, std::vector<Text>{"3.141592653589793"});
}

TEST(CopyToClipboard, TheMainMenuCopiesTheBaseConvertersFormsWhileTheyAreInView) {
    Harness h;
    // The converter drops keys typed ahead as it returns: each Alt-W waits for the menu.
    const auto atTheMenu = [] {};
    h.press(F(4)).type("hff\r").whenWaiting(atTheMenu).press(alt('W')).then([&] {
        EXPECT_ROW(h, 25, "Copied: 255  11111111  377  FF");
    });
    h.press(DOWN).then([&] { EXPECT_ROW(h, 25, MENU_HINT); });
    h.press(F(4)).type("d-1\r").whenWaiting(atTheMenu).press(alt('W'));
    h.press(F(4)).type("b1012\r").whenWaiting(atTheMenu).press(alt('W'));
    // Another tool clears the panel: nothing is in view to copy.
    h.press(F(5), ESC, alt('W')).then([&] { EXPECT_ROW(h, 25, "Nothing to copy."); });
    h.runProgram();
    EXPECT_EQ(h.clipboard.copies, (std::vector<Text>{"255\n11111111\n377\nFF",
                                                     "-1\n" + std::string(32, '1') + "\n37777777777\nFFFFFFFF",
                                                     "10\n1010\n12\nA"}));
}

}  // namespace
}  // namespace ohm::test
