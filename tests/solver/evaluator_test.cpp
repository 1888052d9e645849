// Evaluation of a formula: results, angle modes, faults, Esc, random draws,
// the printed echo, and the work list's bookkeeping against a plain
// array-shifting model.
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "numbers/number_text.h"
#include "solver/evaluation_rig.h"
#include "solver/formula.h"
#include "support/case_name.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm {
namespace {

using test::Harness;

using rig::formulaOf;

// The evaluator's angle mode is one character. The model treats R as radians and everything else
// as degrees, and a row in the table below passes 0 to hold the real evaluator to that.
constexpr char DEGREES = 'D';
constexpr char RADIANS = 'R';
// The same literal that Rig stores in the settings, so an expected value built from it, such as PI
// / 4, starts from the same double as the evaluation.
constexpr double PI = 3.141592653589793;

// One formula with its variables and what must come out. The fault count does double duty: it is
// the number of reports expected and the number of keys pressed to answer them.
struct ResultCase {
    std::string story;
    std::vector<std::string_view> tokens;
    double x, y;
    char angleMode;
    double expected;
    double tolerance;  // 0: exactly
    int faults;        // reports by the solver's trap
};

class EvaluateFormula : public ::testing::TestWithParam<ResultCase> {};

// Runs one row through the evaluator with the echo off. Beeps, the faulted flag and the keys left
// over are all checked against the fault count, so a fault that is swallowed or reported twice
// shows up even where the result happens to be right.
TEST_P(EvaluateFormula, GivesTheResultOfTheTextReductions) {
    EvaluationScratch scratch;
    const ResultCase& c = GetParam();
    const Formula formula = formulaOf(c.tokens);
    Harness h;
    // A report waits for one key. If an expected report does not come, its key stays in the queue
    // and the check for no keys left fails.
    for (int k = 0; k < c.faults; ++k) h.press("k");
    EvaluationSettings settings{c.angleMode, 0};
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, c.x, c.y); }));
    if (c.tolerance == 0) {
        // Compared bit for bit. This works for rows such as .1+.2 giving 0.3 because each step's
        // result is turned into text and read back, which drops the last binary digits of the sum.
        EXPECT_EQ(outcome.result, c.expected);
    } else {
        EXPECT_NEAR(outcome.result, c.expected, c.tolerance);
    }
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_FALSE(outcome.printerFailed);
    EXPECT_EQ(outcome.faulted, c.faults > 0);
    EXPECT_EQ(h.sound.beeps(), c.faults);
    EXPECT_EQ(h.keyboard.keysLeft(), 0u);
}

