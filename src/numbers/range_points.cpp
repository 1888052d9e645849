/*
 * Regenerates the points of a stepped range without accumulated rounding. The constructor turns
 * start and step into integers over one shared power of ten, and each later lookup multiplies and
 * adds those integers and rounds once to a double. When that form cannot be had, or the integer
 * sum overflows, the point comes from plain double arithmetic instead. A lookup changes no state,
 * so indexes may be asked for in any order.
 */
#include "numbers/range_points.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {

namespace {

__extension__ typedef __int128 Big;
__extension__ typedef unsigned __int128 BigMagnitude;

// A double as digits x 10^exponent, the digits those of its text when the
// text reads back as the double itself.
struct Decimal {
    Big digits;
    int exponent;
};

std::optional<Decimal> decimalOf(double value) {
    // Zero has to leave here, as a whole of 0 would never end the loop that strips trailing zeros.
    if (value == 0) return Decimal{0, 0};
    const RoundedDouble r = roundDouble(value);
    if (!r.readable || r.value != value) return std::nullopt;
    const SixteenDigits digits = textDigits(value);
    std::uint64_t whole = digits.whole;
    int exponent = digits.point - 16;
    while (whole % 10 == 0) {
        whole /= 10;
        ++exponent;
    }
    return Decimal{r.negative ? -Big{whole} : Big{whole}, exponent};
}

// digits x 10^places, if it stays well inside the 128 bits.
std::optional<Big> scaled(Big digits, int places) {
    constexpr Big LIMIT = Big{1} << 120;
    for (int i = 0; i < places; ++i) {
        // Tested before multiplying, so the product stays under 2^120 in size and the signed type
        // cannot overflow.
        if (digits >= LIMIT / 10 || digits <= -LIMIT / 10) return std::nullopt;
        digits *= 10;
    }
    return digits;
}

// The double nearest to digits x 10^exponent; beyond the double range, an
// infinity of the digits' sign.
double nearestDouble(Big digits, int exponent) {
    const bool negative = digits < 0;
    BigMagnitude magnitude = negative ? BigMagnitude(-digits) : BigMagnitude(digits);
    double value;
    if (magnitude >> 64 == 0) {
        try {
            value = decimalToDouble(static_cast<std::uint64_t>(magnitude), exponent);
        } catch (const Fault&) {
            value = HUGE_VAL;
        }
    } else {
        // More digits than one word holds: read their text, rounded once.
        char text[64];
        // 128 bits need at most 39 decimal digits, so 40 places hold them, written backwards from
        // here; the exponent follows in the other 24.
        char* p = text + 40;
        char* const end = p;
        do {
            *--p = static_cast<char>('0' + static_cast<int>(magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
        char* e = end;
        *e++ = 'e';
        e = std::to_chars(e, text + sizeof text, exponent).ptr;
        const auto result = std::from_chars(p, e, value);
        // On a range error from_chars leaves value unset, so the exponent's sign decides between
        // infinity and zero.
        if (result.ec == std::errc::result_out_of_range) value = exponent > 0 ? HUGE_VAL : 0;
    }
    return negative ? -value : value;
}

}  // namespace

RangePoints::RangePoints(double start, double stop, double step) : start_(start), stop_(stop), step_(step) {
    if (!std::isfinite(start) || !std::isfinite(step)) return;
    const std::optional<Decimal> a = decimalOf(start), b = decimalOf(step);
    if (!a || !b) return;
    // A zero takes the other number's exponent: 0 with step 1E50 shares 50, where exponent 0 would
    // make scaled() give up. Otherwise the smaller wins: 1 and .25 become 100 and 25 at exponent
    // -2.
    const int exponent = std::min(a->digits == 0 ? b->exponent : a->exponent, b->digits == 0 ? a->exponent : b->exponent);
    const std::optional<Big> startDigits = scaled(a->digits, a->exponent - exponent);
    const std::optional<Big> stepDigits = scaled(b->digits, b->exponent - exponent);
    if (!startDigits || !stepDigits) return;
    decimal_ = true;
    startDigits_ = *startDigits;
    stepDigits_ = *stepDigits;
    exponent_ = exponent;
}

double RangePoints::pointValue(long index) const {
    // Also keeps 0 times an infinite step from giving NaN.
    if (index == 0) return start_;
    if (decimal_) {
        Big product, sum;
        if (!__builtin_mul_overflow(stepDigits_, Big{index}, &product) &&
            !__builtin_add_overflow(startDigits_, product, &sum))
            return nearestDouble(sum, exponent_);
    }
    return start_ + static_cast<double>(index) * step_;
}

std::optional<double> RangePoints::at(long index) const {
    const double value = pointValue(index);
    const double slack = RANGE_STOP_TOLERANCE * std::fabs(step_);
    const double beyond = step_ >= 0 ? value - stop_ : stop_ - value;  // how far past the stop value
    // Negated so that a NaN ends the range too.
    if (!(beyond <= slack)) return std::nullopt;
    if (std::fabs(beyond) <= slack) return stop_;
    return value;
}

std::optional<double> rangePoint(double start, double stop, double step, long index) {
    return RangePoints(start, stop, step).at(index);
}

}  // namespace ohm
