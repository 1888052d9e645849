/*
 * Finds pairs of standard values whose combined resistance falls within a tolerance of a wanted
 * one. The search places the wanted value in an ascending table, tries one range of candidates up
 * to that place in series and one beyond it in parallel, and lets PairWindow decide each pair in
 * integers. Floating point serves only for the figures of accepted pairs, so rounding cannot carry
 * a pair across a limit.
 */
#include "tools/series_pairs.h"

#include "numbers/number_store.h"
#include "tools/exact_decimal.h"

namespace ohm {

namespace {

using exact::Value;

Value exactOf(const Decimal& d) { return {d.digits, d.exponent}; }

bool atMost(const Value& a, const Value& b) { return exact::compare(a, b) <= 0; }

Decimal toTwelvePlaces(Decimal d) {
    // Rounded half up; the finder's tolerances have a few decimals.
    if (d.exponent >= -12) return d;
    const int drop = -12 - d.exponent;
    // From 19 places on the scale would overflow 64 bits. The tolerance has at most 9 digits, so
    // it would round to 0 there anyway.
    if (drop > 18) return {0, 0};
    std::int64_t scale = 1;
    for (int i = 0; i < drop; ++i) scale *= 10;
    return {(d.digits + scale / 2) / scale, -12};
}

}  // namespace

std::vector<Decimal> seriesTable(ESeries series) {
    std::vector<Decimal> table;
    // The entries are hundredths, hence the further - 2: the first is 100 x 10^-4 = 0.01.
    for (int decade = -2; decade <= 4; ++decade)
        for (std::int16_t m : seriesDecade(series)) table.push_back({m, decade - 2});
    table.push_back({1, 5});
    return table;
}

PairWindow::PairWindow(float wanted, float tolerance) {
    const Value w = exactOf(decimalOf(wanted));
    const Value t = exactOf(toTwelvePlaces(decimalOf(tolerance)));
    const Value hundred{100, 0};
    // Keeping the limits 100 times too large avoids a division: 100 at 5 percent gives 9500 and
    // 10500. The tolerance must not exceed 100, as a Value is never negative.
    low_ = w * (hundred - t);
    high_ = w * (hundred + t);
}

bool PairWindow::holdsSeries(const Decimal& a, const Decimal& b) const {
    const Value scaled = (exactOf(a) + exactOf(b)) * Value{100, 0};
    return atMost(low_, scaled) && atMost(scaled, high_);
}

bool PairWindow::holdsParallel(const Decimal& a, const Decimal& b) const {
    // low <= ab / (a + b) <= high, times 100 (a + b).
    const Value sum = exactOf(a) + exactOf(b);
    const Value product = exactOf(a) * exactOf(b) * Value{100, 0};
    return atMost(low_ * sum, product) && atMost(product, high_ * sum);
}

std::vector<SeriesPair> searchSeriesPairs(ESeries series, float wanted, float tolerance) {
    const std::vector<Decimal> table = seriesTable(series);
    const int n = static_cast<int>(seriesDecade(series).size());
    const int size = static_cast<int>(table.size());
    const PairWindow window(wanted, tolerance);
    auto at = [&](int i) { return table[static_cast<std::size_t>(i)]; };

    // Starting at 2n keeps k - 2n at 0 or more, and the loop's bound keeps k + 2n + 1 inside the
    // table. For E12 k stops at 59 (820), and the parallel range then ends at 84, the last entry.
    int k = 2 * n;  // the value 1
    while (k < size - (2 * n + 2) && compare(at(k + 1), decimalOf(wanted)) < 0) ++k;

    std::vector<SeriesPair> pairs;
    auto report = [&](int a, int b, Connection connection, double combined) {
        // The deviation is worked out from the stored single, so it belongs to the resistance that
        // is reported.
        const float single = storeSingle(combined);
        const float deviation =
            storeSingle(static_cast<double>(single) * 100.0 / static_cast<double>(wanted) - 100.0);
        pairs.push_back({at(a), at(b), connection, single, deviation});
    };
    for (int a = k - 2 * n; a <= k; ++a)
        for (int b = k - 2 * n; b <= a; ++b)
            if (window.holdsSeries(at(a), at(b)))
                report(a, b, Connection::Series, toDouble(at(a)) + toDouble(at(b)));
    // Because b stops at a, each pair comes up once with the larger value first, and two equal
    // resistors are allowed.
    for (int a = k + 1; a <= k + 2 * n + 1; ++a)
        for (int b = k + 1; b <= a; ++b)
            if (window.holdsParallel(at(a), at(b))) {
                const double x = toDouble(at(a)), y = toDouble(at(b));
                report(a, b, Connection::Parallel, 1.0 / (1.0 / x + 1.0 / y));
            }
    return pairs;
}

}  // namespace ohm