// Operators are taken strictly from the left, so 2+3*4 is 5*4 = 20. A function takes the single
// token after it, so Sin X^2 at 30 is .5^2 = .25. A failed operation keeps its left operand, while
// a failed function loses its argument and its own token stands in as a number: after the root of
// -4 fails, the root sign reads as 0 and 0+1 gives 1, whereas the failed ten-to-the-power token
// reads as 10 and gives 11. The largest negative X faults twice, once in the addition and once
// when the final entry is read, which leaves 0.
const std::vector<ResultCase> RESULT_CASES = {
    {"no precedence", {"2", token::PLUS, "3", token::TIMES, "4"}, 0, 0, DEGREES, 20, 0, 0},
    {"powers left to right", {"2", token::POWER, "3", token::POWER, "2"}, 0, 0, DEGREES, 64, 0, 0},
    {"subtractions left to right", {"1", token::MINUS, "2", token::MINUS, "3"}, 0, 0, DEGREES, -4, 0, 0},
    {"function binds to the one token after it", {token::SIN, token::X, token::POWER, "2"}, 30, 0, DEGREES,
     0.25, 1e-15, 0},
    {"root before the addition", {token::SQUARE_ROOT, token::X, token::PLUS, "1"}, 16, 0, DEGREES, 5, 0, 0},
    {"sine of a bracket", {token::SIN, token::OPEN_BRACKET, token::X, token::PLUS, "1", token::CLOSE_BRACKET},
     29, 0, DEGREES, 0.5, 1e-15, 0},
    {"function where an operator is expected", {"2", token::SIN, token::X}, 30, 0, DEGREES, 2, 0, 0},
    {"inner bracket first",
     {"2", token::TIMES, token::OPEN_BRACKET, "1", token::PLUS, token::OPEN_BRACKET, "3", token::MINUS, "1",
      token::CLOSE_BRACKET, token::CLOSE_BRACKET},
     0, 0, DEGREES, 6, 0, 0},
    {"bracket content left to right",
     {token::OPEN_BRACKET, "1", token::PLUS, "2", token::TIMES, "3", token::CLOSE_BRACKET, token::MINUS, "1"}, 0,
     0, DEGREES, 8, 0, 0},
    {"brackets side by side",
     {token::OPEN_BRACKET, "1", token::PLUS, "2", token::CLOSE_BRACKET, token::TIMES, token::OPEN_BRACKET, "3",
      token::PLUS, "4", token::CLOSE_BRACKET},
     0, 0, DEGREES, 21, 0, 0},
    {"parallel combination", {"10", token::PARALLEL, "10"}, 0, 0, DEGREES, 5, 0, 0},
    {"decimal logarithm", {token::LOG, "100"}, 0, 0, DEGREES, 2, 0, 0},
    {"natural logarithm", {token::LOGE, "1"}, 0, 0, DEGREES, 0, 0, 0},
    {"e to the one", {token::E_POWER, "1"}, 0, 0, DEGREES, 2.718281828459045, 0, 0},
    {"ten to the power", {token::TEN_POWER, "2"}, 0, 0, DEGREES, 100, 0, 0},
    {"absolute value", {token::ABS, "-3.5"}, 0, 0, DEGREES, 3.5, 0, 0},
    {"sine of thirty degrees", {token::SIN, "30"}, 0, 0, DEGREES, 0.5, 1e-15, 0},
    {"sine of thirty radians", {token::SIN, "30"}, 0, 0, RADIANS, -0.9880316240928618, 1e-15, 0},
    {"cosine of sixty degrees", {token::COS, "60"}, 0, 0, DEGREES, 0.5, 1e-15, 0},
    {"tangent of forty-five degrees", {token::TAN, "45"}, 0, 0, DEGREES, 1, 1e-15, 0},
    {"an angle mode other than R is degrees", {token::COS, "60"}, 0, 0, 0, 0.5, 1e-15, 0},
    {"cosine of pi radians", {token::COS, token::PI}, 0, 0, RADIANS, -1, 0, 0},
    {"sine of pi radians is near zero, not zero", {token::SIN, token::PI}, 0, 0, RADIANS, 1.2246467991473532e-16,
     1e-30, 0},
    {"arc tangent in degrees", {token::ARCTAN, "1"}, 0, 0, DEGREES, 45, 1e-13, 0},
    {"arc tangent in radians", {token::ARCTAN, "1"}, 0, 0, RADIANS, PI / 4, 1e-15, 0},
    {"each value passes through its text", {".1", token::PLUS, ".2"}, 0, 0, DEGREES, 0.3, 0, 0},
    {"X passes through its text", {token::X}, 0.1 + 0.2, 0, DEGREES, 0.3, 0, 0},
    {"Y and pi", {token::Y, token::TIMES, token::PI}, 0, 2, DEGREES, 6.283185307179586, 0, 0},
    {"empty formula", {}, 0, 0, DEGREES, 0, 0, 0},
    {"single number", {"7"}, 0, 0, DEGREES, 7, 0, 0},
    {"division by zero keeps the left operand", {"1", token::DIVIDE, "0"}, 0, 0, DEGREES, 1, 0, 1},
    {"parallel of two zeros", {token::X, token::PARALLEL, token::Y}, 0, 0, DEGREES, 0, 0, 1},
    {"failed function token reads as zero", {token::SQUARE_ROOT, "-4", token::PLUS, "1"}, 0, 0, DEGREES, 1, 0, 1},
    {"failed ten to the power reads as ten", {token::TEN_POWER, "400", token::PLUS, "1"}, 0, 0, DEGREES, 11, 0,
     1},
    {"overflow keeps the left operand", {"1D300", token::TIMES, "1D300", token::PLUS, "5"}, 0, 0, DEGREES, 1e300,
     0, 1},
    {"unreadable operand", {"2", token::PLUS, "1E400"}, 0, 0, DEGREES, 2, 0, 1},
    {"a variable whose text does not read back fails where it is used", {token::X, token::PLUS, "1"},
     -1.7976931348623157e308, 0, DEGREES, 0, 0, 2},
    {"a failed function is reported once", {token::LOG, token::X}, 0, 0, DEGREES, 0, 0, 1},
    {"a failed function is not applied to what moves up after it",
     {token::LOGE, token::X, token::PLUS, "2"}, -1, 0, DEGREES, 2, 0, 1},
    {"a failed function in a bracket is reported once",
     {token::OPEN_BRACKET, token::SQUARE_ROOT, token::X, token::CLOSE_BRACKET, token::TIMES, "3"}, -4, 0, DEGREES,
     0, 0, 1},
    {"two faults, evaluation goes on",
     {token::LOG, "0", token::PLUS, "1", token::DIVIDE, "0", token::PLUS, "2"}, 0, 0, DEGREES, 3, 0, 2},
};

