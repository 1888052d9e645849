#pragma once
// The E12 pair search behind the resistor finder: every pair of table values
// that, in series or in parallel, lands inside the tolerance window around a
// wanted value. Pure: no screen, no keys.
#include <array>
#include <vector>

#include "platform/text.h"

namespace ohm {

// The twelve E12 values over seven decades, then 100000; index 1 is the
// first (index 0 is unused so the indices read as the table's).
inline constexpr int E12_COUNT = 85;
extern const std::array<float, E12_COUNT + 1> E12_VALUES;

enum class Connection { Series, Parallel };

struct ResistorPair {
    int larger;   // index into E12_VALUES; the first resistor listed
    int smaller;  // index into E12_VALUES; never above `larger`
    Connection connection;
    float combined;   // the pair's resistance
    float deviation;  // combined * 100 / wanted - 100, in percent
};

// The pairs the series search finds over E12 (searchSeriesPairs), with their
// values as indices into E12_VALUES: all series pairs from the 25 values
// k - 24 .. k, then all parallel pairs from k + 1 .. k + 25, larger index
// first, where k is the last index from 25 (the value 1) on whose value is
// below `wanted`; a pair is listed when its exact resistance lies inside
// wanted x (1 -+ tolerance / 100), the limits included.
std::vector<ResistorPair> searchE12Pairs(float wanted, float tolerance);

// The deviation in the template "+#.##": sign, one digit, point, two decimals;
// "%" and the full number when the rounded value needs more digits.
Text deviationText(float percent);

}  // namespace ohm
