#pragma once
// The values of a range given by its start, stop and step, as the formula
// solver tabulates it and every reader of its table (the listing, the
// printout, the graph) regenerates them.
#include <optional>

namespace ohm {

// How near the stop value, as a fraction of the step, a value must come for
// the stop value to count as reached.
inline constexpr double RANGE_STOP_TOLERANCE = 1E-9;

// The range that runs from `start` in steps of `step` up to `stop` for a step
// of 0 or more, down to it for a negative step.
//
// The value at an index (0 for the start) is the double nearest to the
// decimal start + index x step, worked out exactly on the decimals the start
// and the step were typed as: the shortest decimals that read back as them,
// which are the typed ones for up to 15 significant digits. So a step of .1
// is one tenth, not the double nearest to it, and the seventh point of 0 to 1
// step .1 is .7 (where 7 x .1 in binary gives .7000000000000001); no error
// builds up from point to point. (A start or step that no decimal of 16
// digits reads back as, which no one types, is taken as its double.) A value
// within the tolerance of the stop value is the stop value itself: 0 to .3
// step .1 gives 0, .1, .2 and .3. A step of 0 gives the start value at every
// index when it is not beyond the stop value, and nothing otherwise.
class RangePoints {
public:
    RangePoints(double start, double stop, double step);

    // The value at `index`; nothing once the range has ended.
    std::optional<double> at(long index) const;

private:
    double pointValue(long index) const;

    double start_, stop_, step_;
    // start = startDigits x 10^exponent and step = stepDigits x 10^exponent,
    // when both are decimals small enough for that.
    bool decimal_ = false;
    __extension__ __int128 startDigits_ = 0, stepDigits_ = 0;
    int exponent_ = 0;
};

// RangePoints(start, stop, step).at(index).
std::optional<double> rangePoint(double start, double stop, double step, long index);

}  // namespace ohm