// The stories become the test names, and GoogleTest needs those to be unique within a suite, so
// two rows must not share a story.
INSTANTIATE_TEST_SUITE_P(Cases, EvaluateFormula, ::testing::ValuesIn(RESULT_CASES),
                         [](const auto& p) { return test::caseName(p.param.story); });

// Degrees are reduced, exactly, to within 45 of a multiple of 90 before they
// become radians: the whole multiples of 30, 45 and 90 give their exact
// values, equal angles equal values, the tangent of an odd multiple of 90 is
// a fault, and other angles give the double nearest to the true value.
TEST(EvaluateFormulaDegrees, ExactAtWholeMultiplesAndAFaultForTheTangentAtNinety) {
    // One scratch serves all the cases while each gets a new Harness, so entries left by one angle
    // would show in the next if the evaluator read them.
    EvaluationScratch scratch;
    struct Case {
        std::string_view function;
        const char* angle;
        double expected;
        int faults;
    };
    // The doubles nearest to sin 10 and tan 30, through their texts.
    const double TEN_DEGREES = textToNumber(doubleToText(0.1736481776669303488517166));
    // Sent through text because the evaluator's own results make that trip; without it the last
    // digit could differ and the exact comparison below would fail.
    const double TAN_THIRTY = textToNumber(doubleToText(0.5773502691896257645091488));
    // Many angles are the same one in disguise, and must give the identical double: 390 and
    // 3600030 (10000 turns and 30) are 30 degrees, -315 is 45, and for the tangent, which repeats
    // every 180, 225 is 45 and -330 is 30. The faults are the tangents at odd multiples of 90,
    // including a negative one.
    const Case cases[] = {
        {token::SIN, "30", .5, 0},     {token::SIN, "150", .5, 0},    {token::SIN, "180", 0, 0},
        {token::SIN, "270", -1, 0},    {token::SIN, "-30", -.5, 0},   {token::SIN, "390", .5, 0},
        {token::SIN, "3600030", .5, 0}, {token::SIN, "10", TEN_DEGREES, 0},
        {token::COS, "60", .5, 0},     {token::COS, "90", 0, 0},      {token::COS, "120", -.5, 0},
        {token::COS, "180", -1, 0},    {token::COS, "-90", 0, 0},     {token::COS, "450", 0, 0},
        {token::TAN, "45", 1, 0},      {token::TAN, "135", -1, 0},    {token::TAN, "-45", -1, 0},
        {token::TAN, "180", 0, 0},     {token::TAN, "225", 1, 0},
        {token::TAN, "30", TAN_THIRTY, 0}, {token::TAN, "-330", TAN_THIRTY, 0},
        {token::SIN, "45", 0.7071067811865476, 0}, {token::SIN, "-315", 0.7071067811865476, 0},
        {token::TAN, "-989.90083", -577.7525692971088, 0},
        // The failed "Tan" stays in the list and reads as 0.
        {token::TAN, "90", 0, 1},      {token::TAN, "270", 0, 1},     {token::TAN, "-90", 0, 1},
        {token::TAN, "450", 0, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        for (int k = 0; k < c.faults; ++k) h.press("k");
        EvaluationSettings settings{DEGREES, 0};
        Evaluation outcome;
        const Formula formula = formulaOf({c.function, c.angle});
        ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
        // No tolerance here, unlike the table above: a reduction that went through radians first
        // would leave something like 1.2E-16 for the sine of 180 instead of 0.
        EXPECT_EQ(outcome.result, c.expected) << c.function << " " << c.angle;
        EXPECT_EQ(h.sound.beeps(), c.faults) << c.function << " " << c.angle;
    }
}

// The failed tangent stays in the list and reads as 0, so the addition after it still runs and
// gives 0+1 = 1. The text of the report can only be checked while it waits, hence the check placed
// before the key that answers it.
TEST(EvaluateFormulaDegrees, TheTangentOfNinetyIsReportedAsNotSolveable) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({token::TAN, "90", token::PLUS, "1"});
    Harness h;
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Not Solveable.  Press any key..."); }).press("k");
    EvaluationSettings settings{DEGREES, 0};
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(outcome.faulted);
}

