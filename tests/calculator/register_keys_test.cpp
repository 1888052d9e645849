// The keys that do not compute: number entry and the limits of the X text,
// the SI prefix keys, the constant memories, the mode switches, the key
// sound, scrolling and recalling results, and the four stages of Esc.
#include <gtest/gtest.h>

#include "calculator_story.h"
#include "numbers/number_text.h"

namespace ohm::test {
namespace {

using namespace keys;

const Modes ENGINEERING{.engineering = true};
// The first 13 columns of row 25 hold the Esc label, which changes with the state, so comparisons
// cut both texts with substr(13).
const std::string HINT = "                 Alt-C RPN/Algebraic   Alt-(E)ng.Not   Alt-(S)ound   TAB-Deg/Rad";

// A row of the constant memory box, columns 55-80.
std::string memoryRow(const std::string& content) { return content + std::string(25 - content.size(), ' ') + "║"; }

// One key script and the exact X text it must leave. Blanks count: a typed number stands without
// one ("7"), while a computed positive number keeps a leading blank in the sign's place (" 5").
struct Entry {
    std::vector<std::string> keys;
    Modes modes;
    const char* x;
};

// Each case gets its own Harness, so no register, memory or entry state carries over to the next.
// The joined keys label a failure.
void expectEntries(const std::vector<Entry>& cases) {
    for (const Entry& c : cases) {
        std::string name;
        for (const auto& k : c.keys) name += k;
        Harness h;
        story(h, c.keys, c.modes);
        EXPECT_EQ(state(h).xText, c.x) << name;
        EXPECT_EQ(h.sound.beeps(), 0) << name << ": no error";
    }
}

// The blank is the sign key. It turns the exponent's sign once there is a "D" ("1D3 " gives
// "1D-3"), otherwise the sign of the whole number. The length limits drop further digits silently:
// the 17th digit of a number, not counting the minus, and the fourth digit of an exponent.
TEST(NumberEntry, DigitsPointExponentSignAndBackspace) {
    expectEntries({
        {{"007"}, {}, "7"},
        {{"2+3=5"}, {}, "5"},            // after a result the first digit starts a new number
        {{"2+3=.5"}, {}, ".5"},
        {{"."}, {}, "0."},
        {{"1.2.3"}, {}, "1.23"},
        {{"12D3D"}, {}, "12D3"},
        {{"2+3=D"}, {}, " 5D"},          // "D" does not look at a new entry ...
        {{"2+3=D2"}, {}, "2"},           // ... but the next digit does
        {{"7\b"}, {}, "0"},
        {{"0\b"}, {}, "0"},
        {{"12\b3"}, {}, "13"},
        {{"2+3=\b4"}, {}, " 4"},          // Backspace ends the new entry: the digit appends
        {{" "}, {}, "-0"},
        {{" 5"}, {}, "-05"},
        {{"  "}, {}, "0"},
        {{" \b"}, {}, "-"},
        {{" \b\b"}, {}, "0"},
        {{"1D3 "}, {}, "1D-3"},
        {{"1D3  "}, {}, "1D3"},
        {{"2+3= "}, {}, "- 5"},
        {{"12345678901234567"}, {}, "1234567890123456"},
        {{"1234567890123456 "}, {}, "-1234567890123456"},
        {{"1D1234"}, {}, "1D123"},
        {{"1D3.5"}, {}, "1D35"},  // a point has no place in the exponent
    });
}

// A computed text writes its exponent sign out, as in " 2D+99", so the key has to replace a "+"
// rather than insert a "-" beside it. A second press removes the minus and does not bring the "+"
// back.
TEST(NumberEntry, TheSignKeyTurnsAWrittenExponentSign) {
    Harness h;
    story(h, {"1D20*1=", " "});
    EXPECT_EQ(state(h).xText, " 1D-20");
    EXPECT_EQ(textToNumber(state(h).xText), 1e-20);
    Harness back;
    story(back, {"1D20*1=", "  "});
    EXPECT_EQ(state(back).xText, " 1D20");
}

TEST(NumberEntry, AnExponentBeyondTheDoubleRangeIsReportedAndCut) {
    Harness h;
    // The third 9 makes the number too large. The "x" only answers the message, and that last
    // digit is then gone from X.
    h.type("1D999").then([&] { EXPECT_ROW(h, 25, "ERROR - Overflow.  Press any key..."); }).press("x");
    h.then([&] {
        EXPECT_EQ(state(h).xText, "1D99");
        EXPECT_EQ(shown(xField(h)), "1D99");
        EXPECT_EQ(h.row(25).substr(0, 13), "ESC-Clr X reg");
    });
    // Calculating on shows that the cut text is still a valid operand: 1D99 times 2.
    h.type("*2=");
    // The program starts with engineering notation on, so it is switched off here to get the plain
    // form of the result.
    runCalculator(h, [](App& app) { app.settings.engineeringMode = 0; });
    EXPECT_EQ(h.sound.beeps(), 1);
    EXPECT_EQ(state(h).xText, " 2D+99");

    // The limit applies to the value, not to the exponent alone: 1D308 fits a double, but 9D308
    // lies beyond the largest one, about 1.8D308.
    Harness big;
    story(big, {"9D308", "x"});
    EXPECT_EQ(state(big).xText, "9D30");
}

// F5 to F10 multiply X by 1E6, 1E3, 1E-3, 1E-6, 1E-9 and 1E-12. The result is written in the
// current notation, so 2 with F5 becomes " 2000000" or " 2D 6". An X that already has an exponent
// stays as typed.
TEST(PrefixKeys, ScaleXOnlyWithoutAnExponent) {
    expectEntries({
        {{"2", F(5)}, {}, " 2000000"},
        {{"2", F(5)}, ENGINEERING, " 2D 6"},
        {{"1.5", F(6)}, {}, " 1500"},
        {{"5", F(7)}, {}, " .005"},
        {{"4.7", F(8)}, {}, " .0000047"},
        {{"4.7", F(8)}, ENGINEERING, " 4.7D-6"},
        {{"3", F(9)}, ENGINEERING, " 3D-9"},
        {{"22", F(10)}, ENGINEERING, " 22D-12"},
        {{"1D3", F(5)}, {}, "1D3"},
        {{"2", F(6), "3"}, {}, "3"},  // a prefix ends the entry
    });
}

TEST(ConstantMemory, StoreAndRecallThroughXAndY) {
    Harness h;
    h.program.calculator.constantMemory = {0, 0, 0.5, 4700};
    // "5+" moves 5 to Y and Ctrl-F2 stores it from there, while F1 stores the 4.7 in X. Shift-F4
    // then recalls memory 4 into X, and Alt-F3 recalls memory 3 into Y.
    story(h, {"5+", ctrlF(2), "4.7", F(1), shiftF(4), altF(3)});
    const auto& memory = h.program.calculator.constantMemory;
    EXPECT_EQ(memory[0], 4.7);
    EXPECT_EQ(memory[1], 5);
    EXPECT_EQ(state(h).xText, " 4700");
    EXPECT_EQ(state(h).yText, " .5");
    EXPECT_EQ(h.text(20, 55, 80), memoryRow("1  4.7"));
    EXPECT_EQ(h.text(21, 55, 80), memoryRow("2  5"));
    EXPECT_EQ(h.text(22, 55, 80), memoryRow("3  .5"));
    EXPECT_EQ(h.text(23, 55, 80), memoryRow("4  4700"));

    Harness eng;
    eng.program.calculator.constantMemory = {4700, 0, 0, 0};
    story(eng, {shiftF(1)}, ENGINEERING);
    EXPECT_EQ(state(eng).xText, " 4.7D 3");

    Harness append;  // a recall does not start a new entry
    append.program.calculator.constantMemory = {4.7, 0, 0, 0};
    story(append, {shiftF(1), "2"});
    EXPECT_EQ(state(append).xText, " 4.72");
}

// This runs the whole program, since the modes and memories must outlive a visit to the
// calculator. Each switch is pressed once per visit, so the second visit brings all three back to
// their starting values.
TEST(Modes, SwitchesShowTheirStatusAndLastTheWholeRun) {
    Harness h;
    // In the main menu F1 opens the calculator; inside it, the same key stores X in memory 1.
    h.press(F(1));
    h.press(alt('C'), alt('E'), TAB).then([&] {
        EXPECT_EQ(h.text(20, 2, 25), "Angular Mode : Radians  ");
        EXPECT_EQ(h.text(21, 2, 25), "Logic Mode : RPN        ");
        EXPECT_EQ(h.text(22, 2, 25), "Engineering Mode : OFF  ");
    });
    // Nothing is pending, so two Escs are enough: the first clears the 4 in X, the second leaves.
    h.type("4").press(F(1), ESC, ESC);  // MEM1 = 4, then leave
    h.press(F(1)).then([&] {
        EXPECT_EQ(h.text(20, 2, 25), "Angular Mode : Radians  ");
        EXPECT_EQ(h.text(21, 2, 25), "Logic Mode : RPN        ");
        EXPECT_EQ(h.text(22, 2, 25), "Engineering Mode : OFF  ");
        EXPECT_EQ(h.text(20, 55, 80), memoryRow("1  4"));
    });
    h.press(alt('C'), alt('E'), TAB).then([&] {
        EXPECT_EQ(h.text(20, 2, 25), "Angular Mode : Degrees  ");
        EXPECT_EQ(h.text(21, 2, 25), "Logic Mode : Algebraic  ");
        EXPECT_EQ(h.text(22, 2, 25), "Engineering Mode : ON   ");
    });
    h.runProgram();
    EXPECT_EQ(h.app.settings.angleMode, 'D');
    EXPECT_EQ(h.app.settings.logicMode, 1);
    EXPECT_EQ(h.app.settings.engineeringMode, 1);
}

// Neither Tab nor Alt-S ends the entry: the digits typed after them still append to the 90.
TEST(Modes, TabKeepsXAndTheKeySoundTicksOnEveryKey) {
    Harness h;
    story(h, {"90", TAB, alt('S'), "1", alt('S'), "2"});
    EXPECT_EQ(state(h).xText, "9012");
    EXPECT_EQ(h.app.settings.angleMode, 'R');
    // Ticks before "1", before the second Alt-S, then none.
    ASSERT_EQ(h.sound.tones(), 2);
    for (const SoundEvent& e : h.sound.events) {
        EXPECT_EQ(e.hertz, KEY_TICK.hertz);
        EXPECT_EQ(e.ticks, KEY_TICK.ticks);
    }
}

TEST(ResultMemory, ScrollingStopsAtResultsOneAndNinetySix) {
    Harness h;
    auto& memory = h.program.calculator.resultMemory;
    // Result n holds n / 2, so a row shows at once whether number and value belong together: 96
    // stands beside 48.
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<double>(i + 1) / 2;
    h.press(UP).then([&] { EXPECT_EQ(state(h).resultsTop, 1); });
    // From result 1, 95 presses reach 96 and the last one must do nothing. The single Up further
    // down then has to give 95, which it would not if the extra press had been counted.
    for (int i = 0; i < 96; ++i) h.press(DOWN);
    h.then([&] {
        EXPECT_EQ(state(h).resultsTop, 96);
        EXPECT_EQ(h.text(20, 27, 53), " 96  48                   ║");
        EXPECT_EQ(h.text(23, 27, 53), " 99  49.5                 ║");
    });
    h.press(UP);
    runCalculator(h);
    EXPECT_EQ(state(h).resultsTop, 95);
}

// Result n holds 10 * n, so X names the result that was taken. Numbers below one count by their
// distance from 1: 0 gives result 2 and -3 gives result 5, as |n - 1| + 1. An unknown register
// letter changes nothing.
TEST(ResultMemory, RecallNumbersCountFromOne) {
    struct Case {
        const char* typed;
        const char* target;
        const char* x;
        const char* y;
        const char* z;
    };
    const Case cases[] = {
        {"1", "X", " 10", "0", "0"},   {"0", "X", " 20", "0", "0"},  {"-3", "X", " 50", "0", "0"},
        {"99", "X", " 990", "0", "0"}, {"2R", "X", " 20", "0", "0"}, {".5", "X", " 10", "0", "0"},
        {"3", "y", "0", " 30", "0"},    {"4", "Z", "0", "0", " 40"},   {"4", "Q", "0", "0", "0"},
        {"", "X", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        Harness h;
        auto& memory = h.program.calculator.resultMemory;
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<double>(10 * (i + 1));
        h.press(alt('R')).then([&] { EXPECT_ROW(h, 25, "Recall which result number : █"); });
        h.type(c.typed).press(ENTER);
        // An empty number ends the recall at once, without the question for the register.
        if (*c.typed != 0) h.then([&] { EXPECT_ROW(h, 25, "To which register (X/Y/Z) :"); }).type(c.target);
        h.then([&] { EXPECT_EQ(h.row(25).substr(13), HINT.substr(13)) << "the hint line is back"; });
        story(h, {});
        EXPECT_EQ(state(h).xText, c.x) << c.typed;
        EXPECT_EQ(state(h).yText, c.y) << c.typed;
        EXPECT_EQ(state(h).zTexts[0], c.z) << c.typed;
        // With newEntry at 0, a digit typed after the recall would append to X instead of
        // replacing it.
        EXPECT_EQ(state(h).newEntry, 0) << c.typed;
    }
}

// With "5+3", X is 3 and Y is 5. The first Esc clears X. The second drops the operator and moves
// the 5 back to X, so X needs clearing again before the fourth Esc can leave. The label in row 25
// follows each stage.
TEST(Escape, ClearsXThenTheOperationThenLeaves) {
    Harness h;
    h.type("5+3").then([&] { EXPECT_EQ(h.text(25, 1, 13), "ESC-Clr X reg"); });
    h.press(ESC).then([&] {
        EXPECT_EQ(state(h).xText, "0");
        EXPECT_EQ(h.text(25, 1, 13), "ESC-Clr OPR  ");
    });
    h.press(ESC).then([&] {
        EXPECT_EQ(state(h).xText, "5");
        EXPECT_EQ(state(h).yText, "0");
        EXPECT_EQ(state(h).pendingOperator, "");
        EXPECT_EQ(h.text(17, 54, 55), "  ");
        EXPECT_EQ(h.text(25, 1, 13), "ESC-Clr X reg");
    });
    h.press(ESC).then([&] { EXPECT_EQ(h.text(25, 1, 13), "ESC-Exit Calc"); });
    h.press(ESC);
    EXPECT_TRUE(story(h, {}));
    // Leaving blanks the inside of both upper boxes, the menu's in columns 2-21 and the message's
    // in columns 24-79.
    for (int row = 5; row <= 14; ++row) {
        EXPECT_EQ(h.text(row, 2, 21), std::string(20, ' ')) << row;
        EXPECT_EQ(h.text(row, 24, 79), std::string(56, ' ')) << row;
    }
}

// X is zero and no operator waits, so the first Esc only takes the level from 1 back to 0; the
// second one leaves.
TEST(Escape, AnOpenParenthesisTakesOneMoreEsc) {
    Harness h;
    h.type("[").then([&] { EXPECT_EQ(h.text(25, 1, 13), "ESC-Exit Calc"); });
    h.press(ESC).then([&] { EXPECT_EQ(state(h).level, 0); });
    h.press(ESC);
    EXPECT_TRUE(story(h, {}));
}

TEST(Escape, TheMainMenuRedrawsTheFrameAfterTheCalculator) {
    Harness h;
    // After "12+" X is already 0, so the first Esc drops the operator and brings 12 back, the
    // second clears it and the third leaves.
    h.press(F(1)).type("12+").press(ESC, ESC, ESC);
    h.runProgram();
    EXPECT_ROW(h, 4, "╔═════╡Main Menu╞════╗╔════════════════════╡ Message ╞═════════════════════════╗");
    EXPECT_EQ(h.text(5, 2, 21), "F1- Scientific Calc ");
    // The calculator's lower boxes, which reach down to row 23, must leave nothing behind under
    // the menu.
    for (int row = 16; row <= 24; ++row) EXPECT_ROW(h, row, "");
}

}  // namespace
}  // namespace ohm::test
