/*
 * Computes a range value from its index alone, without the values before it.
 */
#include "numbers/range_points.h"

#include <cmath>

namespace ohm {

std::optional<double> rangePoint(double start, double stop, double step, long index) {
    const double value = start + static_cast<double>(index) * step;
    const double slack = RANGE_STOP_TOLERANCE * std::fabs(step);
    const double beyond = step >= 0 ? value - stop : stop - value;  // how far past the stop value
    // Negated so that a NaN, for which every comparison is false, also ends the range.
    if (!(beyond <= slack)) return std::nullopt;
    if (std::fabs(beyond) <= slack) return stop;
    return value;
}

}  // namespace ohm