// The report takes over row 25 and must give it back once it is answered, so that the hint about
// Esc is still there for the rest of a long evaluation.
TEST(EvaluateFormulaFaults, TheTrapShowsTheFaultAndTheLineComesBack) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({"1", token::DIVIDE, "0"});
    Harness h;
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Division by zero.  Press any key..."); }).press("k");
    EvaluationSettings settings;
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) {
        // Puts a known text on the row first; without it, a row that was merely blanked after the
        // report could not be told from one that was restored.
        showMessage(app, "Press ESC to break out...");
        outcome = rig::evaluate(app, scratch, formula, settings, 0, 0);
    }));
    EXPECT_ROW(h, 25, "Press ESC to break out...");
    EXPECT_TRUE(outcome.faulted);
}

// Values replace X and the random token in the work list, not in the caller's formula, which must
// be ready to be evaluated again at another X. The division by zero at the end covers the path
// with a fault as well.
TEST(EvaluateFormulaFaults, TheFormulaIsLeftAsItWas) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({token::OPEN_BRACKET, token::X, token::PLUS, token::RANDOM,
                                       token::CLOSE_BRACKET, token::DIVIDE, "0"});
    Formula copy = formula;
    Harness h;
    // The bracket polls the keyboard once when it reduces and takes the empty read. Without that,
    // the poll would swallow the k and leave nothing to answer the division's report.
    h.wait(0).press("k");
    EvaluationSettings settings;
    ASSERT_TRUE(h.run([&](App& app) { rig::evaluate(app, scratch, copy, settings, 1, 2); }));
    EXPECT_EQ(copy.tokens, formula.tokens);
    EXPECT_EQ(copy.tokenCount, formula.tokenCount);
}

// Bracket contents that never reduce to one value before ")": the reduction
// polls the keyboard once per round, ignores other keys and stops at Esc.
struct LoopCase {
    // The result is what remains after Esc has broken the bracket open, with X = 4.
    std::string story;
    std::vector<std::string_view> tokens;
    double expected;
};

class EndlessBrackets : public ::testing::TestWithParam<LoopCase> {};

// Three rounds take the three keys: a and F1 are ignored, Esc ends the loop. Breaking out is a
// cancellation but not a fault, and the evaluation still goes on to a result.
TEST_P(EndlessBrackets, RepeatUntilEscAndThenFinish) {
    EvaluationScratch scratch;
    const LoopCase& c = GetParam();
    const Formula formula = formulaOf(c.tokens);
    Harness h;
    h.press("a", keys::F(1), keys::ESC, "z");
    EvaluationSettings settings;
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 4, 0); }));
    EXPECT_TRUE(outcome.cancelled);
    // Exactly one read per round; a second poll anywhere in the loop would change how quickly Esc
    // works and break the match with the model.
    EXPECT_EQ(h.keyboard.reads(), 3);
    EXPECT_EQ(h.keyboard.keysLeft(), 1u) << "nothing is read after the Esc";
    EXPECT_EQ(outcome.result, c.expected);
    EXPECT_FALSE(outcome.faulted);
    // Set because of the bracket's shape, and expected here even though the devices do wait and a
    // key press ended the loop.
    EXPECT_TRUE(outcome.neverReduces);
}

// Devices that do not wait end such a bracket at once, as Esc would, and
// read no key for it.
TEST_P(EndlessBrackets, EndAtOnceWhereTheDevicesDoNotWait) {
    EvaluationScratch scratch;
    const LoopCase& c = GetParam();
    const Formula formula = formulaOf(c.tokens);
    Harness h;
    h.press("z");
    EvaluationSettings settings;
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) {
        EvaluationDevices devices = solverDevices(app);
        // The one difference from the way rig::evaluate runs, which is why the devices are built
        // here by hand. With it off, no Esc is needed: the only key queued is a z, which would not
        // end the loop.
        devices.waitWhereStuck = false;
        outcome = evaluateFormula(devices, solverConstants(app), formula, settings, scratch, 4, 0);
    }));
    EXPECT_TRUE(outcome.neverReduces);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.result, c.expected);
    // At most one ordinary poll is allowed. A larger number would mean that the evaluator went
    // round the stuck bracket again.
    EXPECT_LE(h.keyboard.reads(), 1);
}

