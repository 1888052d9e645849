#include "tools/resistor_pairs.h"

#include <cmath>
#include <cstdio>

#include "numbers/number_store.h"
#include "tools/series_pairs.h"

namespace ohm {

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

int searchIndex(float wanted) {
    // The wanted value is at most 1000 (index 61), so the parallel range
    // k + 1 .. k + 25 always stays inside the table.
    int k = 25;
    while (k < E12_COUNT - 25 && E12_VALUES[static_cast<std::size_t>(k + 1)] < wanted) ++k;
    return k;
}

namespace {

// The decimal the table's value was made from: the shortest that reads back
// as its float.
Decimal decimal(int index) { return decimalOf(E12_VALUES[static_cast<std::size_t>(index)]); }

// The double nearest to that decimal: a pair's resistance is worked out from
// these, so a pair that makes the wanted value exactly deviates by 0.
double value(int index) { return toDouble(decimal(index)); }

}  // namespace

std::vector<ResistorPair> searchE12Pairs(float wanted, float tolerance) {
    // The table's values are decimals, and so are the wanted value and the
    // tolerance typed: whether a pair is inside the window is decided on
    // their exact values, so a pair exactly on a limit is always listed.
    const PairWindow window(wanted, tolerance);
    const int k = searchIndex(wanted);
    std::vector<ResistorPair> pairs;
    auto consider = [&](int a, int b, Connection connection, float combined) {
        const bool inside = connection == Connection::Series ? window.holdsSeries(decimal(a), decimal(b))
                                                             : window.holdsParallel(decimal(a), decimal(b));
        if (inside) {
            const float deviation =
                storeSingle(static_cast<double>(combined) * 100.0 / static_cast<double>(wanted) - 100.0);
            pairs.push_back({a, b, connection, combined, deviation});
        }
    };
    for (int a = k - 24; a <= k; ++a)
        for (int b = k - 24; b <= a; ++b) consider(a, b, Connection::Series, storeSingle(value(a) + value(b)));
    for (int a = k + 1; a <= k + 25; ++a)
        for (int b = k + 1; b <= a; ++b)
            consider(a, b, Connection::Parallel, storeSingle(1.0 / (1.0 / value(a) + 1.0 / value(b))));
    return pairs;
}

Text deviationText(float percent) {
    // The float widened to a double is exact, and so is its product by 100;
    // ties round away from zero.
    const double hundredths = std::round(std::fabs(static_cast<double>(percent)) * 100.0);
    const double whole = std::floor(hundredths / 100.0);
    const double fraction = hundredths - whole * 100.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%c%.0f.%02.0f", whole >= 10.0 ? "%" : "", percent < 0 ? '-' : '+', whole,
                  fraction);
    return buffer;
}

}  // namespace ohm
