#pragma once
// The resistor finder's pair search over any standard series: every pair of
// the series' values that, in series or in parallel, lands inside the
// tolerance window around a wanted value, found by the finder's rule (its
// two candidate ranges, its loop order) with the window decided on exact
// values. Pure: no screen, no keys.
#include <vector>

#include "tools/e_series.h"
#include "tools/exact_decimal.h"
#include "tools/resistor_pairs.h"

namespace ohm {

// The series' values over seven decades from .01 up, then 100000: 7 x n + 1
// values, ascending.
std::vector<Decimal> seriesTable(ESeries series);

struct SeriesPair {
    Decimal larger;   // the first resistor listed
    Decimal smaller;  // never above `larger`
    Connection connection;
    float combined;   // the pair's resistance
    float deviation;  // combined * 100 / wanted - 100, in percent
};

// The finder's window around `wanted` at `tolerance` percent, decided on
// exact values: `wanted` (1 to 1000) and `tolerance` (0 to 20) are taken as
// the shortest decimals of the floats, the tolerance to twelve decimals, and
// a pair is inside when its exact resistance lies within
// wanted x (1 -+ tolerance / 100), the limits included.
class PairWindow {
public:
    PairWindow(float wanted, float tolerance);
    bool holdsSeries(const Decimal& a, const Decimal& b) const;
    bool holdsParallel(const Decimal& a, const Decimal& b) const;

private:
    // 100 x low and 100 x high.
    exact::Value low_, high_;
};

// With n values a decade and k the last index (from the value 1 on) whose
// value is below `wanted`, all series pairs from the 2n + 1 values k - 2n .. k,
// then all parallel pairs from the 2n + 1 values k + 1 .. k + 2n + 1, larger
// index first. A pair is listed when its exact resistance is inside
// wanted x (1 -+ tolerance / 100), the limits included (PairWindow).
std::vector<SeriesPair> searchSeriesPairs(ESeries series, float wanted, float tolerance);

}  // namespace ohm
