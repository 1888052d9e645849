// The mouse from start-up: a click on what a screen shows is the key it names,
// the wheel scrolls and turns pages, and mouse events are never text.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calculator/calculator.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

using namespace keys;

// The cells of a UTF-8 text (one per character).
int cellsOf(const std::string& utf8) {
    int n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Where `label` first shows on the screen, as (row, column), searching from
// row `fromRow`; (0, 0) when it does not.
std::pair<int, int> find(const Harness& h, const std::string& label, int fromRow = 1) {
    for (int r = fromRow; r <= 25; ++r) {
        const std::string row = h.row(r);
        const std::size_t at = row.find(label);
        if (at != std::string::npos) return {r, 1 + cellsOf(row.substr(0, at))};
    }
    return {0, 0};
}

// The whole screen, with the free disk space the solver's file listing shows
// (which other programs change meanwhile) left out.
std::string screen(const Harness& h) {
    std::string dump = h.dump();
    const std::size_t free = dump.find(" Bytes free");
    if (free != std::string::npos) {
        std::size_t digits = free;
        while (digits > 0 && dump[digits - 1] >= '0' && dump[digits - 1] <= '9') --digits;
        dump.erase(digits, free - digits);
    }
    return dump;
}

Harness& script(Harness& h, const std::vector<Text>& keys) {
    for (const Text& k : keys) h.press(k);
    return h;
}

// A label as a screen shows it, the key it names, and which of its
// characters stand for that key (all of them when count is 0).
struct Label {
    std::string text;
    Text key;
    int first = 0, count = 0;
};

struct Screen {
    const char* name;
    std::vector<Text> opening;  // the keys that bring the screen up from start-up
    std::vector<Label> labels;
    int fromRow = 1;  // where to look for the labels
};

// For every label of every screen: a click on its first and on its last cell
// leaves the program exactly where its key does (the screen, the state shown
// and what was asked next), so a screen's clicks and keys never disagree.
TEST(MouseClicks, EveryLabelIsTheKeyItNames) {
    const std::vector<Screen> screens = {
        {"main menu",
         {},
         {{"F1- Scientific Calc", F(1)}, {"F2- Formula Solver", F(2)}, {"F3- Complex Numbers", F(3)},
          {"F4- Binary/Octal/hex", F(4)}, {"F5- E12 Calculator", F(5)}, {"F6- Voltage Divider", F(6)},
          {"F10- Program Info", F(10)}, {"ESC-Exit", ESC}, {"Alt-(D)OS Shell", alt('D')},
          {"Alt F1/F2/F3", altF(1), 4, 2}, {"Alt F1/F2/F3", altF(2), 7, 2}, {"Alt F1/F2/F3", altF(3), 10, 2},
          {"Forgnd", altF(1)}, {"Bkgnd", altF(2)}, {"Save Colors", altF(3)}}},
        {"calculator with 30 in X",
         {F(1), "3", "0"},
         {{"S- Sin", "S"}, {"P- Pi  (3.141)", "P"}, {"I- 1/x", "I"}, {"Y- xⁿ", "Y"},
          {"C- Cos", "C"}, {"O- 2*Pi (6.28)", "O"}, {"L- Log10", "L"}, {"E- eⁿ", "E"},
          {"T- Tan", "T"}, {"W- 2*Pi*Xreg", "W"}, {"N- ln", "N"}, {"B- 2ⁿ", "B"},
          {"A- ArcTan", "A"}, {"K- ln2 (.693)", "K"}, {"Q- x²", "Q"}, {"M- 10ⁿ", "M"},
          {"Z- √2 (1.414)", "Z"}, {"R- √", "R"}, {"> Deg→Rad", ">"}, {"V-1/√2 (.707)", "V"},
          {"< Rad→Deg", "<"}, {"Alt-R Recall result#", alt('R')}, {"%- Percentage", "%"},
          {"D- Exponent", "D"}, {"!- Factorial", "!"}, {"[] Parentheses", "[", 0, 1},
          {"[] Parentheses", "]", 1, 1}, {"X- Xreg←→Yreg", "X"}, {"\\ Parallel", "\\"},
          {"SPACE BAR +/-", " "}, {"F5 - Mega", F(5)}, {"F6 - Kilo", F(6)}, {"F7 - milli", F(7)},
          {"F8 - micro", F(8)}, {"F9 - nano", F(9)}, {"F10- pico", F(10)},
          {"↑↓ Scroll results", UP, 0, 1}, {"↑↓ Scroll results", DOWN, 1, 1},
          {"ESC-Clr X reg", ESC}, {"Alt-C RPN/Algebraic", alt('C')}, {"Alt-(E)ng.Not", alt('E')},
          {"Alt-(S)ound", alt('S')}, {"TAB-Deg/Rad", TAB}}},
        {"formula solver with a formula",
         {F(2), "S", "X", LEFT},
         {{"← Cursor left", LEFT}, {"→ Cursor right", RIGHT}, {"DEL - Delete", DEL}, {"INS - Insert", INS},
          {"BS - Backspace", BACKSPACE}, {"Home/End", HOME, 0, 4}, {"Home/End", END, 5, 3},
          {"ESC - Quit", ESC}, {"Alt-P Printer ON/OFF", alt('P')},
          {"S- Sin", "S"}, {"C- Cos", "C"}, {"T- Tan", "T"}, {"A- ArcTan", "A"}, {"M- 10ⁿ", "M"},
          {"R- √", "R"}, {"Q- x²", "Q"}, {"L- Log10", "L"}, {"H- Loge", "H"}, {"E- eⁿ", "E"},
          {"^- Power of", "^"}, {"P- Pi", "P"}, {"D- Random Num", "D"}, {"\\  Parallel", "\\"},
          {"[] Parentheses", "[", 0, 1}, {"[] Parentheses", "]", 1, 1}, {"TAB- Deg/Rad", TAB},
          {"X/Y Variables", "X", 0, 1}, {"X/Y Variables", "Y", 2, 1}, {"+-*/", "+", 0, 1},
          {"+-*/", "-", 1, 1}, {"+-*/", "*", 2, 1}, {"+-*/", "/", 3, 1}, {"B- Absolute", "B"},
          {"N-Number", "N"}, {"F1- Solve Formula", F(1)}, {"F2- Solve for Limits", F(2)},
          {"F3- Save Results", F(3)}, {"F4- View Results", F(4)}, {"F5- Print Results", F(5)},
          {"F6- List Formula", F(6)}, {"F7- Load Formula", F(7)}, {"F8- Save Formula", F(8)},
          {"F9- Erase Formula", F(9)}, {"F10- Graph results", F(10)}, {"Angular-Degrees", TAB},
          {"Printer OFF", alt('P')}}},
        {"complex calculator",
         {F(3)},
         {{"(P)olar Form", "P"}, {"(R)ectangular Form", "R"}, {"(T)rigonometric Form", "T"},
          {"(E)xponential Form", "E"}, {"(X) xⁿ", "X"}, {"(Y) x^(1/ⁿ)", "Y"}, {"(A) Argand Diagram", "A"},
          {"+-*/ Basic Stuff", "+", 0, 1}, {"+-*/ Basic Stuff", "-", 1, 1}, {"+-*/ Basic Stuff", "*", 2, 1},
          {"+-*/ Basic Stuff", "/", 3, 1}, {"\\ Parallel", "\\"}, {"ESC - Exit", ESC}}},
        {"complex calculator's location question",
         {F(3), "R"},
         {{"(1)st", "1"}, {"(2)nd", "2"}, {"ESC - Exit", ESC}}},
        {"base converter's question",
         {F(4)},
         {{"(B)inary", "B"}, {"(O)ctal", "O"}, {"(D)ecimal", "D"}, {"(H)ex", "H"}}},
        {"E12 finder's unit question",
         {F(5), "4", "7", ENTER},
         {{"(O)Ω", "O"}, {"(K)Ω", "K"}, {"ESC...", ESC}}},
    };
    for (const Screen& s : screens) {
        Harness shown;
        script(shown, s.opening).runProgram();
        for (const Label& l : s.labels) {
            const auto [row, column] = find(shown, l.text, s.fromRow);
            ASSERT_NE(row, 0) << s.name << ": \"" << l.text << "\" is not on\n" << shown.dump();
            const int first = column + l.first, last = first + (l.count ? l.count : cellsOf(l.text)) - 1;
            Harness byKey;
            script(byKey, s.opening).press(l.key).runProgram();
            for (const int c : {first, last}) {
                Harness byClick;
                script(byClick, s.opening).press(click(row, c)).runProgram();
                EXPECT_TRUE(screen(byClick) == screen(byKey))
                    << s.name << ": a click on column " << c << " of \"" << l.text << "\" (row " << row << ") gave\n"
                    << byClick.dump() << "where the key gave\n" << byKey.dump();
            }
        }
    }
}

// Clicks on nothing a screen names, the other buttons, and the wheel where
// nothing scrolls change nothing; at a question that takes certain keys they
// are waited past instead of counting as "none of them".
TEST(MouseClicks, ClicksOnNothingAreNoKeys) {
    const std::vector<Text> stray = {click(3, 40), click(20, 70), mouse(MouseButton::Right, 5, 2),
                                     mouse(MouseButton::Middle, 5, 2), wheelUp(5, 2), wheelDown(5, 2)};
    const std::vector<std::vector<Text>> screens = {
        {},                       // main menu
        {F(3)},                   // complex calculator
        {F(3), "P"},              // its location question
        {F(4)},                   // the base converter's question
        {F(5), "4", "7", ENTER},  // the E12 unit question
        {F(2), "S"},              // the solver
    };
    for (const std::vector<Text>& opening : screens) {
        Harness without;
        script(without, opening).runProgram();
        Harness with;
        script(with, opening);
        script(with, stray).runProgram();
        EXPECT_TRUE(screen(with) == screen(without))
            << "after " << opening.size() << " keys:\n" << with.dump() << "where without them:\n" << without.dump();
    }
}

// A click on a row of the result memory recalls the result it shows into X;
// the wheel scrolls the rows as Up and Down do.
TEST(MouseClicks, TheResultMemoryRecallsTheRowClickedAndScrollsWithTheWheel) {
    Harness h;
    std::array<double, RESULT_MEMORY_SIZE>& results = h.program.calculator.resultMemory;
    for (std::size_t i = 0; i < 10; ++i) results[i] = 100 + static_cast<double>(i);  // result n holds 99 + n
    h.press(F(1), click(21, 30));
    h.then([&] { EXPECT_EQ(h.text(17, 57, 79), std::string(20, ' ') + "101"); });
    h.press(wheelDown(12, 40), wheelDown(12, 40));
    h.then([&] {
        EXPECT_EQ(h.text(20, 27, 34), " 3  102 ") << "rows from result 3";
        EXPECT_EQ(h.text(23, 27, 34), " 6  105 ");
    });
    h.press(ESC, click(23, 53));
    h.then([&] { EXPECT_EQ(h.text(17, 57, 79), std::string(20, ' ') + "105"); });
    h.press(wheelUp(12, 40), wheelUp(12, 40), wheelUp(12, 40), ESC, click(20, 28));
    h.then([&] {
        EXPECT_EQ(h.text(20, 27, 34), " 1  100 ") << "the wheel stops at result 1, as Up does";
        EXPECT_EQ(h.text(17, 57, 79), std::string(20, ' ') + "100");
    });
    h.runProgram();
}

// The listing of the results and the pages of the E12 finder and the divider
// turn with the wheel turned down or a click anywhere; the wheel turned up is
// waited past, as they go only forward.
TEST(MouseWheel, TurnsTheListingsPages) {
    struct Case {
        const char* name;
        std::vector<Text> toFirstPage;
        std::string onFirstPageOnly;
        std::vector<Text> afterWork;  // keys read once the work before them is done
    };
    const std::vector<Case> cases = {
        {"the solver's results", {F(2), "X", F(2), "1", ENTER, "20", ENTER, "1", ENTER}, "X= 5 ", {ESC, F(4)}},
        {"the E12 pairs", {F(5), "470", ENTER, "K", "5", ENTER}, "in Series", {}},
        {"the divider's chain", {F(6), "9", ENTER, ".1", ENTER, ".2", ENTER, ".3", ENTER, ".4", ENTER, ".5", ENTER,
                                 ".6", ENTER, ".7", ENTER, ".8", ENTER, ".9", ENTER, "1000", ENTER},
         "R 10 =", {}},
    };
    for (const Case& c : cases) {
        Harness h;
        for (const Text& k : c.toFirstPage) {
            if (k.size() > 1 && !isExtended(k)) h.type(k);
            else h.press(k);
        }
        if (!c.afterWork.empty()) h.whenWaiting([] {});
        script(h, c.afterWork);
        h.then([&] { EXPECT_NE(find(h, c.onFirstPageOnly).first, 0) << c.name << "\n" << h.dump(); });
        h.press(wheelUp(16, 40));
        h.then([&] { EXPECT_NE(find(h, c.onFirstPageOnly).first, 0) << c.name << ": the wheel up turns nothing"; });
        h.press(wheelDown(16, 40));
        h.then([&] { EXPECT_EQ(find(h, c.onFirstPageOnly).first, 0) << c.name << ": the wheel down turns\n" << h.dump(); });
        h.runProgram();
    }
}

// The solver's list of formula files (F6) turns its pages the same way.
TEST(MouseWheel, TurnsTheFileListingsPages) {
    Harness h;
    for (int i = 10; i < 70; ++i) h.writeFile("F" + std::to_string(i) + ".FRM", "x\r\nX\r\n\r\n");
    h.press(F(2), F(6));
    h.then([&] {
        EXPECT_ROW(h, 25, "More files follow - Press any key...");
        EXPECT_NE(find(h, "F10.FRM").first, 0) << h.dump();
    });
    h.press(wheelUp(20, 40));
    h.then([&] { EXPECT_NE(find(h, "F10.FRM").first, 0) << "the wheel up turns nothing"; });
    h.press(wheelDown(20, 40));
    h.then([&] {
        EXPECT_EQ(find(h, "F10.FRM").first, 0) << h.dump();
        EXPECT_NE(find(h, "F69.FRM").first, 0) << h.dump();
    });
    h.runProgram();
}

// A click is a key where any key will do: it dismisses an error report.
TEST(MouseClicks, AClickAnswersAWaitForAnyKey) {
    Harness h;
    h.press(F(1), click(5, 57));  // 1/x of 0
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Division by zero.  Press any key..."); });
    h.press(click(10, 10));
    h.then([&] { EXPECT_EQ(h.text(25, 1, 13), "ESC-Exit Calc"); });
    h.runProgram();
}

}  // namespace
}  // namespace ohm::test
