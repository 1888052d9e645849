// The complex calculator as the user drives it: its screen, the menu and its
// highlight, the keys, the dialogues and what a failing step leaves behind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "complex/complex_calculator.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

using namespace keys;

// The entries in menu order: position 1 is MENU[0] and stands on row 5. They are written in UTF-8,
// so a byte count is not a width: ⁿ takes three bytes here and one cell on the screen.
const char* const MENU[] = {"(P)olar Form", "(R)ectangular Form", "(T)rigonometric Form", "(E)xponential Form",
                            "(X) xⁿ",       "(Y) x^(1/ⁿ)",        "(A) Argand Diagram"};

// The calculator on a freshly drawn frame, as the main menu opens it.
bool runCalculator(Harness& h) {
    // The calculator draws inside a frame that is already there, so the frame has to come first.
    // The locations live in h.program and not in the calculator's run, which lets a test read them
    // afterwards.
    return h.run([&](App& app) {
        drawMainFrame(app);
        runComplexCalculator(app, h.program.complex);
    });
}

std::string panelLine1(const Harness& h) {
    std::string line = h.text(5, 24, 79);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps round to 0, so the whole
    // string is erased and the result is empty. The tests rely on this to recognise a panel
    // without a prompt.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Both colours must be exchanged. A cell with just one of them changed does not count as
// highlighted.
bool swapped(const Harness& h, int row, int column) {
    const Cell& c = h.console.cell(row, column);
    return c.fg == h.app.settings.backgroundColour && c.bg == h.app.settings.foregroundColour;
}

// The menu position drawn in swapped colours, over the whole of its text
// and no further; 0 when none is, -1 when the highlight is malformed.
int highlighted(const Harness& h) {
    int found = 0;
    for (int position = 1; position <= 7; ++position) {
        // The width is taken after conversion to code page 437, where one byte is one cell.
        const int length = static_cast<int>(utf8ToCp437(MENU[position - 1]).size());
        int cells = 0;
        for (int column = 2; column <= 21; ++column) cells += swapped(h, position + 4, column) ? 1 : 0;
        if (cells == 0) continue;
        // Malformed means a second highlighted row, a number of swapped cells that differs from
        // the text's width, or a highlight that does not begin at column 2, the first inside the
        // frame. Position 8 has no text and is not looked at, so a cursor there gives 0.
        if (found != 0 || cells != length || !swapped(h, position + 4, 2)) return -1;
        found = position;
    }
    return found;
}

TEST(ComplexCalculator, OpensWithTheMenuBothLocationsAndTheExitHint) {
    Harness h;
    // F3 opens the calculator from the main menu. No key follows, so its opening screen is still
    // standing when the rows are compared.
    h.press(F(3));
    h.runProgram();
    EXPECT_ROW(h, 4, "╔═════╡Complex  ╞════╗╔════════════════════╡ Message ╞═════════════════════════╗");
    const char* const rows[] = {
        "║(P)olar Form        ║║                                                        ║",
        "║(R)ectangular Form  ║║│ Polar 0 ▐_ 0                                          ║",
        "║(T)rigonometric Form║║1 Rect. 0 +j 0                                          ║",
        "║(E)xponential Form  ║║│ Trig. 0 (Cos 0 +j Sin 0 )                             ║",
        "║(X) xⁿ              ║║│ Exp.                                                  ║",
        "║(Y) x^(1/ⁿ)         ║║                                                        ║",
        "║(A) Argand Diagram  ║║│ Polar 0 ▐_ 0                                          ║",
        "║                    ║║2 Rect. 0 +j 0                                          ║",
        "║+-*/ Basic Stuff    ║║│ Trig. 0 (Cos 0 +j Sin 0 )                             ║",
        "║\\ Parallel          ║║│ Exp.                                                  ║",
    };
    for (int r = 5; r <= 14; ++r) EXPECT_ROW(h, r, rows[r - 5]);
    EXPECT_ROW(h, 15, "╚════════════════════╝╚════════════════════════════════════════════════════════╝");
    EXPECT_ROW(h, 25, "ESC - Exit");
    EXPECT_EQ(highlighted(h), 1);
}

TEST(ComplexCalculator, EscReturnsToTheMainMenuAndTheLocationsAreKeptForTheNextVisit) {
    Harness h;
    // The typed text runs through a whole dialogue: p for the polar form, 1 for the location, 5 as
    // the magnitude and 30 as the angle.
    h.press(F(3)).type("p15\r30\r").press(ESC);
    // This step is queued between Esc and the second F3, so it sees the main menu after the
    // calculator has closed and before it is opened again.
    h.then([&] {
        EXPECT_ROW(h, 5, "║F1- Scientific Calc ║║                                                        ║");
        for (int r = 6; r <= 14; ++r) EXPECT_EQ(h.text(r, 24, 79), std::string(56, ' ')) << r;
        EXPECT_ROW(h, 25, "ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell");
        EXPECT_ROW(h, 4, "╔═════╡Main Menu╞════╗╔════════════════════╡ Message ╞═════════════════════════╗");
    });
    h.press(F(3));
    h.runProgram();
    EXPECT_ROW(h, 6, "║(R)ectangular Form  ║║│ Polar 5 ▐_ 30                                         ║");
    // The exponential form holds the natural logarithm of the magnitude and the angle in radians:
    // ln 5 = 1.609438, and 30 degrees are .5235988.
    EXPECT_ROW(h, 9, "║(X) xⁿ              ║║│ Exp.  e 1.609438 +j .5235988                          ║");
}

TEST(ComplexCalculator, TheHighlightRunsOverEightPositionsWithUpperCasedScanCodes) {
    struct Case { std::vector<Text> keys; int position; };
    // Positions run from 1 to 8 and wrap both ways: Down from 8 gives 1 and Up from 1 gives 8,
    // which reads as 0 here. With altF(9) as Down and altF(1) as Up, the row of three goes 1, 2, 3
    // and back to 2.
    const Case cases[] = {
        {{}, 1},
        {{DOWN}, 2},
        {{DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 7},
        {{DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 0},  // position 8 highlights nothing
        {{DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 1},
        {{UP}, 0},
        {{UP, UP}, 7},
        {{altF(9)}, 2},  // scan code 112 upper-cased is Down's 80
        {{altF(9), altF(9), altF(1)}, 2},  // 104 becomes Up's 72
        {{altF(1)}, 0},
        {{F(1), INS, "q", "3"}, 1},  // keys of no row change nothing
        // xterm's Meta through tmux: "ö" is Alt-V, which is Alt-F1, upper-cased Up;
        // "á" is Alt-A, not the letter A.
        {{DOWN, DOWN, cp437("ö")}, 2},
        {{cp437("á")}, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        for (const Text& k : c.keys) h.press(k);
        runCalculator(h);
        // The first row has no keys, and back() on an empty vector is undefined, so an empty Text
        // stands in for the failure message.
        EXPECT_EQ(highlighted(h), c.position) << c.keys.size() << " keys ending with scan code " << scanCode(c.keys.empty() ? Text() : c.keys.back());
        // The panel must stay empty, which shows that none of these keys opened a dialogue by
        // accident.
        EXPECT_EQ(panelLine1(h), "");
    }
}

TEST(ComplexCalculator, LettersInEitherCaseAndEnterOnAnEntryOpenItsDialogue) {
    struct Case { std::vector<Text> keys; const char* prompt; };
    const Text down = DOWN;
    // A letter opens its entry directly, while Enter opens the highlighted one, so the number of
    // Downs before it selects the row. The polar and trigonometric entries both begin with the
    // magnitude, the rectangular and exponential ones with the real part.
    const Case cases[] = {
        {{"p"}, "Magnitude = █"},       {{"P"}, "Magnitude = █"},
        {{"r"}, "Real = █"},            {{"R"}, "Real = █"},
        {{"t"}, "Magnitude = █"},       {{"e"}, "Real = █"},
        {{"x"}, "Raise to what power : █"}, {{"Y"}, "Raise to 1/ : █"},
        {{ENTER}, "Magnitude = █"},
        {{down, ENTER}, "Real = █"},
        {{down, down, ENTER}, "Magnitude = █"},
        {{down, down, down, ENTER}, "Real = █"},
        {{down, down, down, down, ENTER}, "Raise to what power : █"},
        {{down, down, down, down, down, ENTER}, "Raise to 1/ : █"},
    };
    for (const Case& c : cases) {
        Harness h;
        for (const Text& k : c.keys) h.press(k);
        // The question about the location is on the panel just until it is answered, so it is
        // checked before the "1" queued after it.
        h.then([&] { EXPECT_EQ(panelLine1(h), "(1)st or (2)nd location. ?"); });
        h.press("1");
        runCalculator(h);
        EXPECT_EQ(panelLine1(h), c.prompt) << "after " << c.keys.size() << " keys";
    }
}

TEST(ComplexCalculator, AnAnswerOtherThan1Or2EndsTheDialogueAndErasesTheQuestion) {
    // One ordinary character, Esc, Enter and a function key: none of them may be taken for a
    // location or passed on to the menu as a command.
    for (const Text& answer : {Text("3"), ESC, ENTER, F(1)}) {
        Harness h;
        h.type("p").press(answer);
        runCalculator(h);
        EXPECT_EQ(panelLine1(h), "");
        EXPECT_EQ(highlighted(h), 1);
        EXPECT_EQ(h.program.complex.location(1), ComplexLocation{});
    }
}

TEST(ComplexCalculator, TheTwoValueDialogueReadsTenCharactersPerField) {
    Harness h;
    // Eleven characters are typed into a field of ten. The eleventh is refused with a tone, and
    // the ten already there stay as they are.
    h.type("r2").type("12345678901").then([&] {
        EXPECT_EQ(panelLine1(h), "Real = 1234567890█");
        EXPECT_EQ(h.sound.tones(), 1);
    });
    h.type("\r").then([&] { EXPECT_EQ(panelLine1(h), "Imaginary = █"); }).type("-4\r");
    runCalculator(h);
    EXPECT_EQ(h.program.complex.location(2).real, 1234567890.0f);
    EXPECT_EQ(h.program.complex.location(2).imaginary, -4.0f);
    // A negative part follows the j directly, where a positive one has a space: "+j-4" against "+j
    // 4".
    EXPECT_EQ(h.text(12, 24, 50), "2 Rect. 1.234568E+09 +j-4  ");
}

TEST(ComplexCalculator, ThePowerDialogueReadsEightCharactersAndWorksOnTheChosenLocation) {
    Harness h;
    h.type("p1").type("5\r").type("30\r");  // location 1: 5 at 30
    h.type("p2").type("2\r").type("30\r");  // location 2: 2 at 30
    // Nine characters go into a field of eight, so the last 0 is refused with a tone and the power
    // read is 2.000000.
    h.type("x2").type("2.0000000").then([&] {
        EXPECT_EQ(panelLine1(h), "Raise to what power : 2.000000█");
        EXPECT_EQ(h.sound.tones(), 1);
    });
    h.type("\r");
    runCalculator(h);
    EXPECT_ROW(h, 6, "║(R)ectangular Form  ║║│ Polar 5 ▐_ 30                                         ║");
    EXPECT_ROW(h, 7, "║(T)rigonometric Form║║1 Rect. 4.330127 +j 2.5                                 ║");
    // Squaring 2 at 30 degrees squares the magnitude and doubles the angle: 4 at 60. The rows
    // below follow from that: 4 cos 60 = 2, 4 sin 60 = 3.464102, ln 4 = 1.386294, and 60 degrees
    // are 1.047198 radians. Location 1, checked above, must not have moved.
    EXPECT_ROW(h, 11, "║(A) Argand Diagram  ║║│ Polar 4 ▐_ 60                                         ║");
    EXPECT_ROW(h, 12, "║                    ║║2 Rect. 2 +j 3.464102                                   ║");
    EXPECT_ROW(h, 13, "║+-*/ Basic Stuff    ║║│ Trig. 4 (Cos 60 +j Sin 60 )                           ║");
    EXPECT_ROW(h, 14, "║\\ Parallel          ║║│ Exp.  e 1.386294 +j 1.047198                          ║");
}

TEST(ComplexCalculator, PlusAddsLocation2ToLocation1AndClearsLocation2) {
    Harness h;
    // Location 2 is checked before the plus is pressed, because the operation clears it.
    h.type("r1").type("3\r4\r").type("r2").type("1\r-1\r").then([&] {
        EXPECT_ROW(h, 12, "║                    ║║2 Rect. 1 +j-1                                          ║");
    });
    h.type("+");
    runCalculator(h);
    // 3 + j4 and 1 - j1 add up to 4 + j3, with the magnitude 5 and the angle 36.8699. All four
    // forms are worked out from the sum, and location 2 is back at zero.
    const char* const rows[] = {
        "║(R)ectangular Form  ║║│ Polar 5 ▐_ 36.8699                                    ║",
        "║(T)rigonometric Form║║1 Rect. 4 +j 3                                          ║",
        "║(E)xponential Form  ║║│ Trig. 5 (Cos 36.8699 +j Sin 36.8699 )                 ║",
        "║(X) xⁿ              ║║│ Exp.  e 1.609438 +j .6435011                          ║",
        "║(Y) x^(1/ⁿ)         ║║                                                        ║",
        "║(A) Argand Diagram  ║║│ Polar 0 ▐_ 0                                          ║",
        "║                    ║║2 Rect. 0 +j 0                                          ║",
        "║+-*/ Basic Stuff    ║║│ Trig. 0 (Cos 0 +j Sin 0 )                             ║",
        "║\\ Parallel          ║║│ Exp.                                                  ║",
    };
    for (int r = 6; r <= 14; ++r) EXPECT_ROW(h, r, rows[r - 6]);
}

TEST(ComplexCalculator, TheOperatorKeysCombineTheLocations) {
    struct Case { const char* key; float magnitude, angle; };
    // Location 1 is 10 at 50, location 2 is 2 at 20.
    const Case cases[] = {{"*", 20, 70}, {"/", 5, 30}, {"-", 8.328204f, 56.89637f}, {"\\", 1.698573f, 24.87192f}};
    for (const Case& c : cases) {
        Harness h;
        h.type("p1").type("10\r50\r").type("p2").type("2\r20\r").type(c.key);
        runCalculator(h);
        const ComplexLocation& first = h.program.complex.location(1);
        // The tolerance grows with the magnitude, because single precision is good to a number of
        // digits and not to a fixed distance.
        EXPECT_NEAR(first.magnitude, c.magnitude, 1e-5 * c.magnitude) << c.key;
        EXPECT_NEAR(first.angle, c.angle, 1e-4) << c.key;
        EXPECT_EQ(h.program.complex.location(2), ComplexLocation{}) << c.key;
    }
}

TEST(ComplexCalculator, EscOrAnEmptyAnswerAtAnyQuestionEndsTheDialogueAndKeepsBothLocations) {
    const char* const location1[] = {
        "║(R)ectangular Form  ║║│ Polar 5 ▐_ 53.1301                                    ║",
        "║(T)rigonometric Form║║1 Rect. 3 +j 4                                          ║",
        "║(E)xponential Form  ║║│ Trig. 5 (Cos 53.1301 +j Sin 53.1301 )                 ║",
        "║(X) xⁿ              ║║│ Exp.  e 1.609438 +j .9272953                          ║",
    };
    const char* const location2 = "║                    ║║2 Rect. 1 +j-1                                          ║";
    // The first part of a dialogue is the entry's letter and the location, the parts after it are
    // answers. The last one ends in Esc or is a bare Enter, at the first question or the second.
    // In "7\x1b" the field is left with a digit already typed, which must be dropped. An accepted
    // first value, such as "5\r", must not reach the location either.
    const std::vector<std::string> dialogues[] = {
        {"p1", "\x1b"},           {"p1", "5\r", "\x1b"},  {"p1", "\r"},     {"p1", "5\r", "\r"},
        {"r2", "7\x1b"},          {"t1", "2\r", "9\x1b"}, {"e1", "\x1b"},   {"e2", "1\r", "\r"},
        {"x1", "\x1b"},           {"x2", "\r"},           {"y1", "3\x1b"},  {"y2", "\r"},
    };
    for (const std::vector<std::string>& dialogue : dialogues) {
        std::string name;
        for (const std::string& part : dialogue) name += part;
        Harness h;
        h.type("r1").type("3\r4\r").type("r2").type("1\r-1\r");
        for (const std::string& part : dialogue) h.type(part);
        // Runs when the calculator waits for its next key, after the dialogue has ended. Both
        // locations must show what they held before it.
        h.then([&] {
            EXPECT_EQ(panelLine1(h), "") << name << ": back in the menu loop, the prompt erased";
            for (int r = 6; r <= 9; ++r) EXPECT_ROW(h, r, location1[r - 6]) << name;
            EXPECT_ROW(h, 12, location2) << name;
        });
        // If a dialogue were still open, Down would go to its field and the highlight would stay
        // at 1. Position 2 proves that the menu received it.
        h.press(DOWN);  // the next key is read by the menu loop
        runCalculator(h);
        EXPECT_EQ(highlighted(h), 2) << name;
        EXPECT_EQ(h.sound.beeps(), 0) << name;
    }
}

TEST(ComplexCalculator, ATypedTextThatHoldsNoNumberIsRefusedAndAMagnitudeOf0IsANumber) {
    Harness h;
    // Location 1 is filled first, so that the zeros checked at the end can come from the second
    // entry alone and not from an untouched location.
    h.type("p1").type("5\r30\r");
    // "ab" gets the field's tone and the field again; magnitude 0 has no
    // logarithm, and nothing is reported.
    h.type("p1").type("ab\r").then([&] {
        EXPECT_EQ(h.sound.tones(), 1);
        EXPECT_EQ(panelLine1(h), "Magnitude = █");
    });
    // The 0 goes into the same field that refused "ab", since the dialogue stays at that question
    // until it gets a number.
    h.type("0\r").type("47\r").then([&] {
        EXPECT_ROW(h, 25, "ESC - Exit");
        EXPECT_ROW(h, 9, "║(X) xⁿ              ║║│ Exp.                                                  ║");
    });
    runCalculator(h);
    EXPECT_EQ(h.program.complex.location(1).magnitude, 0.0f);
    // The angle is kept as typed although a magnitude of 0 gives it no effect on the rectangular
    // form.
    EXPECT_EQ(h.program.complex.location(1).angle, 47.0f);
    EXPECT_EQ(h.program.complex.location(1).real, 0.0f);
    EXPECT_EQ(h.program.complex.location(1).expReal, 0.0f);
    EXPECT_EQ(h.sound.beeps(), 0);
}

TEST(ComplexCalculator, EntriesAndPowersTakeValuesAsPrintedOnParts) {
    Harness h;
    h.type("r1").type("4k7\r-2k2\r").then([&] {
        EXPECT_EQ(h.program.complex.location(1).real, 4700.0f);
        EXPECT_EQ(h.program.complex.location(1).imaginary, -2200.0f);
    });
    h.type("x1").type("2R\r");  // squared: the magnitude 4700² + 2200²
    runCalculator(h);
    // 4700² + 2200² = 22090000 + 4840000 = 26930000. Neighbouring single-precision numbers are 2
    // apart at this size, so a margin of 10 leaves room for rounding and for little else.
    EXPECT_NEAR(h.program.complex.location(1).magnitude, 26930000.0f, 10.0f);
    // No tone means that the letters k and R were accepted by the fields and not refused as keys.
    EXPECT_EQ(h.sound.tones(), 0);
}

TEST(ComplexCalculator, AFailingStepIsReportedAndTheCalculatorCarriesOn) {
    Harness h;
    h.type("p1").type("5\r30\r");
    // 1 + j1 minus 1 + j1 is 0 + j0, a number: nothing is reported.
    h.type("r1").type("1\r1\r").type("r2").type("1\r1\r").type("-").then([&] {
        EXPECT_ROW(h, 25, "ESC - Exit");
        EXPECT_ROW(h, 6, "║(R)ectangular Form  ║║│ Polar 0 ▐_ 0                                          ║");
        EXPECT_ROW(h, 7, "║(T)rigonometric Form║║1 Rect. 0 +j 0                                          ║");
        EXPECT_ROW(h, 9, "║(X) xⁿ              ║║│ Exp.                                                  ║");
    });
    // A typed text that cannot be read is reported and counts as 0.
    h.type("r2").type("2\r1E400\r").then([&] { EXPECT_ROW(h, 25, "ERROR - Overflow.  Press any key..."); });
    h.type(" ");
    h.type("x1").type("1E400\r").then([&] { EXPECT_ROW(h, 25, "ERROR - Overflow.  Press any key..."); });
    h.type(" ");
    runCalculator(h);
    // Location 1 held 0 + j0 and the unreadable power counted as 0, so the result is 1 at 0
    // degrees. In location 2 the 2 typed before the failing part is kept and the imaginary part
    // becomes 0.
    EXPECT_ROW(h, 6, "║(R)ectangular Form  ║║│ Polar 1 ▐_ 0                                          ║");
    EXPECT_ROW(h, 11, "║(A) Argand Diagram  ║║│ Polar 2 ▐_ 0                                          ║");
    EXPECT_ROW(h, 12, "║                    ║║2 Rect. 2 +j 0                                          ║");
    // One beep for each of the two reports; the subtraction that gave 0 + j0 adds none.
    EXPECT_EQ(h.sound.beeps(), 2);
}

TEST(ComplexCalculator, ALongNumberAtTheEndOfTheTrigonometricRowGoesToTheNextRow) {
    Harness h;
    // "1.23457E20" fills the ten characters of its field exactly. With the angle printed twice as
    // 1.234568E+07, the trigonometric row becomes longer than the panel.
    h.type("p2").type("1.23457E20\r").type("12345678\r");
    runCalculator(h);
    EXPECT_EQ(h.text(13, 24, 80), "│ Trig. 1.23457E+20 (Cos 1.234568E+07 +j Sin            ║");
    // The number that does not fit is moved whole and continues from column 1 of the next row,
    // over the frame and the menu, instead of being split at the edge.
    EXPECT_EQ(h.text(14, 1, 15), " 1.234568E+07 )");
}

TEST(ComplexCalculator, TheArgandEntryRebuildsTheScreenAndLeavesTheMessageLineEmpty) {
    struct Case { std::vector<Text> keys; int position; };
    // The letter opens the diagram and leaves the highlight at 1. Two Ups go from 1 through 8 to
    // 7, where Enter opens the same entry. The highlight must come back where it was in both
    // cases.
    for (const Case& c : {Case{{"a"}, 1}, Case{{UP, UP, ENTER}, 7}}) {
        Harness h;
        // The diagram is drawn in display mode 2, so the test display is given that mode before
        // the calculator starts.
        h.display.modes = {2};
        h.type("r1").type("3\r4\r");
        for (const Text& k : c.keys) h.press(k);
        h.then([&] { EXPECT_EQ(h.display.mode(), 2); }).press(" ");  // the diagram, until a key
        runCalculator(h);
        EXPECT_ROW(h, 1, "┌──────────┬────────────────────────────────────────────────────────┬──────────┐");
        // The redrawn frame has no "Message" title, unlike the one drawn on opening. The values in
        // both locations must still be there after the change of mode and back.
        EXPECT_ROW(h, 4, "╔═════╡Complex  ╞════╗╔════════════════════════════════════════════════════════╗");
        EXPECT_ROW(h, 6, "║(R)ectangular Form  ║║│ Polar 5 ▐_ 53.1301                                    ║");
        EXPECT_ROW(h, 13, "║+-*/ Basic Stuff    ║║│ Trig. 0 (Cos 0 +j Sin 0 )                             ║");
        EXPECT_ROW(h, 25, "");
        EXPECT_EQ(highlighted(h), c.position);
    }
}

TEST(ComplexCalculator, EnterAtTheEighthPositionDoesNothing) {
    Harness h;
    // Up from position 1 wraps to 8, which belongs to no entry, so Enter has nothing to open and
    // the exit hint stays.
    h.press(UP, ENTER);
    runCalculator(h);
    EXPECT_EQ(panelLine1(h), "");
    EXPECT_ROW(h, 25, "ESC - Exit");
    EXPECT_EQ(highlighted(h), 0);
}

}  // namespace
}  // namespace ohm::test
