// The range rule, the range loop and the walk over the table's points that every reader of
// the results table makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numbers/number_text.h"

#include "solver/results_table.h"

namespace ohm {
namespace {

std::vector<double> rangeValues(double start, double stop, double step, std::size_t most = 100) {
    std::vector<double> seen;
    double v = 0;
    rangeLoop(v, start, stop, step, [&] {
        seen.push_back(v);
        return seen.size() < most;
    });
    return seen;
}

TEST(RangeLoop, RunsUpOrDownToTheStopValueAndAStepOfZeroNeverEnds) {
    struct Case {
        double start, stop, step;
        std::vector<double> values;
    };
    const Case cases[] = {
        {1, 3, 1, {1, 2, 3}},      {1, 1, 1, {1}},         {3, 1, 1, {}},
        {0, 10, -1, {}},           {3, 1, -1, {3, 2, 1}},  {1, 1, -1, {1}},
        {-1, 1, .5, {-1, -.5, 0, .5, 1}},
        {2, 1, 0, {}},             {1, 1, 0, {1, 1, 1, 1, 1}},  // stopped by the pass after five
    };
    for (const Case& c : cases)
        EXPECT_EQ(rangeValues(c.start, c.stop, c.step, 5), c.values) << c.start << ".." << c.stop << " step " << c.step;
}

TEST(RangePoint, IsTheDecimalStartPlusTheIndexTimesTheStepAndReachesAStopWithinATolerance) {
    struct Case {
        double start, stop, step;
        long index;
        std::optional<double> value;  // nothing: the range has ended
    };
    const Case cases[] = {
        {0, .3, .1, 3, .3},            // 3 × .1 is just above .3, within the tolerance: the stop itself
        {0, .3, .1, 4, {}},
        {0, 1, .1, 7, .7},             // seven tenths, not 7 x .1 (.7000000000000001)
        {0, 1, .1, 6, .6},
        {-1, 1, .1, 3, -.7},
        {.1, 1, .2, 3, .7},
        {1e-3, 1, 1e-3, 998, .999},
        {1e6, 2e6, 1e-4, 3, 1000000.0003},
        {2.5, 0, -.3, 4, 1.3},
        {0, 1e300, 1e299, 7, 7e299},   // digits far apart from the tenths: still decimal
        {1e300, 2e300, 1, 5, 1e300},   // a step too small to count: the start, as in binary
        {0, 1, .1, 10, 1},
        {0, 10, .001, 10000, 10},
        {0, 10, .001, 10001, {}},
        {.3, 0, -.1, 3, 0},            // downwards: 3 × -.1 lands a little below -.3
        {.3, 0, -.1, 4, {}},
        {5, 1, -1, 4, 1},
        {0, 1, .4, 2, .8},             // a stop between two points is not reached
        {0, 1, .4, 3, {}},
        {0, 1 + 1e-10, .2, 5, 1 + 1e-10},  // half the tolerance short of the stop: the stop value
        {0, 1 + 2e-9, .2, 5, 1},           // ten times the tolerance short: the point itself
        {0, 1 - 1e-10, .2, 5, 1 - 1e-10},  // half the tolerance beyond the stop: the stop value
        {0, 1 - 2e-9, .2, 5, {}},          // ten times the tolerance beyond: the range has ended
        {0, 10, -1, 0, {}},            // a step of the wrong sign: not even the start
        {3, 1, 1, 0, {}},
        {1, 1, 1, 0, 1},
        {1, 1, -1, 0, 1},
        {1, 2, 0, 0, 1},               // a step of 0: the start, for ever
        {1, 2, 0, 100000, 1},
        {1, 1, 0, 7, 1},
        {2, 1, 0, 0, {}},
        {1e308, 1.7e308, 1e308, 1, {}},  // beyond the largest double
    };
    for (const Case& c : cases)
        EXPECT_EQ(rangePoint(c.start, c.stop, c.step, c.index), c.value)
            << c.start << ".." << c.stop << " step " << c.step << " index " << c.index;
}

// Ranges typed with a few decimals: every point is the double nearest to its
// exact decimal, and its text is that decimal.
TEST(RangeLoop, EveryPointIsTheDoubleNearestToItsDecimal) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 2000; ++i) {
        const long long startDigits = static_cast<long long>(random() % 200001) - 100000;
        const long long stepDigits = static_cast<long long>(random() % 999) + 1;
        const int startPlaces = static_cast<int>(random() % 6), stepPlaces = static_cast<int>(random() % 6);
        const auto decimal = [](long long digits, int places) {
            return std::strtod((std::to_string(digits) + "e-" + std::to_string(places)).c_str(), nullptr);
        };
        const double start = decimal(startDigits, startPlaces), step = decimal(stepDigits, stepPlaces);
        const int places = std::max(startPlaces, stepPlaces);
        long long power[2] = {1, 1};
        for (int k = startPlaces; k < places; ++k) power[0] *= 10;
        for (int k = stepPlaces; k < places; ++k) power[1] *= 10;
        const long index = static_cast<long>(random() % 5001);
        const long long exact = startDigits * power[0] + index * stepDigits * power[1];
        const double expected = decimal(exact, places);
        const std::optional<double> point = rangePoint(start, HUGE_VAL, step, index);
        ASSERT_TRUE(point);
        ASSERT_EQ(*point, expected) << start << " step " << step << " index " << index;
        ASSERT_EQ(textToNumber(doubleToText(*point)), *point);
        ASSERT_EQ(doubleToText(*point), doubleToText(expected));
    }
}

