/*
 * Runs the general pair search for E12 and translates the decimals it returns into indices of a
 * float table. It also formats a deviation for the listing.
 */
#include "tools/resistor_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/series_pairs.h"

namespace ohm {

// Must keep the order of seriesTable(ESeries::E12), one place later: searchE12Pairs finds
// positions in that table and hands them out as indices into this one.
const std::array<float, E12_COUNT + 1> E12_VALUES = {
    0.0f,
    .01f,   .012f,  .015f,  .018f,  .022f,  .027f,  .033f,  .039f,  .047f,  .056f,  .068f,  .082f,
    .1f,    .12f,   .15f,   .18f,   .22f,   .27f,   .33f,   .39f,   .47f,   .56f,   .68f,   .82f,
    1.f,    1.2f,   1.5f,   1.8f,   2.2f,   2.7f,   3.3f,   3.9f,   4.7f,   5.6f,   6.8f,   8.2f,
    10.f,   12.f,   15.f,   18.f,   22.f,   27.f,   33.f,   39.f,   47.f,   56.f,   68.f,   82.f,
    100.f,  120.f,  150.f,  180.f,  220.f,  270.f,  330.f,  390.f,  470.f,  560.f,  680.f,  820.f,
    1000.f, 1200.f, 1500.f, 1800.f, 2200.f, 2700.f, 3300.f, 3900.f, 4700.f, 5600.f, 6800.f, 8200.f,
    10000.f, 12000.f, 15000.f, 18000.f, 22000.f, 27000.f, 33000.f, 39000.f, 47000.f, 56000.f, 68000.f, 82000.f,
    100000.f,
};

std::vector<ResistorPair> searchE12Pairs(float wanted, float tolerance) {
    // The series search over E12, whose table is E12_VALUES from index 1 on.
    const std::vector<Decimal> table = seriesTable(ESeries::E12);
    auto index = [&](const Decimal& value) {
        // The searched values come from an equal table, so the lower bound is the entry itself.
        // The value 1 is found at position 24 and becomes index 25.
        const auto at = std::lower_bound(table.begin(), table.end(), value,
                                         [](const Decimal& a, const Decimal& b) { return compare(a, b) < 0; });
        return static_cast<int>(at - table.begin()) + 1;
    };
    std::vector<ResistorPair> pairs;
    for (const SeriesPair& p : searchSeriesPairs(ESeries::E12, wanted, tolerance))
        pairs.push_back({index(p.larger), index(p.smaller), p.connection, p.combined, p.deviation});
    return pairs;
}

Text deviationText(float percent) {
    // The float widened to a double is exact, and so is its product by 100;
    // ties round away from zero.
    const double hundredths = std::round(std::fabs(static_cast<double>(percent)) * 100.0);
    // Splitting after the rounding lets a carry reach the whole part: 9.996 gives 1000 hundredths,
    // so whole is 10, fraction is 0 and the text is "%+10.00".
    const double whole = std::floor(hundredths / 100.0);
    const double fraction = hundredths - whole * 100.0;
    char buffer[64];
    // The sign is that of the unrounded percentage, so -0.001 is written "-0.00".
    std::snprintf(buffer, sizeof buffer, "%s%c%.0f.%02.0f", whole >= 10.0 ? "%" : "", percent < 0 ? '-' : '+', whole,
                  fraction);
    return buffer;
}

}  // namespace ohm
