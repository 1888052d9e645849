#pragma once
// Double-precision arithmetic and functions that fail instead of producing an
// infinity or a NaN: error 11 for a division by zero (error 6 for 0 / 0),
// error 6 for an overflow (any result too large for a double), error 5 for an
// argument outside the function's domain (the square root or logarithm of a
// negative number, the logarithm of 0, a negative number to a fractional
// power, 0 to a negative power). An argument that is itself infinite or NaN
// also raises error 6.
#include <cmath>

namespace ohm {

// Raise error 6, and error 11 (or 6 for 0 / 0); out of line, so that the
// four operations below stay small enough to sit where they are used.
[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseDivisionByZero(double dividend);

inline double finiteResult(double r) {
    if (!std::isfinite(r)) raiseOverflow();
    return r;
}

inline double checkedAdd(double a, double b) { return finiteResult(a + b); }
inline double checkedSubtract(double a, double b) { return finiteResult(a - b); }
inline double checkedMultiply(double a, double b) { return finiteResult(a * b); }
inline double checkedDivide(double dividend, double divisor) {
    if (!std::isfinite(dividend) || !std::isfinite(divisor)) raiseOverflow();
    if (divisor == 0) raiseDivisionByZero(dividend);
    return finiteResult(dividend / divisor);
}

double checkedPower(double base, double exponent);
double checkedExp(double x);
double checkedLog(double x);
double checkedLog10(double x);
double checkedSqrt(double x);
double checkedSin(double x);
double checkedCos(double x);
double checkedTan(double x);
double checkedAtan(double x);
// Sine, cosine and tangent of an angle in degrees. The angle is first reduced
// in degrees, exactly, to within 45 degrees of the nearest multiple of 90, and
// only that small angle is converted with degreesToRadians; the quadrant gives
// the sign and whether sine and cosine swap. So equal angles give equal
// values (tan 30 = tan -330, sin 45 = sin -315), the multiples of 30 and 45
// degrees whose values are exact give them (sin 30 = .5, cos 90 = 0,
// tan 45 = 1), the tangent near an odd multiple of 90 keeps its digits, and
// at the multiple itself it is undefined and raises error 5.
double checkedSinDegrees(double degrees, double degreesToRadians);
double checkedCosDegrees(double degrees, double degreesToRadians);
double checkedTanDegrees(double degrees, double degreesToRadians);
double checkedAbs(double x);
// -1, 0 or 1.
double checkedSign(double x);

}  // namespace ohm