// Breaking out removes the opening bracket and the second entry after it, whatever that is. In
// 5*(2 3) this drops the bracket and the 3, leaving 5*2 and a stray closing bracket, so the result
// is 10. The first two rows end with a closing bracket as their first entry, which reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndlessBrackets,
    ::testing::ValuesIn(std::vector<LoopCase>{
        {"empty pair", {token::OPEN_BRACKET, token::CLOSE_BRACKET}, 0},
        {"closing before opening", {token::CLOSE_BRACKET, token::X, token::OPEN_BRACKET}, 0},
        {"two operands without an operator",
         {"5", token::TIMES, token::OPEN_BRACKET, "2", "3", token::CLOSE_BRACKET}, 10},
        {"number followed by an unknown token", {token::OPEN_BRACKET, "2", "abc", token::CLOSE_BRACKET}, 2},
    }),
    [](const auto& p) { return test::caseName(p.param.story); });

// Brackets are reduced from the rightmost opening one to the left, and Esc gives up only the one
// in hand. The cancelled flag stays set for the whole evaluation, although the rest of the list is
// still worked through.
TEST(EvaluateFormulaEsc, EndsOnlyTheBracketBeingReduced) {
    EvaluationScratch scratch;
    // The right bracket reduces in one round; the left one never does.
    const Formula formula =
        formulaOf({token::OPEN_BRACKET, "2", "3", token::CLOSE_BRACKET, token::PLUS, token::OPEN_BRACKET, "1",
                   token::PLUS, "1", token::CLOSE_BRACKET, token::PLUS, "7"});
    // The three reads are shared out as follows: the right bracket's single round gets the empty
    // one, the left bracket's first round gets q and its second gets Esc.
    Harness h;
    h.wait(0).press("q", keys::ESC);
    EvaluationSettings settings;
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(h.keyboard.reads(), 3);
    // After Esc the "(" and the entry after it go: 2 ) + 2 + 7, stuck at ")".
    EXPECT_EQ(outcome.result, 2);
}

// The Esc is used up as the answer to the report, so the poll after it finds nothing. The loop
// must therefore remember the answer itself, or it would go round for good with no key left to
// stop it.
TEST(EvaluateFormulaEsc, AnEscAnsweringAnErrorBreaksOutOfABracketThatNeverCloses) {
    EvaluationScratch scratch;
    // With X = 0 the logarithm of 0 fails in the first round; the bracket
    // (opened after its ")") can never close.
    const Formula formula = formulaOf({token::CLOSE_BRACKET, token::OPEN_BRACKET, token::LOG, token::X});
    Harness h;
    h.press(keys::ESC);
    EvaluationSettings settings;
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(h.sound.beeps(), 1) << "the failed logarithm is reported once";
    EXPECT_EQ(h.keyboard.reads(), 2) << "the answer, and one poll";
    EXPECT_TRUE(outcome.faulted);
}

// The failed division still removes the operator and the 0, which leaves the 1 right before its
// closing bracket. The bracket has closed in that same round, so there is nothing to break out of
// and the Esc counts as a plain answer to the report.
TEST(EvaluateFormulaEsc, AnEscAnsweringAnErrorInAClosedBracketDoesNotCancel) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({token::OPEN_BRACKET, "1", token::DIVIDE, "0", token::CLOSE_BRACKET});
    Harness h;
    h.press(keys::ESC);
    EvaluationSettings settings;
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_FALSE(outcome.neverReduces);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_TRUE(outcome.faulted);
}

// Each random token is replaced by a fresh draw before any reduction. If one draw served the whole
// formula, the difference would be exactly 0.
TEST(EvaluateFormulaRandom, EveryRndGetsItsOwnDraw) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({token::RANDOM, token::MINUS, token::RANDOM});
    Harness h;
    EvaluationSettings settings;
    Evaluation difference, single1, single2;
    const Formula one = formulaOf({token::RANDOM});
    ASSERT_TRUE(h.run([&](App& app) {
        difference = rig::evaluate(app, scratch, formula, settings, 0, 0);
        single1 = rig::evaluate(app, scratch, one, settings, 0, 0);
        single2 = rig::evaluate(app, scratch, one, settings, 0, 0);
    }));
    EXPECT_NE(difference.result, 0);
    // Both draws lie from 0 up to but not including 1, so their difference stays strictly between
    // -1 and 1.
    EXPECT_LT(std::fabs(difference.result), 1);
    EXPECT_NE(single1.result, single2.result);
    for (double r : {single1.result, single2.result}) {
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
        // A draw enters the list as the short text of a single, and the result is the double read
        // from that text. Narrowing it to float and printing it again must give the same digits; a
        // draw widened straight to double would print more of them.
        EXPECT_EQ(Text(singleToText(static_cast<float>(r))), doubleToText(r)) << "a single's text";
    }
}

