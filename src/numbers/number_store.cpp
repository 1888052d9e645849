/*
 * Narrows doubles to 16-bit, 32-bit and single values, throwing ERR_OVERFLOW before any cast could
 * go out of range. Both integer stores round through one helper.
 */
#include "numbers/number_store.h"

#include <cmath>

#include "platform/fault.h"

namespace ohm {

namespace {

double roundHalfEven(double value) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    double whole = std::floor(value);
    const double fraction = value - whole;  // exact
    // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return whole;
}

}  // namespace

std::int16_t storeInteger(double value) {
    const double whole = roundHalfEven(value);
    // Checked after rounding: 32767.5 becomes 32768 and throws, while -32768.5 becomes -32768 and
    // fits.
    if (whole < -32768.0 || whole > 32767.0) throw Fault{ERR_OVERFLOW};
    return static_cast<std::int16_t>(whole);
}

std::int32_t storeLong(double value) {
    const double whole = roundHalfEven(value);
    if (whole < -2147483648.0 || whole > 2147483647.0) throw Fault{ERR_OVERFLOW};
    return static_cast<std::int32_t>(whole);
}

// The comparison is negated so that a NaN, which compares false, throws too.
float storeSingle(double value) {
    // From halfway between the largest single and 2^128 on, rounding gives
    // an infinity.
    if (!(std::fabs(value) < 0x1.ffffffp+127)) throw Fault{ERR_OVERFLOW};
    return static_cast<float>(value);
}

}  // namespace ohm
