// Solving once (F1), tabulating (F2), viewing the table (F4) and the graph
// key without results (F10).
#include <gtest/gtest.h>

#include <functional>

#include "solver_story.h"

namespace ohm::test {
namespace {

using namespace keys;

// Copies just the first resultCount slots of the table, so one comparison with an expected vector
// checks the count and the values together. Slots beyond the count are left out, and tests that
// care about them read t.results directly.
std::vector<double> storedResults(const SolverStory& s) {
    const ResultsTable& t = s.r.resultsTable;
    return {t.results.begin(), t.results.begin() + t.resultCount};
}

// One solve with F1. answers and prompts are paired by index and the test loops over answers, so
// prompts needs at least as many entries. A text that is refused takes an entry of its own, with
// the same prompt repeated for the next try.
struct SolveCase {
    const char* story;
    std::vector<std::string> formula;
    std::vector<std::string> answers;  // typed into the prompts in turn
    std::vector<std::string> prompts;  // the prompt shown before each answer
    const char* shown;                 // the message line with the result
};

class SolveOnce : public ::testing::TestWithParam<SolveCase> {};

// Presses, answers and checks are queued first and played by run(), each check running when the
// program asks for the key after it. What is expected about the final state therefore has to stand
// after run().
TEST_P(SolveOnce, AsksForTheVariablesInTheFormulaAndShowsTheResult) {
    const SolveCase& c = GetParam();
    SolverStory s;
    s.setFormula(c.formula);
    // Both flags start at 1 so that the zeros expected at the end prove that solving once clears
    // them; from 0 the test would pass without any clearing.
    s.r.resultsTable.xRangeEntered = 1;
    s.r.resultsTable.yRangeEntered = 1;
    s.h.press(F(1));
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        // rfind with position 0 can match only at the start of the row, so this is a prefix test
        // that leaves whatever follows the prompt open. The index is captured by value because the
        // check runs inside run(), after the loop variable is gone.
        s.h.then([&, i] { EXPECT_EQ(s.h.row(25).rfind(c.prompts[i], 0), 0u) << s.h.row(25); });
        s.answer(c.answers[i]);
    }
    // The "k" answers "Press any key", and the row must then be blank.
    s.h.then([&] { EXPECT_ROW(s.h, 25, c.shown); }).press("k").then([&] { EXPECT_ROW(s.h, 25, ""); });
    s.run();
    EXPECT_EQ(s.r.resultsTable.xRangeEntered, 0);
    EXPECT_EQ(s.r.resultsTable.yRangeEntered, 0);
}

// A number that is not negative has a blank in the place of its sign, hence two blanks in "Result
// =  6" but one in "Result = -5.5" (2 - 7.5). The parts notation works out as 4k7 = 4700 and 2R2 =
// 2.2, so the difference is 4697.8. An empty formula is no error and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolveOnce,
    ::testing::Values(
        SolveCase{"OnlyX", {"X", "*", "2"}, {"3"}, {"Enter a value for X : "}, "Result =  6   Press any key.."},
        SolveCase{"XAndY", {"X", "-", "Y"}, {"2", "7.5"}, {"Enter a value for X : ", "Enter a value for Y : "},
                  "Result = -5.5   Press any key.."},
        SolveCase{"OnlyY", {"Y", "/", "4"}, {"1"}, {"Enter a value for Y : "}, "Result =  .25   Press any key.."},
        SolveCase{"SineOfThirtyDegrees", {"Sin", "X"}, {"30"}, {"Enter a value for X : "},
                  "Result =  .5   Press any key.."},
        SolveCase{"ValuesAsPrintedOnParts", {"X", "-", "Y"}, {"4k7", "2R2"},
                  {"Enter a value for X : ", "Enter a value for Y : "}, "Result =  4697.8   Press any key.."},
        // A text that is no value gets the field's tone and the field again.
        SolveCase{"NoValueAskedAgain", {"X", "*", "2"}, {"4,7", "3"}, {"Enter a value for X : ", "Enter a value for X : "},
                  "Result =  6   Press any key.."},
        SolveCase{"NoVariables", {"π"}, {}, {}, "Result =  3.141592653589793   Press any key.."},
        SolveCase{"EmptyFormula", {}, {}, {}, "Result =  0   Press any key.."}),
    [](const ::testing::TestParamInfo<SolveCase>& p) { return std::string(p.param.story); });

