// The structural check of a formula: which token lists pass, which fault is
// told, and where the cursor goes.
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "solver/evaluation_rig.h"
#include "solver/formula.h"
#include "solver/solver_commands.h"
#include "support/case_name.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm {
namespace {

using test::Harness;

using rig::formulaOf;

// The four texts are the whole of row 25 as shown, ending included. The fault in a CheckResult
// lacks " - Press any key...", so comparing the two means adding the ending first.
constexpr std::string_view BLANKS = "Can't have blanks - Press any key...";
constexpr std::string_view OPERAND = "Operand must be a number, variable, bracket or Rnd# - Press any key...";
constexpr std::string_view BRACKETS = "Brackets don't match - Press any key...";
constexpr std::string_view OPERATOR = "Operator expected - Press any key...";

// One row of the table below: a formula as a token list and what the check must make of it. The
// expected message also decides how the test runs, since a row with an empty one queues no key
// press.
struct CheckCase {
    // Also becomes the name of the generated test, so two rows must not share a story: googletest
    // requires distinct names within a suite.
    std::string story;
    std::vector<std::string_view> tokens;
    std::string_view message;          // empty: the formula passes
    std::optional<int> errorPosition;  // none: the position passed in comes back
};

// Carries no state of its own. The table's tests run under the prefix "Cases/", which keeps them
// apart from the plain tests further down that use the same suite name.
class CheckFormula : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFormula, TellsTheFirstFaultAndWhereItIs) {
    const CheckCase& c = GetParam();
    const Formula formula = formulaOf(c.tokens);
    // Larger than any token index in the table, whose longest formula has 22 tokens. An
    // errorPosition of 77 can therefore only be the caller's own value handed back, never a place
    // the check found.
    constexpr std::int16_t PASSED_IN = 77;
    Harness h;
    CheckResult outcome;
    // Queued before the run because the message waits for a key while the run is under way; the
    // row is looked at before "k" takes the message away. A passing formula gets no key.
    if (!c.message.empty()) h.then([&] { EXPECT_ROW(h, 25, std::string(c.message)); }).press("k");
    ASSERT_TRUE(h.run([&](App& app) {
        // Puts known text on row 25, so that a passing check can be shown to leave the row alone
        // and a failing one to end with it cleared.
        showMessage(app, "before");
        outcome = checkFormula(formula, PASSED_IN);
        tellCheck(app, outcome);
    }));

    if (c.message.empty()) {
        EXPECT_EQ(outcome.checkFailed, 0);
        EXPECT_EQ(outcome.errorPosition, PASSED_IN);
        EXPECT_TRUE(outcome.fault.empty());
        EXPECT_EQ(h.sound.beeps(), 0);
        EXPECT_ROW(h, 25, "before");
    } else {
        EXPECT_EQ(outcome.checkFailed, 1);
        // A bracket fault belongs to no single token, so its rows give no position and 77 is
        // expected back.
        EXPECT_EQ(outcome.errorPosition, c.errorPosition.value_or(PASSED_IN));
        EXPECT_EQ(std::string(outcome.fault) + " - Press any key...", c.message);
        EXPECT_EQ(h.sound.beeps(), 1);
        EXPECT_EQ(h.keyboard.keysLeft(), 0u) << "the key that ends the message is consumed";
        EXPECT_ROW(h, 25, "");
    }
    // Holds for failing rows too: "abc" is refused as an operand without counting as unreadable,
    // unlike the overflowing number tested further down.
    EXPECT_EQ(outcome.unreadable, 0);
}

