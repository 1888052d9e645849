#include "solver/formula_text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ohm {
namespace {

std::vector<Text> tokensOf(const Formula& f) {
    return {f.tokens.begin(), f.tokens.begin() + f.tokenCount};
}

TEST(FormulaText, WrittenFormulasReadAsTheirTokens) {
    struct Case {
        const char* text;
        std::vector<Text> tokens;
    } cases[] = {
        {"5*(1-e^(0-X))", {"5", "*", "(", "1", "-", "e^", "(", "0", "-", "X", ")", ")"}},
        {"Sin X^2", {"Sin", "X", "^", "2"}},
        {"sqrt(X)*pi", {"\xFB", "(", "X", ")", "*", "\xE3"}},
        {"\xFB" "X+\xE3", {"\xFB", "X", "+", "\xE3"}},
        {"100\\\\X", {"100", "\\\\", "X"}},
        {"100\\X", {"100", "\\\\", "X"}},
        {"[x+y]", {"(", "X", "+", "Y", ")"}},
        {"LOGE X+log 2", {"Loge", "X", "+", "Log", "2"}},
        {"ArcTan 1", {"ArcTan", "1"}},
        {"rnd#*2.5D-3", {"Rnd#", "*", "2.5D-3"}},
        {"1E5/x", {"1E5", "/", "X"}},
        // A sign starts a number where an operand is wanted, and only there.
        {"-2*X", {"-2", "*", "X"}},
        {"X^-2", {"X", "^", "-2"}},
        {"X-2", {"X", "-", "2"}},
        {"Sin -30", {"Sin", "-30"}},
        {"(-.5)", {"(", "-.5", ")"}},
        // An e without exponent digits is e^; 10^ is its own token.
        {"2e^X", {"2", "e^", "X"}},
        {"10^X", {"10^", "X"}},
        {"Abs X", {"Abs", "X"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const FormulaReading r = readFormulaText(c.text);
        EXPECT_TRUE(r.ok()) << c.text << " stopped at " << r.badAt;
        EXPECT_EQ(tokensOf(r.formula), c.tokens) << c.text;
        EXPECT_EQ(r.formula.cursor, r.formula.tokenCount) << c.text;
    }
}

TEST(FormulaText, UnreadableTextIsPlaced) {
    struct Case {
        const char* text;
        std::size_t badAt;
    } cases[] = {{"X+Q", 2}, {"Sinus X", 3}, {"X % 2", 2}, {"X e5", 2}};
    for (const Case& c : cases) EXPECT_EQ(readFormulaText(c.text).badAt, c.badAt) << c.text;
}

TEST(FormulaText, TooManyTokensIsPlacedAtTheFirstThatDoesNotFit) {
    Text text;
    for (int i = 0; i < MAX_TOKEN_ENTRIES; ++i) text += "X";
    const FormulaReading r = readFormulaText(text);
    EXPECT_EQ(r.badAt, static_cast<std::size_t>(MAX_TOKEN_ENTRIES - 1));
    EXPECT_EQ(r.formula.tokenCount, MAX_TOKEN_ENTRIES - 1);
}

// What the screen shows of any formula reads back into a formula the screen
// shows the same way. (Two numbers side by side show as one text that cannot
// be told apart, so the random formulas never have them.)
TEST(FormulaText, ShownFormulasReadBackToTheSameText) {
    std::vector<Text> vocabulary;
    for (const TokenKind& k : TOKEN_KINDS) vocabulary.emplace_back(k.text);
    for (const char* n : {"2", "0", "30", "-2", "1.5", ".25", "1D-3", "4E+7", "-0.5D3", "10"}) vocabulary.emplace_back(n);
    std::mt19937 random(20261224);
    for (int round = 0; round < 20000; ++round) {
        Formula f;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            Text t = vocabulary[random() % vocabulary.size()];
            if (f.tokenCount > 0 && tokenClass(t) == TokenClass::Number &&
                tokenClass(f.tokens[static_cast<std::size_t>(f.tokenCount - 1)]) == TokenClass::Number)
                continue;
            f.tokens[static_cast<std::size_t>(f.tokenCount++)] = t;
        }
        const Text shown = formulaText(f);
        const FormulaReading r = readFormulaText(shown);
        ASSERT_TRUE(r.ok()) << shown;
        ASSERT_EQ(formulaText(r.formula), shown);
    }
}

}  // namespace
}  // namespace ohm