// The formula contains X, yet the first thing on row 25 after F1 is the error, so the check of the
// formula comes before any prompt. The cursor counts tokens from 0: "Sin" is 0 and the offending
// "0" is 1.
TEST(SolveOnceStory, FailedCheckPutsTheCursorOnTheOffendingTokenAndAsksNothing) {
    SolverStory s;
    s.setFormula({"Sin", "0", "+", "X"});
    s.h.press(F(1)).then([&] {
        EXPECT_ROW(s.h, 25, "Operand must be a number, variable, bracket or Rnd# - Press any key...");
    });
    s.h.press("k").then([&] { EXPECT_TRUE(s.inverse(16, 14)) << "the cursor on the 0\n" << s.h.dump(); });
    s.run();
    EXPECT_EQ(s.r.formula.cursor, 1);
}

// Three solves share one story, so later ones see what earlier ones stored. The empty answer
// leaves row 25 blank, with neither a prompt for Y nor a result. The second solve gives 4 + 5 = 9,
// and the third asks for Y alone, which must leave X at 4 both as a number and as text.
TEST(SolveOnceStory, EmptyAnswerEndsWithoutEvaluatingAndAVariableNotInTheFormulaKeepsItsText) {
    SolverStory s;
    s.setFormula({"X", "+", "Y"});
    s.h.press(F(1));
    s.answer("").then([&] { EXPECT_ROW(s.h, 25, ""); });
    s.h.press(F(1));
    s.answer("4").answer("5").press("k");
    s.run();
    EXPECT_EQ(s.r.result, 9);
    s.setFormula({"Y"});
    s.h.press(F(1));
    s.answer("1").then([&] { EXPECT_ROW(s.h, 25, "Result =  1   Press any key.."); }).press("k");
    s.run();
    EXPECT_EQ(s.r.x, 4) << "X keeps the text typed for it before";
    EXPECT_EQ(s.r.xText, "4");
}

// Alt+P comes before F1 to switch the echo on, and one evaluation uses it up: the label reads OFF
// afterwards and there is exactly one print job. The job holds the value in place of the variable,
// " 3*2" with the blank of the sign before the 3.
TEST(SolveOnceStory, EchoesOneEvaluationToThePrinterAndSwitchesTheEchoOff) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.h.press(alt('P'), F(1));
    s.answer("3").press("k").then([&] { EXPECT_EQ(s.h.text(15, 55, 67), "╡Printer OFF╞"); });
    s.run();
    ASSERT_EQ(s.h.printer.jobs.size(), 1u);
    EXPECT_NE(s.h.printer.jobs[0].find(" 3*2"), std::string::npos) << s.h.printer.jobs[0];
    EXPECT_EQ(s.r.result, 6);
}

// The result starts at 99, so finding 99 at the end shows that the failed run stored nothing.
// Every printer call raises the error while failWith is set. The label is padded to "ON " so that
// both states fill the same 13 columns, 55 to 67.
TEST(SolveOnceStory, PrinterFailureDuringTheEchoShowsNoResultAndLeavesTheEchoOn) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.r.result = 99;
    s.h.printer.failWith = 27;
    s.h.press(alt('P'), F(1));
    s.answer("3").then([&] { EXPECT_ROW(s.h, 25, "ERROR - Out of paper.  Press any key..."); });
    s.h.press("k").then([&] {
        EXPECT_ROW(s.h, 25, "");
        EXPECT_EQ(s.h.text(15, 55, 67), "╡Printer ON ╞");
    });
    s.run();
    EXPECT_EQ(s.r.result, 99);
}

// The range as it is typed, and the results of X*2 over it in table order. An empty list means
// that the range holds no point, which is still a completed table and not an error.
struct RangeCase {
    const char* story;
    const char *start, *stop, *step;
    std::vector<double> results;
};

class TabulateOneVariable : public ::testing::TestWithParam<RangeCase> {};