TEST(RangeLoop, ReachesTheStopOfADecimalStepWithoutDrift) {
    EXPECT_EQ(rangeValues(0, .3, .1), (std::vector<double>{0, .1, .2, .3}));
    EXPECT_EQ(rangeValues(0, 1, .1).size(), 11u);
    EXPECT_EQ(rangeValues(0, 10, .001, 20000).size(), 10001u);
    EXPECT_EQ(rangeValues(1, 0, -.1).back(), 0);
}

std::vector<TablePoint> points(const ResultsTable& t, int stopAfter = -1) {
    std::vector<TablePoint> seen;
    forEachTablePoint(t, [&](const TablePoint& p) {
        seen.push_back(p);
        return static_cast<int>(seen.size()) != stopAfter;
    });
    return seen;
}

ResultsTable table(std::int16_t xEntered, std::int16_t yEntered, double xStart, double xStop, double xStep,
                   double yStart = 0, double yStop = 0, double yStep = 0) {
    ResultsTable t;
    t.xRangeEntered = xEntered;
    t.yRangeEntered = yEntered;
    t.xStart = xStart;
    t.xStop = xStop;
    t.xStep = xStep;
    t.yStart = yStart;
    t.yStop = yStop;
    t.yStep = yStep;
    return t;
}

TEST(TablePoints, FollowTheFlagsWithXOuterAndYInner) {
    EXPECT_EQ(tableShape(table(0, 1, 1, 3, 1)), TableShape::None);
    EXPECT_TRUE(points(table(0, 1, 1, 3, 1, 1, 3, 1)).empty());
    EXPECT_EQ(tableShape(table(1, 0, 1, 3, 1)), TableShape::OneVariable);
    EXPECT_EQ(tableShape(table(1, 1, 1, 3, 1)), TableShape::TwoVariables);

    std::vector<std::pair<double, int>> one;
    for (const TablePoint& p : points(table(1, 0, 3, 1, -1, 9, 9, 1))) one.emplace_back(p.x, p.index);
    EXPECT_EQ(one, (std::vector<std::pair<double, int>>{{3, 0}, {2, 1}, {1, 2}}));

    std::vector<std::vector<double>> two;
    for (const TablePoint& p : points(table(1, 1, 1, 2, 1, 1, 3, 1))) two.push_back({p.x, p.y, double(p.index)});
    EXPECT_EQ(two, (std::vector<std::vector<double>>{
                       {1, 1, 0}, {1, 2, 1}, {1, 3, 2}, {2, 1, 3}, {2, 2, 4}, {2, 3, 5}}));
}

TEST(TablePoints, EndAtTheLastSlotOrWhenTheVisitSaysSo) {
    struct Case {
        const char* story;
        ResultsTable t;
        int stopAfter;
        std::size_t count;
    };
    const Case cases[] = {
        {"endless X range", table(1, 0, 0, 1, 0), -1, RESULTS_CAPACITY},
        {"endless Y range", table(1, 1, 0, 1, 1, 0, 1, 0), -1, RESULTS_CAPACITY},
        {"more points than slots", table(1, 1, 1, 100, 1, 1, 100, 1), -1, RESULTS_CAPACITY},
        {"endless X over an empty Y range", table(1, 1, 0, 1, 0, 2, 1, 1), -1, 0},
        {"stopped inside the Y range", table(1, 1, 1, 3, 1, 1, 3, 1), 5, 5},
        {"stopped in one variable", table(1, 0, 1, 9, 1), 2, 2},
        {"tenths that reach their stop in X and in Y", table(1, 1, 0, .3, .1, .3, 0, -.1), -1, 16},
    };
    for (const Case& c : cases) {
        const std::vector<TablePoint> seen = points(c.t, c.stopAfter);
        EXPECT_EQ(seen.size(), c.count) << c.story;
        if (!seen.empty()) {
            EXPECT_EQ(seen.back().index, static_cast<int>(c.count) - 1) << c.story;
        }
    }
}

}  // namespace
}  // namespace ohm
