/*
 * Wraps double arithmetic so that a failure leaves as a Fault and not as an infinity or NaN that
 * would spread through later calculations. Where a bad argument could still give a finite result,
 * the argument is tested too, and domain errors are picked out before the calculation. The degree
 * functions reduce the angle, answer the exact angles case by case and hand the others to the
 * radian functions. No state is kept between calls.
 */
#include "platform/checked_math.h"

#include <cmath>

#include "platform/fault.h"

namespace ohm {

namespace {

double finiteArgument(double x) {
    if (!std::isfinite(x)) throw Fault{ERR_OVERFLOW};
    return x;
}

double finiteResult(double r) {
    if (!std::isfinite(r)) throw Fault{ERR_OVERFLOW};
    return r;
}

}  // namespace

// No argument test is needed here: an infinite or NaN operand makes the sum, difference or product
// infinite or NaN as well, which finiteResult catches.
double checkedAdd(double a, double b) { return finiteResult(a + b); }

double checkedSubtract(double a, double b) { return finiteResult(a - b); }

double checkedMultiply(double a, double b) { return finiteResult(a * b); }

double checkedDivide(double dividend, double divisor) {
    finiteArgument(dividend);
    // An infinite divisor would otherwise give a quotient of 0 and pass as a good result.
    finiteArgument(divisor);
    if (divisor == 0) throw Fault{dividend == 0 ? ERR_OVERFLOW : ERR_DIVISION_BY_ZERO};
    return finiteResult(dividend / divisor);
}

double checkedPower(double base, double exponent) {
    // pow returns 1 for a NaN or infinite base with exponent 0, so testing the result alone would
    // miss them.
    finiteArgument(base);
    finiteArgument(exponent);
    if (base == 0 && exponent < 0) throw Fault{ERR_NOT_SOLVEABLE};
    if (base < 0 && exponent != std::trunc(exponent)) throw Fault{ERR_NOT_SOLVEABLE};
    return finiteResult(std::pow(base, exponent));
}

double checkedExp(double x) { return finiteResult(std::exp(finiteArgument(x))); }

double checkedLog(double x) {
    if (finiteArgument(x) <= 0) throw Fault{ERR_NOT_SOLVEABLE};
    // No result test: over the positive doubles the logarithm stays between about -745 and 710.
    return std::log(x);
}

double checkedLog10(double x) {
    if (finiteArgument(x) <= 0) throw Fault{ERR_NOT_SOLVEABLE};
    return std::log10(x);
}

double checkedSqrt(double x) {
    if (finiteArgument(x) < 0) throw Fault{ERR_NOT_SOLVEABLE};
    return std::sqrt(x);
}

double checkedSin(double x) { return finiteResult(std::sin(finiteArgument(x))); }

double checkedCos(double x) { return finiteResult(std::cos(finiteArgument(x))); }

double checkedTan(double x) { return finiteResult(std::tan(finiteArgument(x))); }

namespace {

// The angle reduced into [0, 360) together with the sign it had: the three
// functions are odd or even, so reducing |degrees| keeps every step exact.
struct ReducedAngle {
    double degrees;
    bool negative;
};

ReducedAngle reduced(double degrees) {
    finiteArgument(degrees);
    // fmod is exact, so -750 becomes 30 with negative set. Minus zero does not count as negative.
    return {std::fmod(std::fabs(degrees), 360.0), std::signbit(degrees) && degrees != 0};
}

}  // namespace

double checkedSinDegrees(double degrees, double degreesToRadians) {
    const ReducedAngle a = reduced(degrees);
    double r;
    // Returned ahead of the sign step, so that -180 gives 0.0 and not -0.0.
    if (a.degrees == 0 || a.degrees == 180) return 0.0;
    if (a.degrees == 90) r = 1;
    else if (a.degrees == 270) r = -1;
    else if (a.degrees == 30 || a.degrees == 150) r = 0.5;
    else if (a.degrees == 210 || a.degrees == 330) r = -0.5;
    else r = checkedSin(checkedMultiply(a.degrees, degreesToRadians));
    return a.negative ? -r : r;
}

double checkedCosDegrees(double degrees, double degreesToRadians) {
    // Cosine is even, so a.negative is not used: -60 and 60 both give 0.5.
    const ReducedAngle a = reduced(degrees);
    if (a.degrees == 90 || a.degrees == 270) return 0.0;
    if (a.degrees == 0) return 1;
    if (a.degrees == 180) return -1;
    if (a.degrees == 60 || a.degrees == 300) return 0.5;
    if (a.degrees == 120 || a.degrees == 240) return -0.5;
    return checkedCos(checkedMultiply(a.degrees, degreesToRadians));
}

double checkedTanDegrees(double degrees, double degreesToRadians) {
    const ReducedAngle a = reduced(degrees);
    double r;
    if (a.degrees == 0 || a.degrees == 180) return 0.0;
    if (a.degrees == 90 || a.degrees == 270) throw Fault{ERR_NOT_SOLVEABLE};
    if (a.degrees == 45 || a.degrees == 225) r = 1;
    else if (a.degrees == 135 || a.degrees == 315) r = -1;
    else r = checkedTan(checkedMultiply(a.degrees, degreesToRadians));
    return a.negative ? -r : r;
}

double checkedAtan(double x) { return std::atan(finiteArgument(x)); }

double checkedAbs(double x) { return std::fabs(finiteArgument(x)); }

double checkedSign(double x) {
    // A NaN fails both comparisons below and would come out as 0 without this test.
    finiteArgument(x);
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}

}  // namespace ohm