// Slot 7 is given a leftover value to show that a new table clears the slots it does not fill.
// This works because no case stores more than four results; a range of eight or more points would
// write slot 7 itself. The single pause of 1 second belongs to a table that was completed.
TEST_P(TabulateOneVariable, StoresOneResultPerXOfTheRange) {
    const RangeCase& c = GetParam();
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.r.resultsTable.results[7] = 5;  // from an earlier table
    s.tabulateX(c.start, c.stop, c.step, 10).press("k");
    s.run();
    const ResultsTable& t = s.r.resultsTable;
    EXPECT_EQ(storedResults(s), c.results);
    EXPECT_EQ(t.results[7], 0) << "every slot starts at 0";
    EXPECT_EQ(t.xRangeEntered, 1);
    EXPECT_EQ(t.yRangeEntered, 0);
    EXPECT_ROW(s.h, 25, "Results calculated. Press any key.");
    EXPECT_EQ(s.h.clock.pauses(), std::vector<double>{1});
}

// The cases with tenths guard the last point. Adding .1 three times in binary gives
// .30000000000000004, which lies beyond a stop of .3 and would drop the fourth result. The results
// are compared exactly, so each X has to be the decimal itself. A step leading away from the stop,
// as from 0 to 10 by -1, gives no point instead of running on.
INSTANTIATE_TEST_SUITE_P(
    Ranges, TabulateOneVariable,
    ::testing::Values(RangeCase{"Upwards", "1", "3", "1", {2, 4, 6}},
                      RangeCase{"StartIsStop", "1", "1", "1", {2}},
                      RangeCase{"StartBeyondStop", "3", "1", "1", {}},
                      RangeCase{"StepOfTheWrongSign", "0", "10", "-1", {}},
                      RangeCase{"Downwards", "3", "1", "-1", {6, 4, 2}},
                      RangeCase{"Fractions", ".5", "1.5", ".5", {1, 2, 3}},
                      RangeCase{"TenthsReachTheStop", "0", ".3", ".1", {0, .2, .4, .6}},
                      RangeCase{"TenthsDownwards", ".3", "0", "-.1", {.6, .4, .2, 0}}),
    [](const ::testing::TestParamInfo<RangeCase>& p) { return std::string(p.param.story); });

// The range 0 to 10 by .001 has 10001 points, about twice what the table takes. The last one
// stored is slot 5000 with X = 5 and the result 10, and slot 5001 exists but must stay 0. The
// clock event is off during the work and has to be on again afterwards.
TEST(Tabulate, ShowsTheProgressAndStopsAfter5001Results) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.h.press(F(2));
    s.answer("0").answer("10").answer(".001").then([&] {
        EXPECT_ROW(s.h, 25, "Solving for : X= 0");
        EXPECT_FALSE(s.h.app.platform.clockEventOn());
    });
    // The wait moves the clock by nothing; it separates the two checks so that the second sees the
    // progress line one point further on.
    s.h.wait(0).then([&] { EXPECT_ROW(s.h, 25, "Solving for : X= .001"); });
    // 5100 is more than the 5001 points the table takes, so the run ends at its own limit and "k"
    // answers the final message.
    s.quietPolls(5100).press("k").then([&] { EXPECT_TRUE(s.h.app.platform.clockEventOn()); });
    s.run();
    const ResultsTable& t = s.r.resultsTable;
    EXPECT_EQ(t.resultCount, 5001);
    EXPECT_NEAR(t.results[5000], 10, 1e-9);
    EXPECT_EQ(t.results[5001], 0);
    EXPECT_ROW(s.h, 25, "Results calculated. Press any key.");
}

// The six answers are start, stop and step of X, then the same for Y. With X*10+Y each result
// spells its point, 23 being X = 2 and Y = 3, so a swapped nesting would show as 11, 21, 12 and so
// on.
TEST(Tabulate, TwoVariablesFillTheTableWithXOuterAndYInner) {
    SolverStory s;
    s.setFormula({"X", "*", "10", "+", "Y"});
    s.h.press(F(2));
    s.answer("1").answer("2").answer("1");
    s.answer("1").answer("3").answer("1").then([&] { EXPECT_ROW(s.h, 25, "Solving for : X= 1   Y= 1"); });
    s.quietPolls(10).press("k");
    s.run();
    EXPECT_EQ(storedResults(s), (std::vector<double>{11, 12, 13, 21, 22, 23}));
    EXPECT_EQ(s.r.resultsTable.xRangeEntered, 1);
    EXPECT_EQ(s.r.resultsTable.yRangeEntered, 1);
    EXPECT_ROW(s.h, 25, "Results calculated. Press any key.");
}

