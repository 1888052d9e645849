#pragma once
// The arithmetic behind the voltage divider designer. Pure: no screen, no keys.
#include <vector>

namespace ohm {

// The resistors of a divider chain, bottom first (R1 first, the top one
// last), for tap voltages given from the bottom tap up as fractions of the
// input (each above the one before, all below 1) and a total resistance above
// 0. The chain has one resistor more than there are taps; each carries the
// voltage step between its two ends times the total, and together they add
// up to the total: with no taps at all the one resistor is the total. Fails
// with error 6 when a value leaves the double range (a total below about
// 1E-308).
std::vector<double> dividerChain(const std::vector<double>& taps, double total);

}  // namespace ohm
