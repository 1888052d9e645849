// The range loop and the walk over the table's points that every reader of
// the results table makes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

TEST(RangeLoop, AddsTheStepSoTheLastValueIsTheSumAsTheTabulationMadeIt) {
    const std::vector<double> v = rangeValues(0, 1, .1);
    ASSERT_EQ(v.size(), 11u) << "ten additions of .1 stay just below 1";
    double sum = 0;
    for (int i = 0; i < 10; ++i) sum += .1;
    EXPECT_EQ(v.back(), sum);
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
