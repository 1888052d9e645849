#include "platform/checked_math.h"

#include <algorithm>
#include <cmath>

#include "platform/fault.h"

namespace ohm {

namespace {

double finiteArgument(double x) {
    if (!std::isfinite(x)) throw Fault{ERR_OVERFLOW};
    return x;
}

}  // namespace

void raiseOverflow() { throw Fault{ERR_OVERFLOW}; }

void raiseDivisionByZero(double dividend) { throw Fault{dividend == 0 ? ERR_OVERFLOW : ERR_DIVISION_BY_ZERO}; }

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

// sin 45 and cos 45: the double nearest to the square root of one half.
constexpr double HALF_ROOT_TWO = 0.70710678118654752440;

// |degrees| as a multiple of 90 and what is left, -45 <= small <= 45:
// |degrees| = 90 * quadrant + small modulo 360. Every step is exact in
// binary (the remainder by 360, the subtraction of a whole multiple of 90),
// so angles that differ by whole turns, or only in sign, reduce alike. The
// three functions are odd or even, so reducing |degrees| loses nothing.
struct ReducedAngle {
    double small;
    int quadrant;  // 0..3
    bool negative;
};

ReducedAngle reduced(double degrees) {
    finiteArgument(degrees);
    const double turn = std::fmod(std::fabs(degrees), 360.0);
    int quadrant = std::min(3, static_cast<int>(turn / 90.0));
    double small = turn - 90.0 * quadrant;
    if (small > 45) {
        small -= 90;
        ++quadrant;
    } else if (small < -45) {
        small += 90;
        --quadrant;
    }
    return {small, quadrant & 3, std::signbit(degrees) && degrees != 0};
}

// The small angle in radians, in extended precision: degreesToRadians, when
// it is the double nearest to pi / 180, with the part of pi / 180 that the
// double leaves out, so the functions below round once, at the end.
long double radians(double degrees, double degreesToRadians) {
    constexpr double NEAREST = 0.017453292519943295;
    constexpr long double REST = 2.9486522708701685526e-19L;
    const long double factor =
        static_cast<long double>(degreesToRadians) + (degreesToRadians == NEAREST ? REST : 0.0L);
    return static_cast<long double>(degrees) * factor;
}

// Sine, cosine and tangent of an angle of at most 45 degrees; the angles
// whose values are exact give them (sin 30 = .5, tan 45 = 1).
long double smallSin(double degrees, double degreesToRadians) {
    if (degrees == 0) return 0;
    if (std::fabs(degrees) == 30) return std::copysign(0.5, degrees);
    if (std::fabs(degrees) == 45) return std::copysign(HALF_ROOT_TWO, degrees);
    return std::sin(radians(degrees, degreesToRadians));
}

long double smallCos(double degrees, double degreesToRadians) {
    if (degrees == 0) return 1;
    if (std::fabs(degrees) == 45) return HALF_ROOT_TWO;
    return std::cos(radians(degrees, degreesToRadians));
}

long double smallTan(double degrees, double degreesToRadians) {
    if (degrees == 0) return 0;
    if (std::fabs(degrees) == 45) return std::copysign(1.0, degrees);
    return std::tan(radians(degrees, degreesToRadians));
}

// A zero result is +0 whatever sign the steps gave it.
double signed0(bool negative, long double r) { return static_cast<double>(negative ? -r : r) + 0.0; }

}  // namespace

double checkedSinDegrees(double degrees, double degreesToRadians) {
    const ReducedAngle a = reduced(degrees);
    long double r = 0;
    switch (a.quadrant) {
        case 0: r = smallSin(a.small, degreesToRadians); break;
        case 1: r = smallCos(a.small, degreesToRadians); break;
        case 2: r = -smallSin(a.small, degreesToRadians); break;
        default: r = -smallCos(a.small, degreesToRadians); break;
    }
    return signed0(a.negative, r);
}

double checkedCosDegrees(double degrees, double degreesToRadians) {
    const ReducedAngle a = reduced(degrees);
    long double r = 0;
    switch (a.quadrant) {
        case 0: r = smallCos(a.small, degreesToRadians); break;
        case 1: r = -smallSin(a.small, degreesToRadians); break;
        case 2: r = -smallCos(a.small, degreesToRadians); break;
        default: r = smallSin(a.small, degreesToRadians); break;
    }
    return signed0(false, r);
}

// Near an odd multiple of 90 degrees the tangent is minus the cotangent of
// the small angle left, so it keeps its digits; at the multiple itself it
// is undefined (error 5).
double checkedTanDegrees(double degrees, double degreesToRadians) {
    const ReducedAngle a = reduced(degrees);
    long double r = 0;
    if (a.quadrant % 2 == 0) {
        r = smallTan(a.small, degreesToRadians);
    } else {
        if (a.small == 0) throw Fault{ERR_NOT_SOLVEABLE};
        r = -smallCos(a.small, degreesToRadians) / smallSin(a.small, degreesToRadians);
    }
    return finiteResult(signed0(a.negative, r));
}

double checkedAtan(double x) { return std::atan(finiteArgument(x)); }

double checkedAbs(double x) { return std::fabs(finiteArgument(x)); }

double checkedSign(double x) {
    // A NaN fails both comparisons below and would come out as 0 without this test.
    finiteArgument(x);
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}

}  // namespace ohm
