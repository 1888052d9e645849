// The standard series against the published tables, the nearest values, and
// the pair search over any series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "tools/e_series.h"
#include "tools/resistor_pairs.h"
#include "tools/series_pairs.h"

namespace ohm::test {
namespace {

// Where the published values differ from the geometric series 10^(i/n)
// rounded to two significant digits (E3 to E24) or three (E48 to E192):
// index -> published value, in hundredths.
const std::map<ESeries, std::map<int, int>> HISTORIC = {
    {ESeries::E3, {{2, 470}}},
    {ESeries::E6, {{3, 330}, {4, 470}}},
    {ESeries::E12, {{5, 270}, {6, 330}, {7, 390}, {8, 470}, {11, 820}}},
    {ESeries::E24, {{10, 270}, {11, 300}, {12, 330}, {13, 360}, {14, 390}, {15, 430}, {16, 470}, {22, 820}}},
    {ESeries::E48, {}},
    {ESeries::E96, {}},
    {ESeries::E192, {{185, 920}}},
};

// Computes each decade from 10^(i/n) and takes the published value from HISTORIC where the two
// differ. E24 index 10 computes to 261, which rounds to 260, but the published value is 270; E48
// index 1 computes to 104.9 and stays 105.
TEST(StandardSeries, AreTheGeometricSeriesWithThePublishedHistoricValues) {
    for (ESeries series : ALL_SERIES) {
        const auto decade = seriesDecade(series);
        // The count comes from the digits of the name, E24 giving 24, so the name and the size of
        // the table are checked against each other.
        const int n = std::stoi(std::string(seriesName(series).substr(1)));
        // Fatal on purpose in effect: with a shorter decade the indexing below would run past its
        // end.
        ASSERT_EQ(decade.size(), static_cast<std::size_t>(n)) << seriesName(series);
        const double unit = n <= 24 ? 10.0 : 1.0;  // two or three significant digits
        for (int i = 0; i < n; ++i) {
            // at() throws for a series with no entry, so HISTORIC needs one for every series, even
            // an empty one such as E48.
            const auto historic = HISTORIC.at(series).find(i);
            // The exponent starts at 2 because values are in hundredths, 100 for 1.00. Dividing by
            // unit, rounding and multiplying back keeps two digits when unit is 10 and three when
            // it is 1.
            const int expected = historic != HISTORIC.at(series).end()
                                     ? historic->second
                                     : static_cast<int>(std::round(std::pow(10.0, 2.0 + i / double(n)) / unit) * unit);
            EXPECT_EQ(decade[static_cast<std::size_t>(i)], expected) << seriesName(series) << " index " << i;
        }
    }
}

TEST(StandardSeries, EachHoldsEveryOtherValueOfTheNextAndNamesReadInEitherCase) {
    // The pair E24 and E48 is absent because the rule does not hold there: index 10 of E24 is 270,
    // while index 20 of E48 is 261.
    const std::pair<ESeries, ESeries> nested[] = {{ESeries::E3, ESeries::E6},   {ESeries::E6, ESeries::E12},
                                                  {ESeries::E12, ESeries::E24}, {ESeries::E48, ESeries::E96},
                                                  {ESeries::E96, ESeries::E192}};
    for (const auto& [coarse, fine] : nested)
        for (std::size_t i = 0; i < seriesDecade(coarse).size(); ++i)
            EXPECT_EQ(seriesDecade(coarse)[i], seriesDecade(fine)[2 * i]) << seriesName(coarse) << " " << i;
    for (ESeries series : ALL_SERIES) EXPECT_EQ(seriesNamed(seriesName(series)), series);
    EXPECT_EQ(seriesNamed("e96"), ESeries::E96);
    // A name must match in full: a missing letter or number, a trailing blank, a leading zero and
    // a count that is no series are all turned down.
    for (const char* bad : {"", "E", "E13", "12", "X12", "E12 ", "E0192"}) EXPECT_FALSE(seriesNamed(bad)) << bad;
}

TEST(Decimals, ReadExactlyCompareExactlyAndWriteWithPrefixes) {
    struct Case {
        double value;
        int significant;
        std::int64_t digits;
        int exponent;
        const char* text;
    };
    // A value is digits times ten to the exponent, with trailing zeros moved into the exponent:
    // 470000 is 47 and 4. With 17 significant digits .1 + .2 keeps its binary error,
    // 30000000000000004 and -17; with 9 it becomes 3 and -1.
    const Case table[] = {
        {4.7, 17, 47, -1, "4.7"},          {4700, 17, 47, 2, "4.7k"},        {470000, 17, 47, 4, "470k"},
        {1e6, 17, 1, 6, "1M"},             {.47, 17, 47, -2, "470m"},        {4.7e-6, 17, 47, -7, "4.7u"},
        {1020, 17, 102, 1, "1.02k"},       {100, 17, 1, 2, "100"},           {1, 17, 1, 0, "1"},
        {.1 + .2, 17, 30000000000000004, -17, "300.00000000000004m"},      {.1 + .2, 9, 3, -1, "300m"},
        {1e-15, 17, 1, -15, "1E-15"},      {2.5e15, 17, 25, 14, "2.5E15"},   {33e-12, 17, 33, -12, "33p"},
    };
    for (const Case& c : table) {
        const Decimal d = decimalOf(c.value, c.significant);
        EXPECT_EQ(d.digits, c.digits) << c.value;
        EXPECT_EQ(d.exponent, c.exponent) << c.value;
        EXPECT_EQ(engineeringText(d), c.text) << c.value;
        // Seventeen significant digits are enough to get the same double back; with 9 the value
        // may have been rounded, so the way back is not checked.
        if (c.significant == 17) {
            EXPECT_EQ(toDouble(d), c.value);
        }
    }
    // Equal values must compare equal in different forms, as 47 tenths and 470 hundredths do. The
    // second line differs in the sixteenth digit, and the last one sets zero against a tiny value
    // with a far smaller exponent.
    EXPECT_EQ(compare({47, -1}, {470, -2}), 0);
    EXPECT_EQ(compare({47, -1}, {4700000000000001, -15}), -1);
    EXPECT_EQ(compare({1, 5}, {99999, 0}), 1);
    EXPECT_EQ(compare({0, 0}, {1, -300}), -1);
}

TEST(NearestValues, BelowAndAboveWithTheirDeviationsAndTheNearer) {
    struct Case {
        ESeries series;
        double wanted;
        const char *below, *above;
        double belowDeviation, aboveDeviation;
        int nearer;
        bool standard;
    };
    // Deviations are percent of the wanted value: from 4500 to 4.7k is 200 / 4500, or 4.444. In
    // nearer, -1 means below, 1 above and 0 a tie or a standard value. The tie at 1.1 needs
    // decimal arithmetic, since in doubles 1.1 - 1 and 1.2 - 1.1 come out different. For 9.5 the
    // value above is 10, from the next decade.
    const Case table[] = {
        {ESeries::E12, 4500, "3.9k", "4.7k", -13.333333, 4.444444, 1, false},
        {ESeries::E12, 4700, "4.7k", "4.7k", 0, 0, 0, true},
        {ESeries::E12, 1.1, "1", "1.2", -9.090909, 9.090909, 0, false},  // as near, exactly
        {ESeries::E12, 9.5, "8.2", "10", -13.684211, 5.263158, 1, false},
        {ESeries::E12, 8.3, "8.2", "10", -1.204819, 20.481928, -1, false},
        {ESeries::E24, 2.7, "2.7", "2.7", 0, 0, 0, true},
        {ESeries::E24, 2.6, "2.4", "2.7", -7.692308, 3.846154, 1, false},
        {ESeries::E192, 9.19, "9.09", "9.2", -1.088139, 0.108814, 1, false},
        {ESeries::E192, 9.2, "9.2", "9.2", 0, 0, 0, true},
        {ESeries::E96, 12345678, "12.1M", "12.4M", -1.990000, 0.440000, 1, false},
        {ESeries::E3, 999, "470", "1k", -52.952953, 0.1001, 1, false},
        {ESeries::E6, 100000, "100k", "100k", 0, 0, 0, true},
        {ESeries::E12, 4.7e-12, "4.7p", "4.7p", 0, 0, 0, true},
        {ESeries::E48, .0103, "10m", "10.5m", -2.912621, 1.941748, 1, false},
    };
    for (const Case& c : table) {
        const NearestValues n = nearestValues(c.series, decimalOf(c.wanted));
        const std::string what = std::string(seriesName(c.series)) + " " + std::to_string(c.wanted);
        EXPECT_EQ(engineeringText(n.below), c.below) << what;
        EXPECT_EQ(engineeringText(n.above), c.above) << what;
        // The table gives the deviations to six places at most, so they are compared with a
        // margin; nearer and standard must match exactly.
        EXPECT_NEAR(n.belowDeviation, c.belowDeviation, 1e-4) << what;
        EXPECT_NEAR(n.aboveDeviation, c.aboveDeviation, 1e-4) << what;
        EXPECT_EQ(n.nearer, c.nearer) << what;
        EXPECT_EQ(n.standard, c.standard) << what;
    }
    // A part is taken as the nearer value, the upper one on a tie.
    EXPECT_EQ(engineeringText(nearestStandard(ESeries::E12, decimalOf(1.1))), "1.2");
    EXPECT_EQ(engineeringText(nearestStandard(ESeries::E12, decimalOf(8.3))), "8.2");
}

// Puts a pair into one line, S for series and P for parallel, so that a failure shows readable
// parts. The % in front of texts such as %+10.00 comes from deviationText.
std::string describe(const SeriesPair& p) {
    return engineeringText(p.larger) + " & " + engineeringText(p.smaller) +
           (p.connection == Connection::Series ? " S " : " P ") + deviationText(p.deviation);
}

TEST(SeriesPairs, ListThePairsOfAnySeriesInTheFindersOrderWithExactLimits) {
    struct Case {
        ESeries series;
        float wanted, tolerance;
        std::size_t count;
        std::vector<std::string> first;  // the first lines
    };
    // The limits belong to the window: 10 % around 6 runs from 5.4 to 6.6, and both 2.7 + 2.7 and
    // 3.3 + 3.3 are listed. The wanted 7.4f is not exactly 7.4 in binary, yet 4.7 + 2.7 must be
    // found at 0 %, so the search has to work with the decimal value.
    const Case table[] = {
        // 110 || 1100 is 100 exactly: on the limit of a window of 0 %.
        {ESeries::E24, 100, 0, 4, {"82 & 18 S +0.00", "200 & 200 P +0.00", "300 & 150 P +0.00", "1.1k & 110 P +0.00"}},
        {ESeries::E12, 7.4f, 0, 2, {"4.7 & 2.7 S +0.00", "5.6 & 1.8 S +0.00"}},
        // 2.7 + 2.7 and 3.9 + 2.7 are exactly 10 % off 6, on the limits.
        {ESeries::E12, 6, 10, 49, {"2.7 & 2.7 S %-10.00", "3.3 & 2.2 S -8.33", "3.3 & 2.7 S +0.00", "3.3 & 3.3 S %+10.00",
                                   "3.9 & 1.5 S %-10.00", "3.9 & 1.8 S -5.00", "3.9 & 2.2 S +1.67", "3.9 & 2.7 S %+10.00"}},
        {ESeries::E6, 3.3f, 5, 8, {"2.2 & 1 S -3.03", "6.8 & 6.8 P +3.03", "10 & 4.7 P -3.11", "68 & 3.3 P -4.63",
                                   "100 & 3.3 P -3.19", "150 & 3.3 P -2.15", "220 & 3.3 P -1.48", "330 & 3.3 P -0.99"}},
        {ESeries::E192, 1, 0, 23, {"530m & 470m S +0.00", "536m & 464m S +0.00", "583m & 417m S +0.00"}},
        {ESeries::E3, 7, 0, 0, {}},
    };
    for (const Case& c : table) {
        std::vector<std::string> lines;
        for (const SeriesPair& p : searchSeriesPairs(c.series, c.wanted, c.tolerance)) lines.push_back(describe(p));
        const std::string what = std::string(seriesName(c.series)) + " " + std::to_string(c.wanted) + " at " +
                                 std::to_string(c.tolerance);
        EXPECT_EQ(lines.size(), c.count) << what;
        // Cuts the list down to the lines given in the table. The minimum matters when too few
        // pairs were found: a plain resize would pad the list with empty lines and blur the
        // message.
        lines.resize(std::min(lines.size(), c.first.size()));
        EXPECT_EQ(lines, c.first) << what;
    }
}

// Runs the general search and the E12 finder over 13 wanted values and 6 tolerances and compares
// the lists as text, so the order of the pairs counts as well as the pairs themselves.
TEST(SeriesPairs, OverE12FindTheFindersPairs) {
    // Pairs on the limits among them: 7.4 at 0 %, 6 at 10 %, 100 at 0 %.
    for (float wanted : {1.0f, 1.5f, 3.3f, 6.0f, 7.0f, 7.4f, 10.0f, 47.0f, 100.0f, 123.4f, 470.0f, 999.0f, 1000.0f})
        for (float tolerance : {0.0f, 1.0f, 2.5f, 5.0f, 10.0f, 20.0f}) {
            std::vector<std::string> finder, general;
            // The finder names its parts by index into E12_VALUES, while the general search
            // returns decimals.
            for (const ResistorPair& p : searchE12Pairs(wanted, tolerance))
                finder.push_back(singleToText(E12_VALUES[static_cast<std::size_t>(p.larger)]) + " " +
                                 singleToText(E12_VALUES[static_cast<std::size_t>(p.smaller)]) +
                                 (p.connection == Connection::Series ? " S " : " P ") + deviationText(p.deviation));
            // The decimals go through a double and storeSingle so that both lists are written by
            // singleToText; engineeringText would give prefixes the finder's lines do not have.
            for (const SeriesPair& p : searchSeriesPairs(ESeries::E12, wanted, tolerance))
                general.push_back(singleToText(storeSingle(toDouble(p.larger))) + " " +
                                  singleToText(storeSingle(toDouble(p.smaller))) +
                                  (p.connection == Connection::Series ? " S " : " P ") + deviationText(p.deviation));
            EXPECT_EQ(general, finder) << wanted << " at " << tolerance;
        }
}

}  // namespace
}  // namespace ohm::test
