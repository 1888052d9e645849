#pragma once
// A divider chain built from standard parts: each resistor of the exact chain
// taken as its nearest standard value, the taps those give, and how far the
// taps can move when every part is anywhere inside its tolerance. Pure: no
// screen, no keys.
#include <vector>

#include "tools/e_series.h"

namespace ohm {

struct StandardDivider {
    std::vector<Decimal> resistors;  // bottom first: the nearest standard value of each
    std::vector<double> taps;        // bottom tap first: what those resistors give, input 1
    std::vector<double> errors;      // each tap's (tap - asked) * 100 / asked, in percent
};

// `chain` is the exact chain, bottom first (dividerChain), `asked` the taps
// it was made for (one fewer). A resistance that leaves the double range
// raises error 6, one of 0 error 5.
StandardDivider standardDivider(ESeries series, const std::vector<double>& chain, const std::vector<double>& asked);

// The lowest and the highest voltage of each tap (bottom first) when every
// resistor of `resistors` (bottom first) is anywhere from (1 - tolerance/100)
// to (1 + tolerance/100) times its value, tolerance from 0 to below 100. A
// tap rises with each resistor below it and falls with each one above it,
// so its lowest voltage has those below at their lowest and those above at
// their highest, and its highest the other way round.
struct TapRange {
    double lowest, highest;
};
std::vector<TapRange> tapRanges(const std::vector<double>& resistors, double tolerance);

}  // namespace ohm