// Positions are token indexes from 0, so in X + Log the missing operand is at 3, the empty entry
// after the last token. Rows with two faults pin the order of the checks: blanks and operands are
// met in one walk from the left, then brackets are compared, then missing operators are looked
// for. Brackets need only agree in number, which is why ") X (" passes. After a function or a
// power an operand of 0 is refused, while 30 and -2 are accepted.
const std::vector<CheckCase> CHECK_CASES = {
    {"empty formula", {}, {}, {}},
    {"sine of zero", {token::SIN, "0"}, OPERAND, 1},
    {"sine of thirty", {token::SIN, "30"}, {}, {}},
    {"sine of an operator", {token::SIN, token::MINUS}, OPERAND, 1},
    {"X squared", {token::X, token::POWER, "2"}, {}, {}},
    {"X to the zero", {token::X, token::POWER, "0"}, OPERAND, 2},
    {"X to a typed negative power", {token::X, token::POWER, "-2"}, {}, {}},
    {"X to the Y", {token::X, token::POWER, token::Y}, {}, {}},
    {"function as last token", {token::X, token::PLUS, token::LOG}, OPERAND, 3},
    {"function of a function", {token::SIN, token::COS, token::X}, OPERAND, 1},
    {"functions nested with brackets",
     {token::SIN, token::OPEN_BRACKET, token::COS, token::X, token::CLOSE_BRACKET}, {}, {}},
    {"opening bracket left open", {token::OPEN_BRACKET, token::X}, BRACKETS, {}},
    {"closing bracket first", {token::CLOSE_BRACKET, token::X, token::OPEN_BRACKET}, {}, {}},
    {"empty bracket pair", {token::OPEN_BRACKET, token::CLOSE_BRACKET}, {}, {}},
    {"blank before a bracket imbalance",
     {token::OPEN_BRACKET, token::X, token::BLANK, token::PLUS, token::X}, BLANKS, 2},
    {"operand fault before a bracket imbalance", {token::OPEN_BRACKET, token::ABS, "0"}, OPERAND, 2},
    {"blank after an operand fault", {token::SQUARE_ROOT, "abc", token::BLANK}, OPERAND, 1},
    {"e to the zero", {token::E_POWER, "0"}, OPERAND, 1},
    {"ten to the power text counts as the number ten, and X is left over",
     {token::SIN, token::TEN_POWER, token::X}, OPERATOR, 2},
    {"two numbers side by side", {"3", "4"}, OPERATOR, 1},
    {"a function where an operator is expected", {"2", token::SIN, "30"}, OPERATOR, 1},
    {"a number before e to the power", {"2", token::E_POWER, "1"}, OPERATOR, 1},
    {"a variable after a complete sum", {token::X, token::PLUS, "1", token::Y}, OPERATOR, 3},
    {"two brackets side by side",
     {token::OPEN_BRACKET, token::X, token::CLOSE_BRACKET, token::OPEN_BRACKET, token::Y, token::CLOSE_BRACKET},
     OPERATOR, 4},
    {"two numbers inside a bracket", {token::X, token::TIMES, token::OPEN_BRACKET, "3", "4", token::CLOSE_BRACKET},
     OPERATOR, 4},
    {"a function where an operator is expected inside a bracket",
     {token::OPEN_BRACKET, "2", token::SIN, token::X, token::CLOSE_BRACKET}, OPERATOR, 2},
    {"a leading operator leaves its operand over", {token::MINUS, "3"}, OPERATOR, 1},
    {"an operator at the end takes the empty end entry", {"3", token::PLUS}, {}, {}},
    {"a bracket fault is found before a missing operator", {"3", "4", token::OPEN_BRACKET}, BRACKETS, {}},
    {"functions of brackets and powers reduce",
     {token::SIN, token::OPEN_BRACKET, token::X, token::CLOSE_BRACKET, token::POWER, "2", token::PLUS,
      token::SQUARE_ROOT, token::Y},
     {}, {}},
    {"every acceptable operand",
     {token::TAN, token::OPEN_BRACKET, token::ARCTAN, token::X, token::PLUS, token::LOGE, token::Y,
      token::TIMES, token::E_POWER, token::RANDOM, token::MINUS, token::ABS, token::PI, token::CLOSE_BRACKET,
      token::POWER, ".5", token::DIVIDE, token::TEN_POWER, "1D2", token::PARALLEL, token::SQUARE_ROOT, "&H10"},
     {}, {}},
    {"a text that is no number", {token::LOG, "abc"}, OPERAND, 1},
    {"a blank is not the empty text", {token::X, token::BLANK}, BLANKS, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, CheckFormula, ::testing::ValuesIn(CHECK_CASES),
                         [](const auto& p) { return test::caseName(p.param.story); });

TEST(CheckFormula, FullTableEndsWithAFunctionAndItsEmptyEndEntry) {
    Formula formula;
    // Fills entries 0 to MAX_TOKEN_ENTRIES - 3. The function goes into the next one and the last
    // entry stays empty, so the operand looked for after the function is still inside the array.
    // The neighbouring "1"s lack operators from entry 1 on, but the operand fault is told because
    // that check comes first.
    for (int k = 0; k < MAX_TOKEN_ENTRIES - 2; ++k) formula.tokens[static_cast<std::size_t>(k)] = "1";
    formula.tokens[MAX_TOKEN_ENTRIES - 2] = Text(token::SIN);
    formula.tokenCount = MAX_TOKEN_ENTRIES - 1;
    Harness h;
    h.press("k");
    CheckResult outcome;
    ASSERT_TRUE(h.run([&](App& app) {
        outcome = checkFormula(formula, 0);
        tellCheck(app, outcome);
    }));
    EXPECT_EQ(outcome.checkFailed, 1);
    EXPECT_EQ(outcome.errorPosition, MAX_TOKEN_ENTRIES - 1);
}

TEST(CheckFormula, AnUnreadableOperandIsReportedByTheTrapAndCountsAsZero) {
    // 1E400 lies beyond the largest double, about 1.8E308, so reading it overflows.
    const Formula formula = formulaOf({token::SIN, "1E400"});
    Harness h;
    // Two messages follow each other on the same row, each ended by its own key. The order of
    // these two lines is the order expected on screen: the overflow first, then the operand fault
    // that the resulting zero causes.
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Overflow.  Press any key..."); }).press("k");
    h.then([&] { EXPECT_ROW(h, 25, std::string(OPERAND)); }).press("k");
    CheckResult outcome;
    ASSERT_TRUE(h.run([&](App& app) {
        outcome = checkFormula(formula, 0);
        tellCheck(app, outcome);
    }));
    EXPECT_EQ(outcome.checkFailed, 1);
    EXPECT_EQ(outcome.errorPosition, 1);
    EXPECT_EQ(outcome.unreadable, ERR_OVERFLOW);
}

// The check refuses exactly the formulas whose reduction would stop with
// tokens left over: on random formulas that pass the other checks, the plain
// evaluation model comes down to one value after every formula the check
// passes (unless Esc broke out of a bracket), and stops short, or is broken
// out of a bracket that cannot close, after every one it refuses.
TEST(CheckFormula, OperatorExpectedExactlyWhereTheReductionWouldStopShort) {
    // No blank, zero or unreadable number is in the pool, as those would only yield formulas the
    // loop skips. Brackets are listed twice, making one draw in five a bracket.
    static const std::vector<std::string_view> pool = {
        token::SIN, token::LOG, token::TEN_POWER, token::ABS, token::PLUS, token::MINUS, token::TIMES,
        token::POWER, token::OPEN_BRACKET, token::CLOSE_BRACKET, token::OPEN_BRACKET, token::CLOSE_BRACKET,
        token::X, token::Y, token::PI, token::RANDOM, "2", "3", ".5", "7",
    };
    // The fixed seed repeats the same formulas on each run with one standard library. Another
    // library may map the draws differently, as the standard does not fix how
    // uniform_int_distribution works.
    std::mt19937 random(9117);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    EvaluationScratch scratch;
    int passed = 0, refused = 0;
    for (int round = 0; round < 6000; ++round) {
        Formula f;
        const int length = 1 + static_cast<int>(random() % 10);
        for (int k = 0; k < length; ++k) f.tokens[static_cast<std::size_t>(k)] = Text(pool[pick(random)]);
        f.tokenCount = static_cast<std::int16_t>(length);
        const CheckResult check = checkFormula(f, 0);
        const bool operatorFault = check.fault == "Operator expected";
        // Formulas refused for an operand or bracket fault say nothing about left-over tokens, so
        // they count neither as passed nor as refused.
        if (check.checkFailed == 1 && !operatorFault) continue;
        const rig::Observed seen =
            rig::observe(f, {'D', 0}, 400, -1, 2.5, -0.75, scratch, rig::modelEvaluation);
        // Tokens are stored in code page 437, so the text is converted to UTF-8 before it goes
        // into the failure trace.
        std::string tokens;
        for (int k = 0; k < f.tokenCount; ++k) tokens += f.tokens[static_cast<std::size_t>(k)] + " ";
        SCOPED_TRACE(toUtf8(tokens));
        // rig::modelLeftOver is kept by the rig and not in the returned value, so it has to be
        // read before the next round evaluates another formula.
        if (operatorFault) {
            ++refused;
            EXPECT_TRUE(rig::modelLeftOver || seen.outcome.cancelled);
        } else {
            ++passed;
            EXPECT_TRUE(!rig::modelLeftOver || seen.outcome.cancelled);
        }
        // One failing formula is enough to study. Leaving early also keeps the counts low, so the
        // two minimums below may fail along with it.
        if (HasFailure()) break;
    }
    // Without these minimums the test could succeed while hardly any formula reached one of the
    // two branches.
    EXPECT_GT(passed, 300);
    EXPECT_GT(refused, 300);
}

TEST(TokenVocabulary, ClassesAndStoredTexts) {
    EXPECT_EQ(tokenClass(token::ARCTAN), TokenClass::Function);
    // Its class is Function, yet straight after another function it serves as the number ten, as
    // the table's row with the sine of it shows.
    EXPECT_EQ(tokenClass(token::TEN_POWER), TokenClass::Function);
    EXPECT_EQ(tokenClass(token::PARALLEL), TokenClass::Operator);
    // The literal is a single backslash. Text that matches no known token falls into the Number
    // class, whether or not it can be read as a number.
    EXPECT_EQ(tokenClass("\\"), TokenClass::Number) << "the stored operator is two backslashes";
    EXPECT_EQ(tokenClass(token::CLOSE_BRACKET), TokenClass::Bracket);
    EXPECT_EQ(tokenClass(token::Y), TokenClass::Variable);
    EXPECT_EQ(tokenClass(token::RANDOM), TokenClass::Random);
    EXPECT_EQ(tokenClass(token::BLANK), TokenClass::Placeholder);
    EXPECT_EQ(tokenClass("sin"), TokenClass::Number) << "case matters";
    EXPECT_EQ(tokenClass("12.5"), TokenClass::Number);
    EXPECT_EQ(Text(token::PI), cp437("π"));
    EXPECT_EQ(Text(token::SQUARE_ROOT), cp437("√"));
    EXPECT_EQ(token::PARALLEL.size(), 2u);
}

}  // namespace
}  // namespace ohm