// 1k, 2k and 500R are read as 1000, 2000 and 500, which gives three points. No tone may sound,
// since a tone is what a field gives for a text it refuses.
TEST(Tabulate, RangesTakeValuesAsPrintedOnParts) {
    SolverStory s;
    s.setFormula({"X"});
    s.h.press(F(2));
    s.answer("1k").answer("2k").answer("500R");
    s.quietPolls(10).press("k");
    s.run();
    EXPECT_EQ(storedResults(s), (std::vector<double>{1000, 1500, 2000}));
    EXPECT_EQ(s.h.sound.tones(), 0);
}

// Both variants have ten points: the Y range from 0 to 0 by 1 holds a single value, so there is
// one point per X as with one variable. Esc then has to leave the same two results in both, and
// the run still ends with the normal message.
TEST(Tabulate, EscBetweenTwoPointsKeepsTheResultsSoFar) {
    for (bool twoVariables : {false, true}) {
        SolverStory s;
        if (twoVariables) {
            s.setFormula({"X", "+", "Y"});
            s.tabulateX("1", "10", "1", 0).answer("0").answer("0").answer("1");
        } else {
            s.setFormula({"X", "*", "2"});
            s.tabulateX("1", "10", "1", 0);
        }
        s.quietPolls(1).press(ESC, "k");
        s.run();
        EXPECT_EQ(s.r.resultsTable.resultCount, 2) << twoVariables;
        EXPECT_ROW(s.h, 25, "Results calculated. Press any key.");
    }
}

// In the first case X = -1 gives -1, X = 0 fails and X = 1 is not tabulated any more. In the
// second Y runs 1, 0, -1, so 1/1 is kept and the next point fails. Results from before the fault
// stay in the table, and the error flag must be back at 0 at the end.
TEST(Tabulate, FaultStopsTheTableAndEndsWithTheErrorMessage) {
    struct Case {
        std::vector<std::string> formula;
        std::vector<std::string> answers;
        std::vector<double> kept;
        const char* message;
    };
    for (const Case& c : {Case{{"1", "/", "X"}, {"-1", "1", "1"}, {-1}, "ERROR in calulating results. Press any key."},
                          Case{{"X", "/", "Y"},
                               {"1", "1", "1", "1", "-1", "-1"},
                               {1},
                               "ERROR in calculating results. Press any key."}}) {
        SolverStory s;
        s.setFormula(c.formula);
        s.h.press(F(2));
        for (const std::string& a : c.answers) s.answer(a);
        // Two messages follow each other here: the report of the fault itself, and after a key the
        // message that closes the command. Each needs its own key.
        s.quietPolls(1).then([&] { EXPECT_ROW(s.h, 25, "ERROR - Division by zero.  Press any key..."); });
        s.h.press("k").then([&] { EXPECT_ROW(s.h, 25, c.message); });
        s.h.press("k");
        s.run();
        EXPECT_EQ(storedResults(s), c.kept);
        EXPECT_EQ(s.r.errorFlag, 0);
    }
}

