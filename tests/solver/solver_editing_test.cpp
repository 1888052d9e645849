// The solver's screen and its editing keys: the help panels, the status
// fields, the formula display with its cursor and its cut at row 24, and the
// token table's limit.
#include <gtest/gtest.h>

#include "solver_story.h"

namespace ohm::test {
namespace {

using namespace keys;

// This story enters with F2 from the main menu on a bare Harness, not through SolverStory, so the
// solver starts on the records of a new program.
TEST(SolverScreen, OpensWithItsPanelsStatusFieldsAndAnEmptyFormula) {
    Harness h;
    h.press(F(2));
    h.runProgram();
    EXPECT_ROW(h, 4, "╔═════╡ Editing ╞════╗╔════════════════════╡Functions╞═════════════════════════╗");
    EXPECT_ROW(h, 5, "║ ← Cursor left      ║║ S- Sin      ^- Power of        F1- Solve Formula       ║");
    EXPECT_ROW(h, 6, "║ → Cursor right     ║║ C- Cos      P- Pi              F2- Solve for Limits    ║");
    EXPECT_ROW(h, 7, "║ DEL - Delete       ║║ T- Tan      D- Random Num      F3- Save Results        ║");
    EXPECT_ROW(h, 8, "║ INS - Insert       ║║ A- ArcTan   \\  Parallel        F4- View Results        ║");
    EXPECT_ROW(h, 9, "║ BS - Backspace     ║║ M- 10ⁿ      [] Parentheses     F5- Print Results       ║");
    EXPECT_ROW(h, 10, "║ Home/End           ║║ R- √        TAB- Deg/Rad       F6- List Formula        ║");
    EXPECT_ROW(h, 11, "║                    ║║ Q- x²       X/Y Variables      F7- Load Formula        ║");
    EXPECT_ROW(h, 12, "║ ESC - Quit         ║║ L- Log10    +-*/               F8- Save Formula        ║");
    EXPECT_ROW(h, 13, "║                    ║║ H- Loge     B- Absolute        F9- Erase Formula       ║");
    EXPECT_ROW(h, 14, "║Alt-P Printer ON/OFF║║ E- eⁿ       N-Number           F10- Graph results      ║");
    EXPECT_ROW(h, 15, "╚════════════════════╝╚═══════════╡Angular-Degrees╞═══╡Printer OFF╞════════════╝");
    EXPECT_ROW(h, 16, "Formula :");
    // "Formula : " fills columns 1 to 10, so the cursor of an empty formula stands in column 11.
    // The row text above ends at the colon and does not cover this cell.
    EXPECT_TRUE(h.console.cell(16, 11).ch == ' ' && h.console.cell(16, 11).fg == 0 && h.console.cell(16, 11).bg == 7)
        << "the cursor after the last token is an inverse blank";
    for (int row = 17; row <= 25; ++row) EXPECT_ROW(h, row, "");
    // Codes 27 and 26 are also the control characters Esc and Ctrl-Z; the cells must hold them as
    // arrow glyphs.
    EXPECT_EQ(h.console.charAt(5, 3), 27);
    EXPECT_EQ(h.console.charAt(6, 3), 26);
}

// One key sequence and its outcome. The story becomes the GoogleTest case name, so it must be
// unique and hold just letters, digits or underscores.
struct EditCase {
    const char* story;
    std::vector<std::string> start;  // the formula before the keys, cursor after it
    std::vector<Text> keys;
    std::vector<std::string> tokens;
    // A zero-based token index; a value equal to the number of tokens means the place after the
    // last one.
    int cursor;
};

class SolverEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(SolverEditing, KeysChangeTheTokensAndTheCursor) {
    const EditCase& c = GetParam();
    SolverStory s;
    Formula f;
    for (const std::string& t : c.start) f.tokens[static_cast<std::size_t>(f.tokenCount++)] = utf8ToCp437(t);
    f.cursor = f.tokenCount;
    s.r.formula = f;
    for (const Text& k : c.keys) s.h.press(k);
    s.run();
    EXPECT_EQ(s.tokens(), c.tokens);
    EXPECT_EQ(s.r.formula.cursor, c.cursor);
    // A deletion has to clear the entry it vacates: X + Y without its X is "+", "Y" and an empty
    // third entry, not a second "Y".
    EXPECT_TRUE(s.endEntriesEmpty());
}

const std::vector<std::string> XPY = {"X", "+", "Y"};

INSTANTIATE_TEST_SUITE_P(
    Keys, SolverEditing,
    ::testing::Values(
        EditCase{"EmptyFormulaStaysEmpty", {}, {LEFT, RIGHT, HOME, END, DEL, BACKSPACE}, {}, 0},
        EditCase{"LetterKeysInEitherCase", {}, {"s", "C", "t", "A", "m", "R", "l", "H", "e", "B"},
                 {"Sin", "Cos", "Tan", "ArcTan", "10^", "√", "Log", "Loge", "e^", "Abs"}, 10},
        EditCase{"SignBracketAndVariableKeys", {}, {"+", "-", "*", "/", "\\", "x", "y", "[", "]", "^", "p", "d"},
                 {"+", "-", "*", "/", "\\\\", "X", "Y", "(", ")", "^", "π", "Rnd#"}, 12},
        EditCase{"OtherKeysAreIgnored", {"X"}, {"Z", "1", " ", "=", PGUP, F(11), ctrlF(1)}, {"X"}, 1},
        EditCase{"TokenKeyOverwritesTheTokenUnderTheCursor", XPY, {HOME, RIGHT, "S"}, {"X", "Sin", "Y"}, 2},
        EditCase{"QOnTheLastTokenReplacesItAndAppendsTwo", XPY, {LEFT, "Q"}, {"X", "+", "^", "2"}, 4},
        EditCase{"QInTheMiddleOverwritesTwoTokens", {"X", "+", "Y", "-", "X"}, {HOME, RIGHT, "q"},
                 {"X", "^", "2", "-", "X"}, 3},
        EditCase{"CursorStopsAtBothEnds", XPY, {RIGHT, RIGHT, HOME, LEFT, LEFT, "S"}, {"Sin", "+", "Y"}, 1},
        EditCase{"EndGoesAfterTheLastToken", XPY, {HOME, END, "*"}, {"X", "+", "Y", "*"}, 4},
        EditCase{"InsOpensAPlaceholderThatATokenFills", XPY, {HOME, RIGHT, INS}, {"X", " ", "+", "Y"}, 1},
        EditCase{"InsThenTokenPutsATokenBetween", XPY, {HOME, RIGHT, INS, "*"}, {"X", "*", "+", "Y"}, 2},
        EditCase{"InsAfterTheLastTokenDoesNothing", XPY, {INS}, XPY, 3},
        EditCase{"DelRemovesTheTokenUnderTheCursor", XPY, {HOME, DEL}, {"+", "Y"}, 0},
        EditCase{"DelAfterTheLastTokenRemovesTheLast", XPY, {DEL, DEL}, {"X"}, 1},
        EditCase{"BackspaceRemovesTheLastTokenWhereverTheCursorIs", XPY, {HOME, BACKSPACE}, {"X", "+"}, 0},
        EditCase{"BackspaceBringsTheCursorBackToTheEnd", XPY, {BACKSPACE, BACKSPACE, "Y"}, {"X", "Y"}, 2},
        EditCase{"NumberWithoutItsBlanks", {"X", "*"}, {"N", " ", "1", "2", ".", "5", " ", ENTER}, {"X", "*", "12.5"}, 3},
        EditCase{"NumberAbandonedWithEscIsAnEmptyToken", {"X"}, {"n", "7", ESC, "+"}, {"X", "", "+"}, 3},
        EditCase{"NumberOverwritesLikeATokenKey", XPY, {LEFT, "N", "4", "2", ENTER}, {"X", "+", "42"}, 3},
        EditCase{"NumberAsPartsPrintItIsWrittenAsItsValue", {"X", "*"}, {"N", "4", "k", "7", ENTER}, {"X", "*", "4700"}, 3},
        EditCase{"NumberWithAPrefixLetterAlone", {}, {"N", "1", "0", "0", "n", ENTER, "+", "n", "2", "R", "2", ENTER},
                 {".0000001", "+", "2.2"}, 3},
        EditCase{"TextThatIsNoNumberIsAskedAgain", {"X"},
                 {"N", "4", ",", "7", ENTER, "1", "2", "a", ENTER, "1", "E", "3", ENTER}, {"X", "1E3"}, 2}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.story); });

TEST(SolverScreen, FormulaShowsItsTokensRunTogetherWithTheCursorTokenInInverse) {
    SolverStory s;
    s.h.press("s", "[", "x", "+");
    s.number("12.5");
    // After the bracket the cursor is at index 6, so two LEFTs put it on the number at index 4.
    // From column 11 the text runs Sin 11-13, bracket 14, X 15, plus 16, number 17-20, bracket 21,
    // which leaves column 22 for the blank at the end.
    s.h.press("]", LEFT, LEFT).then([&] {
        EXPECT_ROW(s.h, 16, "Formula : Sin(X+12.5)");
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(s.inverse(16, column), column >= 17 && column <= 20) << "the number, column " << column;
    });
    s.h.press(LEFT).then([&] {
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(s.inverse(16, column), column == 16) << "only the + under the cursor, column " << column;
    });
    s.h.press(END).then([&] { EXPECT_TRUE(s.inverse(16, 22)) << "a blank after the last token"; });
    s.run();
    // The drawing has to put the normal foreground back after its inverse cells, or later output
    // would take the swapped colours.
    EXPECT_EQ(s.h.app.platform.console.foreground(), s.h.app.settings.foregroundColour);
}

// The label's 10 characters and the 240 of the tokens make three full rows and 10 cells of row 19.
// The wrap goes by column, not by token, so the twelfth "ArcTan" is cut after "ArcT".
TEST(SolverScreen, LongFormulaWrapsOntoTheFollowingRows) {
    SolverStory s;
    for (int i = 0; i < 40; ++i) s.h.press("A");  // 40 × "ArcTan": 240 characters
    s.run();
    EXPECT_ROW(s.h, 16, "Formula : ArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcT");
    EXPECT_ROW(s.h, 17, "anArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTan");
    EXPECT_ROW(s.h, 18, "ArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanArcTanAr");
    EXPECT_ROW(s.h, 19, "cTanArcTan");
    EXPECT_TRUE(s.inverse(19, 11));
}

// 68 ten-character numbers fill the formula rows up to column 50 of row 24.
void fillToColumn50OfRow24(SolverStory& s) {
    Formula f;
    // With the label this makes 690 characters: eight full rows, 16 to 23, and 50 cells of row 24.
    for (int i = 0; i < 68; ++i) f.tokens[static_cast<std::size_t>(f.tokenCount++)] = "1234567890";
    f.cursor = f.tokenCount;
    s.r.formula = f;
}

// A token ending in column 59 stays and one ending in column 60 goes, but the drawing shows it
// before taking it out of the table. So X is still visible when the count is back at 70, and the
// next drawing, here after HOME, removes it from the screen.
TEST(SolverScreen, TokenEndingInColumn60OfRow24IsShownOnceAndDropped) {
    SolverStory s;
    fillToColumn50OfRow24(s);
    s.h.press("A", "S").then([&] {
        // "ArcTan" ends in column 56 and "Sin" in column 59: both stay.
        EXPECT_EQ(s.h.text(24, 51, 60), "ArcTanSin ");
        EXPECT_EQ(s.r.formula.tokenCount, 70);
    });
    s.h.press("X").then([&] {
        EXPECT_EQ(s.h.text(24, 51, 60), "ArcTanSinX") << "drawn by the drawing that removes it";
        EXPECT_EQ(s.r.formula.tokenCount, 70);
        EXPECT_EQ(s.r.formula.tokens[70], "");
    });
    s.h.press(HOME).then([&] { EXPECT_EQ(s.h.text(24, 51, 60), "ArcTanSin "); });
    s.run();
    EXPECT_EQ(s.r.formula.tokenCount, 70);
    EXPECT_TRUE(s.endEntriesEmpty());
}

TEST(SolverScreen, FormulaTooLongForItsRowsNeverReachesTheMessageLine) {
    SolverStory s;
    Formula f;  // as a formula file can hold it: 300 × "ArcTan" and a token of 900 characters
    for (int i = 0; i < 300; ++i) f.tokens[static_cast<std::size_t>(f.tokenCount++)] = "ArcTan";
    f.tokens[static_cast<std::size_t>(f.tokenCount++)] = Text(900, '7');
    f.cursor = 0;
    s.r.formula = f;
    // The first drawing keeps the 118 tokens that end inside row 24; as after
    // an Ins, every further drawing drops the last token past column 60.
    s.h.press(LEFT).then([&] {
        // Rows 16 to 24 leave 710 cells after the label; 118 tokens take 708 and end in column 78.
        // LEFT moves nothing at index 0 but draws again, which gives 117, and the drawing after
        // END gives 116.
        EXPECT_ROW(s.h, 25, "");
        EXPECT_EQ(s.r.formula.tokenCount, 117);
    });
    s.h.press(END);
    s.run();
    EXPECT_ROW(s.h, 25, "");
    EXPECT_EQ(s.r.formula.tokenCount, 116);
    EXPECT_TRUE(s.endEntriesEmpty());
}

TEST(SolverScreen, KeysThatWouldOverfillTheTokenTableBeepAndChangeNothing) {
    SolverStory s;
    Formula f;  // 500 empty numbers (N then Enter, 500 times) take no room on the screen
    f.tokenCount = 500;
    f.cursor = 500;
    s.r.formula = f;
    // At index 500 there is no room for X, Q or N, and INS at the start would make 501 tokens.
    // After END and LEFT the cursor is at 499, where the "^" of Q would fit but its "2" would not,
    // so neither is written.
    s.h.press("X", "Q", "N", HOME, INS, END, LEFT, "Q").then([&] {
        EXPECT_EQ(s.h.sound.beeps(), 5);
        EXPECT_ROW(s.h, 25, "") << "N asks for no number";
        EXPECT_EQ(s.r.formula.tokenCount, 500);
    });
    // Backspace leaves 499 tokens with the cursor at their end. LEFT goes to 498, and Q fills 498
    // and 499 without a beep.
    s.h.press(BACKSPACE, LEFT, "Q");
    s.run();
    EXPECT_EQ(s.h.sound.beeps(), 5);
    EXPECT_EQ(s.r.formula.tokenCount, 500);
    EXPECT_EQ(s.r.formula.tokens[498], "^");
    EXPECT_EQ(s.r.formula.tokens[499], "2");
    EXPECT_EQ(s.r.formula.tokens[500], "");
}

TEST(SolverScreen, StatusFieldsFollowTabAndAltP) {
    SolverStory s;
    s.h.press(TAB).then([&] { EXPECT_EQ(s.h.text(15, 35, 51), "╡Angular-Radians╞"); });
    s.h.press(TAB).then([&] { EXPECT_EQ(s.h.text(15, 35, 51), "╡Angular-Degrees╞"); });
    s.h.press(alt('P')).then([&] { EXPECT_EQ(s.h.text(15, 55, 67), "╡Printer ON ╞"); });
    s.h.press(alt('P')).then([&] { EXPECT_EQ(s.h.text(15, 55, 67), "╡Printer OFF╞"); });
    s.h.press(alt('P'));
    s.run();
    // Degrees is 'D' after two TABs but 0 before the first one, so code that reads this field must
    // take both as degrees.
    EXPECT_EQ(s.r.switches.solverAngleMode, 'D');
    EXPECT_EQ(s.r.switches.printerEcho, 1);
}

TEST(SolverScreen, FormulaSwitchesAndTextsSurviveLeavingButThePrinterIsOffAgain) {
    Harness h;
    // These records belong to the program, so they outlive the solver screen between the two F2
    // keys.
    SolverRecords& r = h.program.solver;
    EXPECT_EQ(r.switches.solverAngleMode, 0) << "degrees at program start";
    h.press(F(2), "x", "*", TAB, alt('P'), ESC).then([&] {
        EXPECT_ROW(h, 4, "╔═════╡Main Menu╞════╗╔════════════════════╡ Message ╞═════════════════════════╗");
    });
    h.press(F(2)).then([&] {
        EXPECT_ROW(h, 16, "Formula : X*");
        EXPECT_EQ(h.text(15, 35, 67), "╡Angular-Radians╞═══╡Printer OFF╞");
    });
    h.runProgram();
    EXPECT_EQ(r.formula.tokenCount, 2);
    EXPECT_EQ(r.switches.solverAngleMode, 'R');
}

}  // namespace
}  // namespace ohm::test