// The lines are the states of the work list in the order they are printed, without the line break
// that precedes each one.
struct EchoCase {
    std::string story;
    std::vector<std::string_view> tokens;
    double x;
    std::vector<std::string> lines;  // UTF-8
};

class PrinterEcho : public ::testing::TestWithParam<EchoCase> {};

// An echo is printed at the start, after the variables get their values, after every function or
// operator, and once more at the end. For 2+X*3 with X = 1 that makes five lines, the last two
// alike. Removing a pair of brackets prints nothing by itself, so ( 3)*2 is followed directly by
// 6. Positive results carry a leading space, while tokens as typed do not.
TEST_P(PrinterEcho, PrintsTheWorkListAfterEveryStep) {
    EvaluationScratch scratch;
    const EchoCase& c = GetParam();
    const Formula formula = formulaOf(c.tokens);
    Harness h;
    EvaluationSettings settings{DEGREES, 1};
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, c.x, 0); }));
    std::string expected;
    // Each echo ends the previous line before it writes its own, so the break stands in front and
    // the job does not end with one. The printer is given code page 437 bytes, hence the
    // conversion of the root sign.
    for (const std::string& line : c.lines) expected += "\n" + utf8ToCp437(line);
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    EXPECT_EQ(h.printer.jobs[0], expected);
    EXPECT_EQ(h.printer.current, "");
    // The echo is good for one evaluation: one that finishes switches it off in the caller's
    // settings.
    EXPECT_EQ(settings.printerEcho, 0);
    EXPECT_FALSE(outcome.printerFailed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterEcho,
    ::testing::ValuesIn(std::vector<EchoCase>{
        {"operators", {"2", token::PLUS, token::X, token::TIMES, "3"}, 1,
         {"2+X*3", "2+ 1*3", " 3*3", " 9", " 9"}},
        {"function in a bracket",
         {token::OPEN_BRACKET, token::SQUARE_ROOT, token::X, token::CLOSE_BRACKET, token::TIMES, "2"}, 9,
         {"(√X)*2", "(√ 9)*2", "( 3)*2", " 6", " 6"}},
        {"empty formula", {}, 0, {"", "", ""}},
    }),
    [](const auto& p) { return test::caseName(p.param.story); });

