// The calculator's screen: the layout on opening, the register row with its
// operator boxes and prefix labels, the memory rows, and texts that would
// not fit their fields.
#include <gtest/gtest.h>

#include "calculator_story.h"

namespace ohm::test {
namespace {

using namespace keys;

// Leaves rpn and radians false, so a story opened with it runs in algebraic logic and degrees.
const Modes ENGINEERING{.engineering = true};

// Starts the whole program and presses F1 instead of calling story, so no Modes are applied and
// the Options box shows the start-up settings: degrees, algebraic logic and engineering notation
// on.
TEST(CalculatorScreen, OpensLaidOutInTheFrame) {
    Harness h;
    h.press(F(1));
    h.runProgram();
    EXPECT_ROW(h, 4, "╔═════╡Functions╞════╗╔════════════════════╡Functions╞═════════════════════════╗");
    EXPECT_ROW(h, 5, "║F1-F4     - X→MEM1-4║║ S- Sin       P- Pi  (3.141)     I- 1/x       Y- xⁿ     ║");
    EXPECT_ROW(h, 6, "║ShftF1-F4 - MEM1-4→X║║ C- Cos       O- 2*Pi (6.28)     L- Log10     E- eⁿ     ║");
    EXPECT_ROW(h, 7, "║CtrlF1-F4 - Y→MEM1-4║║ T- Tan       W- 2*Pi*Xreg       N- ln        B- 2ⁿ     ║");
    EXPECT_ROW(h, 8, "║Alt F1-F4 - MEM1-4→Y║║ A- ArcTan    K- ln2 (.693)      Q- x²        M- 10ⁿ    ║");
    EXPECT_ROW(h, 9, "║     F5 - Mega      ║║              Z- √2 (1.414)      R- √                   ║");
    EXPECT_ROW(h, 10, "║     F6 - Kilo      ║║ > Deg→Rad    V-1/√2 (.707)                             ║");
    EXPECT_ROW(h, 11, "║     F7 - milli     ║║ < Rad→Deg                          Alt-R Recall result#║");
    EXPECT_ROW(h, 12, "║     F8 - micro     ║║                   %- Percentage        D- Exponent     ║");
    EXPECT_ROW(h, 13, "║     F9 - nano      ║║                   !- Factorial         [] Parentheses  ║");
    EXPECT_ROW(h, 14, "║     F10- pico      ║║ X- Xreg←→Yreg      \\ Parallel          SPACE BAR +/-   ║");
    EXPECT_ROW(h, 15, "╚════════════════════╝╚════════════════════════════════════════════════════════╝");
    EXPECT_ROW(h, 16, "╔══════╡Z Register╞════╡OPR╞══════╡Y Register╞═════╡OPR╞═════╡X Register╞══════╗");
    EXPECT_ROW(h, 17, "║                     0│   │                      0│   │                      0║");
    EXPECT_ROW(h, 18, "╚═══════════════╡None ╞╧═══╧════════════════╡None ╞╧═══╧════════════════╡None ╞╝");
    EXPECT_ROW(h, 19, "╔═══════╡Options╞════════╗ ╔═════╡Result Memory╞════╗ ╔═══╡Constant Memory╞════╗");
    EXPECT_ROW(h, 20, "║Angular Mode : Degrees  ║ 1  0                     ║ 1  0                     ║");
    EXPECT_ROW(h, 21, "║Logic Mode : Algebraic  ║ 2  0                     ║ 2  0                     ║");
    EXPECT_ROW(h, 22, "║Engineering Mode : ON   ║ 3  0                     ║ 3  0                     ║");
    EXPECT_ROW(h, 23, "║                        ║ 4  0                     ║ 4  0                     ║");
    EXPECT_ROW(h, 24, "╚════════════════════════╝ ╚═══↑↓ Scroll results════╝ ╚════════════════════════╝");
    EXPECT_ROW(h, 25, "ESC-Exit Calc    Alt-C RPN/Algebraic   Alt-(E)ng.Not   Alt-(S)ound   TAB-Deg/Rad");
}

// The product binds tighter than the sum, so "*" cannot complete 2+3. The 2 and its "+" move to Z,
// the 3 moves to Y with "*" beside it, and X is back at 0 for the next number.
TEST(CalculatorScreen, ADeferredSumShowsInZWithItsOperator) {
    Harness h;
    story(h, {"2+3*"}, ENGINEERING);
    EXPECT_ROW(h, 17, "║                     2│+  │                      3│ * │                      0║");
}

// The calls to press, type and then only queue keys and checks. They run in that order once story
// opens the calculator at the end, so each check sees the screen as the keys queued before it left
// it.
TEST(CalculatorScreen, PrefixLabelsFollowEngineeringMode) {
    Harness h;
    h.type("4.7").press(F(8)).then([&] {
        // The field spans columns 57 to 79, 23 characters, so 20 blanks and "4.7" show that the
        // text is set to the right.
        EXPECT_EQ(xField(h), std::string(20, ' ') + "4.7");
        EXPECT_EQ(h.text(18, 73, 79), "╡micro╞");
        EXPECT_EQ(h.text(18, 45, 51), "╡None ╞");
    });
    // With engineering notation off, X spells out 4.7D-6 as .0000047 and the labels leave the
    // frame's lower edge.
    h.press(alt('E')).then([&] {
        EXPECT_EQ(shown(xField(h)), ".0000047");
        // The line character takes several bytes in UTF-8, so it is repeated as a string; the
        // std::string fill constructor takes a single char. The edges of 22, 23 and 23 with two
        // five-column joints and two corners make up the 80 columns.
        auto edge = [](int n) {
            std::string e;
            for (int i = 0; i < n; ++i) e += "═";
            return e;
        };
        EXPECT_ROW(h, 18, "╚" + edge(22) + "╧═══╧" + edge(23) + "╧═══╧" + edge(23) + "╝");
    });
    h.press(alt('E')).then([&] {
        EXPECT_EQ(shown(xField(h)), "4.7");
        EXPECT_EQ(h.text(18, 73, 79), "╡micro╞");
    });
    h.type("+[").then([&] {
        // Y went into Z at level 1: the label follows the text to Z.
        EXPECT_EQ(shown(zField(h)), "4.7");
        EXPECT_EQ(h.text(18, 17, 23), "╡micro╞");
        EXPECT_EQ(h.text(17, 25, 27), "+(1");
    });
    // No further keys are needed: this call opens the calculator with engineering notation on and
    // works through the queue built above.
    story(h, {}, ENGINEERING);
}

// The mark is the operator, a parenthesis and the level's number. It goes when the Z text is
// exactly "0", both from the screen and from the state. After "2*[[" the shown level is 2, whose Z
// took the fresh "0" from Y, so that mark goes as well.
TEST(CalculatorScreen, AZeroZLosesItsOpeningMarkUnlessAPowerWaits) {
    struct Case {
        std::vector<std::string> keys;
        const char* mark;  // columns 25-27
        const char* kept;  // the level's operator afterwards
    };
    const Case cases[] = {
        {{"2*["}, "*(1", "*(1"},
        {{"["}, "   ", ""},        // Z "0": nothing for the mark to work on
        {{"0*["}, "*(1", "*(1"},   // Z " 0", a number text of zero, keeps it
        {{"2Y["}, "y(1", "y(1"},   // the power's base is not in Z
        {{"2*[["}, "   ", ""},
    };
    for (const Case& c : cases) {
        Harness h;
        story(h, c.keys, ENGINEERING);
        EXPECT_EQ(h.text(17, 25, 27), c.mark) << c.keys[0];
        // The level differs between cases, 2 after "2*[[" and 1 after the others, so the operator
        // is looked up at the level the keys ended on.
        EXPECT_EQ(state(h).zOperators[static_cast<std::size_t>(state(h).level)], c.kept) << c.keys[0];
    }
}

TEST(CalculatorScreen, LongTextsStayInsideTheirFieldsAndBoxes) {
    // The 23 characters fill the Y field of columns 29 to 51 exactly and are one too many for Z,
    // which has columns 2 to 23.
    const double longValue = -1.234567890123456e-300;  // "-1.234567890123456D-300", 23 characters
    Harness h;
    auto& records = h.program.calculator;
    // Index 0 is result 1 and index 9 is result 10. The same long value stands in both to show it
    // behind a one-digit and a two-digit result number.
    records.resultMemory[0] = longValue;
    records.resultMemory[1] = 5;
    records.resultMemory[9] = longValue;
    records.constantMemory[0] = longValue;
    h.press(alt('R')).type("1\rY").then([&] {
        EXPECT_EQ(yField(h), "-1.234567890123456D-300");
        EXPECT_EQ(h.text(20, 27, 54), " 1 -1.234567890123456D-300║ ");
        EXPECT_EQ(h.text(20, 55, 80), "1 -1.234567890123456D-300║");
    });
    // The shorter text must blank out the long one it replaces, whose minus sign stood on column
    // 29.
    h.press(alt('R')).type("2\rY").then([&] {
        EXPECT_EQ(yField(h), std::string(22, ' ') + "5") << "nothing is left on column 29";
    });
    // Moving from Y to Z costs the text its last mantissa digit. It is cut, not rounded (...3456
    // becomes ...345), and the stored text is shortened too, not just the display.
    h.press(alt('R')).type("1\rY").type("[").then([&] {
        EXPECT_EQ(state(h).zTexts[1], "-1.23456789012345D-300");
        EXPECT_EQ(h.text(17, 1, 23), "║-1.23456789012345D-300");
    });
    // Nine steps down bring result 10 to the top row. Its number takes one column more than a
    // single digit, so the value has 22 columns left and loses a digit, while the box edge stays
    // in place.
    for (int i = 0; i < 9; ++i) h.press(DOWN);
    h.then([&] {
        EXPECT_EQ(h.text(20, 27, 54), " 10 -1.23456789012345D-300║ ");
        EXPECT_EQ(h.text(21, 27, 54), " 11  0" + std::string(20, ' ') + "║ ");
    });
    story(h, {});
}

}  // namespace
}  // namespace ohm::test