// With Y alone the range is still asked for, and the refusal comes after its three answers;
// without variables no question is asked. The count of 7 stands for an earlier table, which a
// refused command must leave alone. No pause is recorded, unlike after a completed table.
TEST(Tabulate, AsksOnlyForTheVariablesThatAreThereAndNeedsX) {
    struct Case {
        std::vector<std::string> formula;
        int answers;
        const char* message;
        const char* after;  // the message line after the key
    };
    for (const Case& c : {Case{{"Y", "*", "2"}, 3, "If using only 1 variable then it must be X.", ""},
                          Case{{"π", "+", "1"}, 0, "No variables defined. Can't solve formula.", ""}}) {
        SolverStory s;
        s.setFormula(c.formula);
        s.r.resultsTable.resultCount = 7;
        s.h.press(F(2));
        for (int i = 0; i < c.answers; ++i) s.answer("1");
        s.h.then([&] {
            EXPECT_ROW(s.h, 25, c.message);
            EXPECT_EQ(s.h.sound.beeps(), 1);
        });
        s.h.press("k");
        s.run();
        EXPECT_EQ(s.h.text(25, 1, 80), std::string(80, ' '));
        EXPECT_EQ(s.r.resultsTable.resultCount, 7);
        EXPECT_EQ(s.r.resultsTable.xRangeEntered, 0);
        EXPECT_TRUE(s.h.clock.pauses().empty());
    }
}

// The stop starts at 9 so that the 0 left by the empty answer can be told from an untouched field.
// Each field is stored as it is answered, so the start of 4 remains although the command ends. The
// range is not marked as entered and the old count of 3 stays.
TEST(Tabulate, EmptyAnswerStoresItsZeroAndEndsTheCommand) {
    SolverStory s;
    s.setFormula({"X"});
    s.r.resultsTable.xStop = 9;
    s.r.resultsTable.resultCount = 3;
    s.h.press(F(2));
    s.answer("4").answer("");
    s.run();
    const ResultsTable& t = s.r.resultsTable;
    EXPECT_EQ(t.xStart, 4);
    EXPECT_EQ(t.xStop, 0);
    EXPECT_EQ(t.xRangeEntered, 0);
    EXPECT_EQ(t.resultCount, 3);
}

// A step of 0 keeps X at 1 for good, and Y from 2 to 1 by 1 has no point. As nothing is ever
// stored, the limit on the number of results could not end this run; the empty Y range has to.
TEST(Tabulate, StepOfZeroOverAnEmptyYRangeEnds) {
    SolverStory s;
    s.setFormula({"X", "+", "Y"});
    s.h.press(F(2));
    s.answer("1").answer("2").answer("0").answer("2").answer("1").answer("1").press("k");
    s.run();
    EXPECT_EQ(s.r.resultsTable.resultCount, 0);
    EXPECT_ROW(s.h, 25, "Results calculated. Press any key.");
}

// The view's line for one variable and for two, as the screen shows them.
std::string oneVariableLine(const std::string& x, const std::string& result) {
    std::string line = " Result for X=" + x + " ";
    // The text before the number takes 14 columns and one blank follows it, so an x of up to 10
    // characters fits. resize would cut a longer one off, which is why lines with numbers in
    // exponent form are written out in full in their test.
    line.resize(25, ' ');
    return line + " is " + result;
}
std::string twoVariableLine(const std::string& x, const std::string& y, const std::string& result) {
    std::string line = " Result for X=" + x + " ";
    line.resize(25, ' ');
    line += "and Y=" + y + " ";
    // "and Y=" starts at column 26, so a y of up to 9 characters still keeps its blank before
    // column 42; a longer one would be cut here too.
    line.resize(41, ' ');
    return line + " is " + result;
}

// Rows 16 to 24 hold nine lines, so X = 1 to 9 make the first page and 10 to 12 the second, on
// rows 16 to 18. The rows below must be blanked, as they held X = 4 to 9 before. The clock event
// is off while the listing waits and on once it has ended.
TEST(ViewResults, ListsOneLinePerXInPagesOfNine) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.tabulateX("1", "12", "1", 12).press("k", F(4)).then([&] {
        EXPECT_ROW(s.h, 16, oneVariableLine(" 1", " 2"));
        EXPECT_ROW(s.h, 24, oneVariableLine(" 9", " 18"));
        EXPECT_ROW(s.h, 25, "Press ESC to exit or SPACE for next screen...");
        EXPECT_FALSE(s.h.app.platform.clockEventOn());
    });
    s.h.press(SPACE).then([&] {
        EXPECT_ROW(s.h, 16, oneVariableLine(" 10", " 20"));
        EXPECT_ROW(s.h, 18, oneVariableLine(" 12", " 24"));
        for (int row = 19; row <= 24; ++row) EXPECT_ROW(s.h, row, "") << "a short last page shows nothing more";
    });
    // "X" typed ahead before the listing ended is dropped, not added to the formula.
    const int tokens = s.r.formula.tokenCount;
    // "k" ends the listing and "X" lies behind it in the script. The check is held until the
    // program really waits for a key, because one run at the next poll could come before the
    // typed-ahead key has been dropped.
    s.h.press("k", "X").whenWaiting([&] {
        EXPECT_ROW(s.h, 17, "");
        EXPECT_ROW(s.h, 25, "");
        EXPECT_TRUE(s.h.app.platform.clockEventOn());
        EXPECT_EQ(s.r.formula.tokenCount, tokens);
    });
    s.run();
    EXPECT_EQ(s.h.console.viewportTop(), 1);
}

