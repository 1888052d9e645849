// Dividers from standard parts: the nearest values, the taps they give, and
// the tap ranges against every corner of the parts' tolerances.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "tools/divider_chain.h"
#include "tools/standard_divider.h"

namespace ohm::test {
namespace {

// These tests follow a divider from the asked taps to real parts. `dividerChain` turns taps and a
// total into ideal resistors, bottom first, and `standardDivider` replaces each by its nearest
// series value and reports the resulting taps and their errors in percent. `tapRanges` is then
// compared with `overCorners`, which finds the same limits by trying every combination of extreme
// resistors.
TEST(StandardDivider, TakesEachResistorAsItsNearestValueAndGivesTheTapsAndErrors) {
    struct Case {
        ESeries series;
        double total;
        std::vector<double> asked;
        std::vector<std::string> resistors;  // bottom first
        std::vector<double> taps, errors;
    };
    const Case table[] = {
        // 250 lies nearer 240 in E24 and nearer 270 in E12; 500 nearer 510 and 470.
        {ESeries::E24, 1000, {.25, .5}, {"240", "240", "510"}, {240 / 990., 480 / 990.}, {-3.030303, -3.030303}},
        {ESeries::E12, 1000, {.25, .5}, {"270", "270", "470"}, {270 / 1010., 540 / 1010.}, {6.930693, 6.930693}},
        // 10k at .275: 2750 and 7250.
        {ESeries::E96, 10000, {.275}, {"2.74k", "7.32k"}, {2740 / 10060.}, {-0.957889}},
        {ESeries::E12, 4700, {}, {"4.7k"}, {}, {}},
    };
    for (const Case& c : table) {
        const StandardDivider d = standardDivider(c.series, dividerChain(c.asked, c.total), c.asked);
        std::vector<std::string> resistors;
        for (const Decimal& r : d.resistors) resistors.push_back(engineeringText(r));
        EXPECT_EQ(resistors, c.resistors) << seriesName(c.series) << " " << c.total;
        ASSERT_EQ(d.taps.size(), c.taps.size());
        ASSERT_EQ(d.errors.size(), c.errors.size());
        for (std::size_t t = 0; t < c.taps.size(); ++t) {
            EXPECT_DOUBLE_EQ(d.taps[t], c.taps[t]) << t;
            EXPECT_NEAR(d.errors[t], c.errors[t], 1e-5) << t;
        }
    }
    // Each resistor fits a double, but their sum, 3.4e308, does not, so a Fault is expected
    // instead of an infinite total.
    EXPECT_THROW(standardDivider(ESeries::E12, {1.7e308, 1.7e308}, {.5}), Fault);
}

// Every corner: each resistor at its lowest or its highest.
std::vector<TapRange> overCorners(const std::vector<double>& resistors, double tolerance) {
    const std::size_t n = resistors.size();
    // A tap is a ratio between 0 and 1, so the first corner replaces both starting values.
    std::vector<TapRange> ranges(n - 1, {2, -1});
    // Bit j of `corner` puts resistor j at its highest. With three resistors, corner 5 (binary
    // 101) has the outer two high and the middle one low.
    for (unsigned corner = 0; corner < (1u << n); ++corner) {
        std::vector<double> r(n);
        for (std::size_t j = 0; j < n; ++j)
            r[j] = resistors[j] * (corner >> j & 1 ? 1 + tolerance / 100 : 1 - tolerance / 100);
        double total = 0;
        for (double v : r) total += v;
        double below = 0;
        // The loop stops before the top resistor, since the sum up to there is the total and no
        // tap.
        for (std::size_t j = 0; j + 1 < n; ++j) {
            below += r[j];
            ranges[j].lowest = std::min(ranges[j].lowest, below / total);
            ranges[j].highest = std::max(ranges[j].highest, below / total);
        }
    }
    return ranges;
}

TEST(TapRanges, AreTheExtremesOverEveryCornerOfTheTolerances) {
    // The fixed seed repeats the same rounds on each run, so a reported round number can be
    // reproduced.
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> ohms(1, 1e6), percent(0, 50);
    for (int round = 0; round < 200; ++round) {
        // Two to eight resistors keep the search to at most 256 corners. Every tenth round has a
        // tolerance of 0, where both limits must meet.
        const std::size_t n = 2 + static_cast<std::size_t>(round % 7);
        std::vector<double> resistors(n);
        for (double& r : resistors) r = ohms(random);
        const double tolerance = round % 10 == 0 ? 0 : percent(random);
        const std::vector<TapRange> found = tapRanges(resistors, tolerance), corners = overCorners(resistors, tolerance);
        ASSERT_EQ(found.size(), n - 1);
        for (std::size_t t = 0; t + 1 < n; ++t) {
            EXPECT_NEAR(found[t].lowest, corners[t].lowest, 1e-12) << round << " tap " << t;
            EXPECT_NEAR(found[t].highest, corners[t].highest, 1e-12) << round << " tap " << t;
            EXPECT_LE(found[t].lowest, found[t].highest);
        }
    }
    // 240, 240, 510 at 5 %: the bottom tap from 228 / (228 + 787.5) to 252 / (252 + 712.5).
    const std::vector<TapRange> e24 = tapRanges({240, 240, 510}, 5);
    EXPECT_DOUBLE_EQ(e24[0].lowest, 228 / 1015.5);
    EXPECT_DOUBLE_EQ(e24[0].highest, 252 / 964.5);
}

}  // namespace
}  // namespace ohm::test
