// Random calculator keys: after every key that brings the calculator back to
// its own key wait, each register text fits its field, reads back as a number
// and is exactly what the field shows, and no box edge has been written over.
#include <gtest/gtest.h>

#include <random>

#include "calculator_story.h"
#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm::test {
namespace {

using namespace keys;

// Every key of the calculator but Esc, digits most often.
std::vector<Text> keyPool() {
    std::vector<Text> pool;
    for (char c : std::string("0123456789012345678901234567890123456789....DDD    \b\b+-*/\\==\rY%[[]]]IREBMLNSCTAQPOWKZV!<>Xxqj"))
        pool.emplace_back(1, c);
    for (int n = 1; n <= 10; ++n) pool.push_back(F(n));
    for (int n = 1; n <= 4; ++n) {
        pool.push_back(shiftF(n));
        pool.push_back(ctrlF(n));
        pool.push_back(altF(n));
    }
    for (const Text& k : {alt('R'), alt('C'), alt('E'), alt('S'), UP, DOWN, TAB}) pool.push_back(k);
    return pool;
}

// Keys that make long texts: squares and factorials up to the edge of the
// double range, exponent signs turned, operands moved to Y and into Z.
std::vector<Text> longTextPool() {
    std::vector<Text> pool;
    for (char c : std::string("QQQQ!I  [[]X*+=17.3")) pool.emplace_back(1, c);
    pool.push_back(F(5));
    return pool;
}

void expectInItsField(const Harness& h, const char* name, const Text& text, const std::string& field,
                      std::size_t width) {
    ASSERT_LE(text.size(), width) << name << " [" << text << "]\n" << h.dump();
    try {
        textToNumber(text);
    } catch (const Fault& f) {
        FAIL() << name << " [" << text << "] does not read back: error " << f.number << "\n" << h.dump();
    }
    const Text mantissa = h.app.settings.engineeringMode == 1 ? splitEngineering(text).mantissa : text;
    EXPECT_EQ(field, std::string(width - mantissa.size(), ' ') + toUtf8(mantissa)) << name << "\n" << h.dump();
}

void runRandomKeys(const std::vector<Text>& pool, std::uint32_t seed, bool engineering) {
    std::mt19937 random(seed);
    Harness h;
    long checked = 0;
    // The recall prompt takes only a value, so it holds on to many of the keys.
    for (int i = 0; i < 90000; ++i) {
        h.press(pool[random() % pool.size()]);
        h.then([&] {
            if (::testing::Test::HasFailure()) throw ScriptEnded{};
            if (h.row(25).rfind("ESC-", 0) != 0) return;  // an error message or a recall prompt waits
            ++checked;
            const CalculatorState& s = state(h);
            ASSERT_GE(s.level, 0);
            ASSERT_LE(s.level, MAX_LEVEL);
            ASSERT_GE(s.resultsTop, 1);
            ASSERT_LE(s.resultsTop, RESULTS_TOP_MAX);
            expectInItsField(h, "X", s.xText, xField(h), X_FIELD_WIDTH);
            expectInItsField(h, "Y", s.yText, yField(h), Y_FIELD_WIDTH);
            expectInItsField(h, "Z", s.zTexts[static_cast<std::size_t>(s.level)], zField(h), Z_FIELD_WIDTH);
            for (int column : {24, 28, 52, 56}) EXPECT_EQ(h.text(17, column, column), "│") << h.dump();
            for (int column : {1, 80}) EXPECT_EQ(h.text(17, column, column), "║") << h.dump();
            for (int row = 20; row <= 23; ++row)
                for (int column : {26, 53, 80}) EXPECT_EQ(h.text(row, column, column), "║") << h.dump();
        });
    }
    runCalculator(h, [engineering](App& app) { app.settings.engineeringMode = engineering ? 1 : 0; });
    EXPECT_GT(checked, 10000);
    EXPECT_GT(h.sound.beeps(), 0) << "the keys reached some errors too";
}

TEST(RandomKeys, RegisterTextsStayInTheirFieldsAndBoxesStayWhole) {
    runRandomKeys(keyPool(), 20261224, true);
    runRandomKeys(keyPool(), 1224, false);
}

TEST(RandomKeys, LongTextsStayInTheirFields) {
    runRandomKeys(longTextPool(), 7, true);
    runRandomKeys(longTextPool(), 8, false);
}

}  // namespace
}  // namespace ohm::test
