#pragma once
// The values of a range given by its start, stop and step, as the formula
// solver tabulates it and every reader of its table (the listing, the
// printout, the graph) regenerates them.
#include <optional>

namespace ohm {

// How near the stop value, as a fraction of the step, a value must come for
// the stop value to count as reached.
inline constexpr double RANGE_STOP_TOLERANCE = 1E-9;

// The value at `index` (0 for the start) of the range that runs from `start`
// in steps of `step` up to `stop` for a step of 0 or more, down to it for a
// negative step; nothing once the range has ended. The value is the start
// plus the index times the step, so no error builds up from point to point,
// and a value within the tolerance of the stop value is the stop value
// itself: 0 to .3 step .1 gives 0, .1, .2 and .3. A step of 0 gives the start
// value at every index when it is not beyond the stop value, and nothing
// otherwise.
std::optional<double> rangePoint(double start, double stop, double step, long index);

}  // namespace ohm
