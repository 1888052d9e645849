#pragma once
// Double-precision arithmetic and functions that fail instead of producing an
// infinity or a NaN: error 11 for a division by zero (error 6 for 0 / 0),
// error 6 for an overflow (any result too large for a double), error 5 for an
// argument outside the function's domain (the square root or logarithm of a
// negative number, the logarithm of 0, a negative number to a fractional
// power, 0 to a negative power). An argument that is itself infinite or NaN
// also raises error 6.
namespace ohm {

double checkedAdd(double a, double b);
double checkedSubtract(double a, double b);
double checkedMultiply(double a, double b);
double checkedDivide(double dividend, double divisor);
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
// modulo 360 in degrees, which is exact, so the whole multiples of 30, 45 and
// 90 degrees whose values are exact give them (sin 30 = .5, cos 90 = 0,
// tan 45 = 1); the tangent of an odd multiple of 90 degrees is undefined and
// raises error 5. Other angles are converted with degreesToRadians.
double checkedSinDegrees(double degrees, double degreesToRadians);
double checkedCosDegrees(double degrees, double degreesToRadians);
double checkedTanDegrees(double degrees, double degreesToRadians);
double checkedAbs(double x);
// -1, 0 or 1.
double checkedSign(double x);

}  // namespace ohm