TEST(ViewResults, EachRowShowsOnlyItsOwnLine) {
    // The capacitor example: on page 2, X = 3 takes the row of X = .75, and
    // the last page has three rows.
    SolverStory s;
    s.setFormula({"5", "*", "(", "1", "-", "e^", "(", "0", "-", "X", ")", ")"});
    // 0 to 5 by .25 gives 21 points: two pages of nine and a last one of three.
    s.h.press(F(2));
    s.answer("0").answer("5").answer(".25").h.whenWaiting([&] {
        EXPECT_ROW(s.h, 25, "Results calculated. Press any key.");
    });
    s.h.press("k", F(4)).then([&] {
        EXPECT_ROW(s.h, 19, oneVariableLine(" .75", " 2.638167236294926"));
    });
    // The second page starts at 9 * .25 = 2.25, so X = 3 is its fourth line, on row 19. Its result
    // is one character shorter than the one that stood there for X = .75, so a row that was not
    // cleared would show a stray last digit.
    s.h.press(SPACE).then([&] {
        EXPECT_ROW(s.h, 16, oneVariableLine(" 2.25", " 4.473003877190679"));
        EXPECT_ROW(s.h, 19, oneVariableLine(" 3", " 4.75106465816068"));
    });
    s.h.press(SPACE).then([&] {
        EXPECT_ROW(s.h, 18, oneVariableLine(" 5", " 4.966310265004573"));
        for (int row = 19; row <= 24; ++row) EXPECT_ROW(s.h, row, "") << row;
    });
    s.h.press("k");
    s.run();

    // Two variables write no blanks after the result: a shorter result on
    // the next page stands alone all the same.
    SolverStory two;
    two.setFormula({"X", "/", "Y"});
    // Y from 3 to 11 has nine values, so each X fills exactly one page and the second begins with
    // X = 2, Y = 3. Its third line is 2/5 = .4.
    two.tabulateX("1", "2", "1", 0).answer("3").answer("11").answer("1").quietPolls(18).press("k", F(4)).then([&] {
        EXPECT_ROW(two.h, 16, twoVariableLine(" 1", " 3", " .3333333333333333"));
    });
    two.h.press(SPACE).then([&] {
        EXPECT_ROW(two.h, 16, twoVariableLine(" 2", " 3", " .6666666666666666"));
        EXPECT_ROW(two.h, 18, twoVariableLine(" 2", " 5", " .4"));
    });
    two.h.press("k", "k");
    two.run();
}

// X and Y are shown with at most seven digits, the result with all of its own: the same 123456789
// appears in both forms on one line. The long number passes the column where "is" or "and" would
// start, and the rest moves right instead of overwriting it.
TEST(ViewResults, ANumberInExponentFormIsWrittenWholeAndMovesWhatFollowsAlong) {
    SolverStory s;
    s.setFormula({"X"});
    s.tabulateX("123456789", "123456789", "1", 1).press("k", F(4)).then([&] {
        EXPECT_ROW(s.h, 16, " Result for X= 1.234568E+08  is  123456789");
    });
    s.h.press("k");
    s.run();

    SolverStory two;
    two.setFormula({"X", "+", "Y"});
    // A step of 10 from -1.5E-20 goes past the stop of 5 at once, so there is a single point. Its
    // Y is far too small to change 123456789 in a double.
    two.tabulateX("123456789", "123456789", "1", 0).answer("-1.5E-20").answer("5").answer("10").quietPolls(1);
    two.press("k", F(4)).then([&] {
        EXPECT_ROW(two.h, 16, " Result for X= 1.234568E+08 and Y=-1.5E-20  is  123456789");
    });
    two.h.press("k");
    two.run();
}

