// The tabulation's walk and evaluation: every point of the ranges in table
// order with no limit, each handed over with its evaluation's outcome, and
// the callers' say over where the run ends.
#include "solver/tabulation_core.h"

#include <gtest/gtest.h>

#include <vector>

#include "solver/evaluation_rig.h"
#include "solver/formula_text.h"
#include "solver/solver_commands.h"

namespace ohm {
namespace {

Formula formulaText(const char* text) { return readFormulaText(text).formula; }

struct Seen {
    std::vector<TablePoint> before;
    std::vector<TabulatedPoint> after;
};

// Tabulates `formula` on a rig whose keyboard never gives Esc (an error
// report is answered by the next key, a blank), with devices
// that do not wait where a bracket never reduces; the run ends before the
// point of index `stopBefore` is evaluated, after that of `stopAfter`, or
// with the ranges.
Seen tabulate(const char* formula, const TableRanges& ranges, long stopBefore = -1, long stopAfter = -1) {
    rig::Rig r;
    r.keyboard.escPeriod = 1 << 30;
    r.keyboard.between = Text(" ");
    EvaluationDevices devices = solverDevices(r.app);
    devices.waitWhereStuck = false;
    const FormulaConstants constants = solverConstants(r.app);
    const Formula f = formulaText(formula);
    EvaluationSettings settings;
    EvaluationScratch scratch;
    Seen seen;
    tabulatePoints(
        ranges, TabulationInputs{devices, constants, f, settings, scratch},
        [&](const TablePoint& p) {
            seen.before.push_back(p);
            return p.index != stopBefore;
        },
        [&](const TabulatedPoint& t) {
            seen.after.push_back(t);
            return t.point.index != stopAfter;
        });
    return seen;
}

TEST(TabulationCore, EveryPointInTableOrderWithItsResult) {
    const Seen one = tabulate("X*2", {1, 3, 1});
    ASSERT_EQ(one.after.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(one.after[i].point.index, static_cast<long>(i));
        EXPECT_EQ(one.after[i].point.x, static_cast<double>(i + 1));
        EXPECT_EQ(one.after[i].evaluation.result, 2.0 * static_cast<double>(i + 1));
        EXPECT_FALSE(one.after[i].failed());
    }
    // X outer, Y inner: (1,1) (1,2) (1,3) (2,1) (2,2) (2,3).
    const Seen two = tabulate("X*10+Y", {1, 2, 1, 1, 3, 1, true});
    std::vector<double> results;
    for (const TabulatedPoint& t : two.after) results.push_back(t.evaluation.result);
    EXPECT_EQ(results, (std::vector<double>{11, 12, 13, 21, 22, 23}));
    EXPECT_EQ(two.after.back().point.index, 5);
    // A Y range without a point: nothing at all, for any X.
    EXPECT_TRUE(tabulate("X+Y", {1, 3, 1, 2, 1, 1, true}).before.empty());
    EXPECT_TRUE(tabulate("X", {3, 1, 1}).before.empty());
}

TEST(TabulationCore, NoLimitButTheRangesAndTheCallers) {
    const Seen many = tabulate("X", {0, 99999, 1});
    ASSERT_EQ(many.after.size(), 100000u);
    EXPECT_EQ(many.after.back().evaluation.result, 99999);
    // A step of 0 never ends by itself: the caller ends it.
    const Seen still = tabulate("X", {5, 6, 0}, -1, 6999);
    EXPECT_EQ(still.after.size(), 7000u);
    EXPECT_EQ(still.after.back().point.x, 5);
    // The progress can end the run before a point is evaluated.
    const Seen before = tabulate("X", {0, 10, 1}, 4);
    EXPECT_EQ(before.before.size(), 5u);
    EXPECT_EQ(before.after.size(), 4u);
}

TEST(TabulationCore, AFailedPointIsHandedOverAndTheRunGoesOnIfTheCallerWants) {
    const Seen seen = tabulate("1/X", {-1, 1, 1});
    ASSERT_EQ(seen.after.size(), 3u);
    EXPECT_FALSE(seen.after[0].failed());
    EXPECT_TRUE(seen.after[1].failed());
    EXPECT_TRUE(seen.after[1].evaluation.faulted);
    EXPECT_FALSE(seen.after[2].failed());
    EXPECT_EQ(seen.after[2].evaluation.result, 1);

    // A bracket that never reduces ends at once where the devices do not wait.
    const Seen stuck = tabulate("X*()", {0, 2, 1});
    ASSERT_EQ(stuck.after.size(), 3u);
    for (const TabulatedPoint& t : stuck.after) {
        EXPECT_TRUE(t.evaluation.neverReduces);
        EXPECT_TRUE(t.failed());
    }
}

}  // namespace
}  // namespace ohm