TEST(PrinterEcho, OffPrintsNothing) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({"2", token::PLUS, "3"});
    Harness h;
    EvaluationSettings settings{DEGREES, 0};
    ASSERT_TRUE(h.run([&](App& app) { rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    // With the echo off, not even an empty job may be handed over.
    EXPECT_TRUE(h.printer.jobs.empty());
    EXPECT_EQ(h.printer.current, "");
}

// A printer failure is the one kind of fault that stops the evaluation; arithmetic faults are
// reported and passed over. It goes through the same trap, so it sets the faulted flag too.
TEST(PrinterEcho, AFailureEndsTheEvaluationWithoutAResult) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({token::OPEN_BRACKET, "1", token::PLUS, "1", token::CLOSE_BRACKET,
                                       token::PLUS, "1", token::DIVIDE, "0"});
    Harness h;
    // The printer runs out of paper while the bracket is reduced; the next
    // echo fails and nothing more is done (the division is never reached).
    h.then([&] { h.printer.failWith = ERR_OUT_OF_PAPER; }).press("x");
    // The x before this goes to the bracket's poll, which comes after the echo of that round; this
    // k answers the report of the next echo.
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Out of paper.  Press any key..."); }).press("k");
    EvaluationSettings settings{DEGREES, 1};
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    EXPECT_TRUE(outcome.printerFailed);
    EXPECT_FALSE(outcome.cancelled);
    // The echo is switched off only at the end of a complete evaluation, so after a failure it is
    // still on.
    EXPECT_EQ(settings.printerEcho, 1);
    EXPECT_TRUE(outcome.faulted);
    // One beep for the paper and none for the division by zero, which shows that the list was not
    // reduced any further.
    EXPECT_EQ(h.sound.beeps(), 1);
    // The start, the list with its values, and the bracket's sum got through. The echo due after
    // 2+1 is the one that failed, so no line with 3 appears.
    EXPECT_EQ(h.printer.current, "\n(1+1)+1/0\n(1+1)+1/0\n( 2)+1/0");
}

// A formula of one number needs no reduction and is echoed three times, so the seventh printer
// call is the one that ends the job. The text then stays in the printer, since a job is only taken
// over when that call succeeds.
TEST(PrinterEcho, AFailedHandOverOfTheJobIsAPrinterFailure) {
    EvaluationScratch scratch;
    // The rig's keyboard gives Esc on every read by default, so the report is answered at once and
    // no key has to be queued.
    rig::Rig r;
    r.printer.failWith = ERR_DEVICE_FAULT;
    r.printer.callsBeforeFailure = 6;  // three echoes of two calls each go through
    const Formula formula = formulaOf({"7"});
    EvaluationSettings settings{DEGREES, 1};
    const Evaluation outcome = rig::evaluate(r.app, scratch, formula, settings, 0, 0);
    EXPECT_TRUE(outcome.printerFailed);
    EXPECT_EQ(settings.printerEcho, 1);
    EXPECT_TRUE(outcome.faulted);
    EXPECT_EQ(r.printer.current, "\n7\n7\n7");
}

// The failed division keeps the 1, and 1+1 gives 2. The echoes that follow succeed, and a step
// that succeeds must not clear the flag set by an earlier one.
TEST(PrinterEcho, AnArithmeticFaultStaysFlaggedThroughLaterEchoes) {
    EvaluationScratch scratch;
    const Formula formula = formulaOf({"1", token::DIVIDE, "0", token::PLUS, "1"});
    Harness h;
    h.press("k");
    EvaluationSettings settings{DEGREES, 1};
    Evaluation outcome;
    ASSERT_TRUE(h.run([&](App& app) { outcome = rig::evaluate(app, scratch, formula, settings, 0, 0); }));
    EXPECT_EQ(outcome.result, 2);
    EXPECT_FALSE(outcome.printerFailed);
    EXPECT_TRUE(outcome.faulted);
}

// Token lists of every shape (checked or not, brackets in any order, long and
// short) evaluate exactly as the plain array-shifting model does: same result,
// same flags, same echo, same key reads.
Formula randomFormula(std::mt19937& random, int length) {
    // Both brackets appear twice, 4 entries out of 33, to make nested, unclosed and reversed pairs
    // more frequent. 1E400 fails when it is read as a number, and abc is neither a function nor an
    // operator.
    static const std::vector<std::string_view> pool = {
        token::SIN, token::COS, token::TAN, token::ARCTAN, token::TEN_POWER, token::SQUARE_ROOT, token::LOG,
        token::LOGE, token::E_POWER, token::ABS, token::PLUS, token::MINUS, token::TIMES, token::DIVIDE,
        token::PARALLEL, token::POWER, token::OPEN_BRACKET, token::CLOSE_BRACKET, token::OPEN_BRACKET,
        token::CLOSE_BRACKET, token::X, token::Y, token::PI, token::RANDOM, token::BLANK, "2", "0", "-1.5",
        "1E400", "3", ".25", "abc", "7",
    };
    // The standard fixes the numbers that mt19937 gives but not how this distribution maps them,
    // so the formulas of a given round may differ between standard libraries.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    Formula f;
    // The length must not exceed MAX_TOKEN_ENTRIES - 1, the most that the model takes from a
    // formula and the longest the test below asks for.
    for (int k = 0; k < length; ++k) f.tokens[static_cast<std::size_t>(k)] = Text(pool[pick(random)]);
    f.tokenCount = static_cast<std::int16_t>(length);
    return f;
}

// The real evaluator and the model get the same formula on two fresh rigs seeded alike, so random
// draws agree as well. Everything visible from outside must match, including how often the
// keyboard was read.
TEST(WorkListBookkeeping, MatchesThePlainModelOnEveryShapeOfFormula) {
    // Kept through all the rounds, so a short list is evaluated right after a nearly full one, as
    // in rounds 0 and 1, and any stale entry that is read would change the outcome.
    EvaluationScratch scratch;
    // A fixed seed makes a failing round come back on the next run. All draws come from this one
    // generator, so adding or removing a draw changes the formulas of every later round.
    std::mt19937 random(20240);
    for (int round = 0; round < 600; ++round) {
        // Every tenth round is close to the limit: round 0 has MAX_TOKEN_ENTRIES - 1 tokens and
        // round 10 three fewer. The others have 0 to 39, so empty formulas can occur too.
        const int length = round % 10 == 0 ? MAX_TOKEN_ENTRIES - 1 - round % 7 : static_cast<int>(random() % 40);
        const Formula f = randomFormula(random, length);
        // The echo is on in rounds 1, 5, 9 and so on. The long lists fall on even rounds, so they
        // are evaluated without it.
        const EvaluationSettings settings{round % 3 == 0 ? RADIANS : DEGREES,
                                          static_cast<std::int16_t>(round % 4 == 1 ? 1 : 0)};
        // From 1 to 5 reads per Esc. It has to be finite, as a bracket that does not close is left
        // only through Esc.
        const int escPeriod = 1 + static_cast<int>(random() % 5);
        // Rounds 1, 9, 17 and so on, all of which have the echo on, so the failing printer is
        // really called. Echo rounds such as 5 and 13 print to the end.
        const long printerCalls = round % 8 == 1 ? static_cast<long>(random() % 40) : -1;
        // The settings are passed by value, so the echo that one evaluation switches off is still
        // on for the next two.
        const rig::Observed fast =
            rig::observe(f, settings, escPeriod, printerCalls, 2.5, -0.75, scratch, rig::evaluate);
        const rig::Observed plain =
            rig::observe(f, settings, escPeriod, printerCalls, 2.5, -0.75, scratch, rig::modelEvaluation);
        std::string tokens;
        for (int k = 0; k < f.tokenCount; ++k) tokens += f.tokens[static_cast<std::size_t>(k)] + " ";
        SCOPED_TRACE("round " + std::to_string(round) + ": " + toUtf8(tokens));
        // An evaluation cut short by the printer has no result to speak of, so only its flags,
        // output and reads are compared.
        if (!fast.outcome.printerFailed) {
            EXPECT_EQ(fast.outcome.result, plain.outcome.result);
        }
        EXPECT_EQ(fast.outcome.cancelled, plain.outcome.cancelled);
        EXPECT_EQ(fast.outcome.printerFailed, plain.outcome.printerFailed);
        EXPECT_EQ(fast.errorFlag, plain.errorFlag);
        EXPECT_EQ(fast.printerEcho, plain.printerEcho);
        EXPECT_EQ(fast.printed, plain.printed);
        EXPECT_EQ(fast.reads, plain.reads);
        EXPECT_EQ(fast.beeps, plain.beeps);
        // Evaluated again, the same formula starts from what the first
        // evaluation left behind and must not see it.
        const rig::Observed again =
            rig::observe(f, settings, escPeriod, printerCalls, 2.5, -0.75, scratch, rig::evaluate);
        if (!fast.outcome.printerFailed) {
            EXPECT_EQ(again.outcome.result, fast.outcome.result);
        }
        EXPECT_EQ(again.printed, fast.printed);
        EXPECT_EQ(again.reads, fast.reads);
        EXPECT_EQ(again.errorFlag, fast.errorFlag);
        // Stops at the first round that differs; the trace above names its formula, and later
        // rounds would only bury it.
        if (HasFailure()) break;
    }
}

// Fills the table to its limit with X+X+X and so on at X = 2, so 250 operands must add up to 500.
// Any entry lost or counted twice during the removals changes the sum.
TEST(WorkListBookkeeping, AFullTableOfOperandsAndOperators) {
    EvaluationScratch scratch;
    Formula f;
    for (int k = 0; k < MAX_TOKEN_ENTRIES - 2; ++k)
        f.tokens[static_cast<std::size_t>(k)] = k % 2 == 0 ? Text(token::X) : Text(token::PLUS);
    f.tokenCount = MAX_TOKEN_ENTRIES - 2;  // 250 operands, 249 operators
    rig::Rig r;
    EvaluationSettings settings;
    const Evaluation full = rig::evaluate(r.app, scratch, f, settings, 2, 0);
    EXPECT_EQ(full.result, 500);
    // The added plus has only the end entry to its right. That entry counts as 0 and is not a
    // fault, so the sum stays at 500.
    f.tokens[MAX_TOKEN_ENTRIES - 2] = Text(token::PLUS);
    f.tokenCount = MAX_TOKEN_ENTRIES - 1;  // ends with an operator before the end entry
    const Evaluation endingWithAnOperator = rig::evaluate(r.app, scratch, f, settings, 2, 0);
    EXPECT_EQ(endingWithAnOperator.result, 500);
    EXPECT_FALSE(full.faulted || endingWithAnOperator.faulted);
}

}  // namespace
}  // namespace ohm