// Four points fill rows 16 to 19. Row 19 shows that .3 is reached and written as .3, and the blank
// row 20 that nothing follows it.
TEST(ViewResults, XOfADecimalStepReachesTheStop) {
    SolverStory s;
    s.setFormula({"X"});
    s.tabulateX("0", ".3", ".1", 4).press("k", F(4)).then([&] {
        EXPECT_ROW(s.h, 18, oneVariableLine(" .2", " .2"));
        EXPECT_ROW(s.h, 19, oneVariableLine(" .3", " .3"));
        EXPECT_ROW(s.h, 20, "");
    });
    s.h.press("k");
    s.run();
}

// Each X of a decimal step is the decimal typed times its index, so the
// results are those of the decimals: X*10 gives whole numbers.
TEST(ViewResults, EachXOfADecimalStepIsItsDecimal) {
    SolverStory s;
    s.setFormula({"X", "*", "10"});
    s.tabulateX("0", "1", ".1", 11).press("k", F(4)).then([&] {
        EXPECT_ROW(s.h, 22, oneVariableLine(" .6", " 6"));
        EXPECT_ROW(s.h, 23, oneVariableLine(" .7", " 7"));
    });
    s.h.press("k");
    s.run();
    // The comparison is exact on purpose. An X made by adding .1 eight times would be
    // .7999999999999999, and ten times that is not 8.
    EXPECT_EQ(storedResults(s), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Twelve points need two pages, the seventh being X = 2, Y = 1 on row 22. After Esc row 16 must
// still show the first point; a second page would have put X = 2, Y = 4 there. One more key is
// needed to leave the view.
TEST(ViewResults, EscAtAPageBreakEndsTheListing) {
    SolverStory s;
    s.setFormula({"X", "+", "Y"});
    s.tabulateX("1", "2", "1", 0).answer("1").answer("6").answer("1").quietPolls(12).press("k", F(4)).then([&] {
        EXPECT_ROW(s.h, 16, twoVariableLine(" 1", " 1", " 2"));
        EXPECT_ROW(s.h, 22, twoVariableLine(" 2", " 1", " 3"));
    });
    s.h.press(ESC).then([&] {
        EXPECT_ROW(s.h, 16, twoVariableLine(" 1", " 1", " 2")) << "no second page";
    });
    s.h.press("k");
    s.run();
    EXPECT_ROW(s.h, 25, "");
}

// The counter is installed while the first report is already on the screen, so it counts only the
// later ones. Space brings the report of the next row, making it 1, and a 2 would mean that the
// listing went on after Esc. Row 17 keeps the start of its line, because the number that failed
// comes right after it.
TEST(ViewResults, EscAnsweringAnErrorReportEndsTheListing) {
    SolverStory s;
    s.tabulateBeyondSinglePrecision();
    int reports = 0;
    s.h.press(F(4)).then([&] {
        s.h.app.onTrapReport = [&](TrapKind, int) { ++reports; };
        EXPECT_ROW(s.h, 25, "ERROR - Overflow.  Press any key...");
    });
    s.h.press(SPACE).then([&] {
        EXPECT_ROW(s.h, 25, "ERROR - Overflow.  Press any key...") << "another key goes on to the next row";
    });
    s.h.press(ESC).then([&] {
        EXPECT_EQ(reports, 1) << "Esc ended the listing at the report it answered";
        EXPECT_ROW(s.h, 17, " Result for X=");
        EXPECT_ROW(s.h, 18, "");
        EXPECT_ROW(s.h, 25, "Press ESC to exit or SPACE for next screen...");
    });
    s.h.press("k").whenWaiting([&] { EXPECT_ROW(s.h, 25, ""); });
    s.run();
    EXPECT_EQ(reports, 1);
}

// 1D39 is beyond the range of single precision, about 3.4E38, so writing X on the progress line
// already overflows. The formula divides by zero so that any evaluation would add a second report;
// the list holding only error 6 proves that Esc ended the run before it.
TEST(Tabulate, EscAnsweringTheProgressReportEndsTheTabulationAtOnce) {
    SolverStory s;
    s.setFormula({"X", "/", "0"});
    std::vector<int> reports;
    s.h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    s.h.press(F(2));
    s.answer("1D39").answer("2D39").answer("1D39").press(ESC).then([&] {
        EXPECT_ROW(s.h, 25, "ERROR in calulating results. Press any key.");
    });
    s.h.press("k");
    s.run();
    EXPECT_EQ(reports, std::vector<int>{6}) << "no division by zero: the point was not evaluated";
    EXPECT_EQ(s.r.resultsTable.resultCount, 0);
}

TEST(ViewResults, FollowsTheRangesNotTheCountAndNeverReadsPastTheTable) {
    SolverStory s;
    ResultsTable& t = s.r.resultsTable;
    t.xRangeEntered = 1;
    t.xStart = 0;
    t.xStop = 1;
    t.xStep = 0;  // endless
    t.resultCount = 0;
    t.results[5001] = 7;
    s.h.press(F(4));
    // 555 full pages of nine lines are 4995 lines, slots 0 to 4994. The count of 0 does not hold
    // the listing back, and with a step of 0 only the end of the table can stop it.
    for (int page = 0; page < 555; ++page) s.h.press(SPACE);
    // 5002 lines: the last page holds slots 4995-5001 on rows 16-22.
    s.h.then([&] {
        EXPECT_ROW(s.h, 22, oneVariableLine(" 0", " 7"));
        EXPECT_ROW(s.h, 23, "");
        EXPECT_ROW(s.h, 24, "");
        EXPECT_ROW(s.h, 25, "Press ESC to exit or SPACE for next screen...");
    });
    s.h.press("k").whenWaiting([&] { EXPECT_ROW(s.h, 25, "") << "the listing has ended"; });
    s.run();
}

// The table has a count and a result, but the mark for an entered X range is not set. That mark
// decides whether anything is listed, so the rows stay blank.
TEST(ViewResults, ListsNothingWithoutAnXRange) {
    SolverStory s;
    s.r.resultsTable.resultCount = 3;
    s.r.resultsTable.results[0] = 1;
    s.h.press(F(4)).then([&] {
        for (int row = 16; row <= 24; ++row) EXPECT_ROW(s.h, row, "");
    });
    s.run();
}

TEST(GraphResults, WithoutResultsBeepsAndSaysSo) {
    // No range at all, a range without a point, and a range whose first point failed.
    struct Case {
        const char* story;
        std::function<void(SolverStory&)> tabulate;
    };
    // Each entry queues the keys that bring a new story into its state. The last one needs two
    // keys: one for the report of the failed logarithm of -1, one for the message that closes the
    // tabulation.
    const Case cases[] = {
        {"no range", [](SolverStory&) {}},
        {"no point", [](SolverStory& s) { s.setFormula({"X"}); s.tabulateX("3", "1", "1", 0).press("k"); }},
        {"first point failed",
         [](SolverStory& s) { s.setFormula({"Log", "X"}); s.tabulateX("-1", "1", "1", 0).press("k", "k"); }},
    };
    for (const Case& c : cases) {
        SolverStory s;
        c.tabulate(s);
        // The beeps are read inside a check because the tabulation before F10 happens only in
        // run() and may beep itself. Comparing with that number leaves exactly one beep for the
        // graph key.
        int beepsBefore = 0;
        s.h.then([&] { beepsBefore = s.h.sound.beeps(); });
        s.h.press(F(10)).then([&] {
            EXPECT_ROW(s.h, 25, "No results calculated.") << c.story;
            EXPECT_EQ(s.h.sound.beeps(), beepsBefore + 1) << c.story;
        });
        s.h.press("k").then([&] { EXPECT_ROW(s.h, 25, "No results calculated.") << "the message stays"; });
        s.run();
    }
}

}  // namespace
}  // namespace ohm::test
