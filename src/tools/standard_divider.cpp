#include "tools/standard_divider.h"

#include <cmath>

#include "platform/checked_math.h"
#include "platform/fault.h"

namespace ohm {

namespace {

// The voltage at the top of each resistor but the last, for an input of 1.
std::vector<double> tapsOf(const std::vector<double>& resistors) {
    double total = 0;
    for (double r : resistors) total = checkedAdd(total, r);
    std::vector<double> taps;
    double below = 0;
    for (std::size_t j = 0; j + 1 < resistors.size(); ++j) {
        below = checkedAdd(below, resistors[j]);
        taps.push_back(checkedDivide(below, total));
    }
    return taps;
}

}  // namespace

StandardDivider standardDivider(ESeries series, const std::vector<double>& chain, const std::vector<double>& asked) {
    StandardDivider divider;
    std::vector<double> values;
    for (double exact : chain) {
        if (!(exact > 0)) throw Fault{5};
        // The resistor as the decimals asked for give it: the chain's binary
        // arithmetic leaves a few units in the last place (199.99999999999997
        // for 200), which would decide a value halfway between two standard
        // ones; fifteen digits are all a double holds for every decimal.
        const Decimal standard = nearestStandard(series, decimalOf(exact, 15));
        const double value = toDouble(standard);
        if (!std::isfinite(value)) throw Fault{6};
        divider.resistors.push_back(standard);
        values.push_back(value);
    }
    divider.taps = tapsOf(values);
    for (std::size_t t = 0; t < divider.taps.size() && t < asked.size(); ++t)
        divider.errors.push_back(
            checkedMultiply(checkedDivide(checkedSubtract(divider.taps[t], asked[t]), asked[t]), 100));
    return divider;
}

std::vector<TapRange> tapRanges(const std::vector<double>& resistors, double tolerance) {
    const double down = 1 - tolerance / 100, up = 1 + tolerance / 100;
    // The resistance above each tap, summed from the top down.
    std::vector<double> aboveTap(resistors.size(), 0);
    for (std::size_t j = resistors.size(); j-- > 1;)
        aboveTap[j - 1] = checkedAdd(aboveTap[j], resistors[j]);
    std::vector<TapRange> ranges;
    double below = 0;
    for (std::size_t j = 0; j + 1 < resistors.size(); ++j) {
        below = checkedAdd(below, resistors[j]);
        const double above = aboveTap[j];
        const double lowBelow = checkedMultiply(below, down), highBelow = checkedMultiply(below, up);
        ranges.push_back({checkedDivide(lowBelow, checkedAdd(lowBelow, checkedMultiply(above, up))),
                          checkedDivide(highBelow, checkedAdd(highBelow, checkedMultiply(above, down)))});
    }
    return ranges;
}

}  // namespace ohm
