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

double checkedAdd(double a, double b) { return finiteResult(a + b); }

double checkedSubtract(double a, double b) { return finiteResult(a - b); }

double checkedMultiply(double a, double b) { return finiteResult(a * b); }

double checkedDivide(double dividend, double divisor) {
    finiteArgument(dividend);
    finiteArgument(divisor);
    if (divisor == 0) throw Fault{dividend == 0 ? ERR_OVERFLOW : ERR_DIVISION_BY_ZERO};
    return finiteResult(dividend / divisor);
}

double checkedPower(double base, double exponent) {
    finiteArgument(base);
    finiteArgument(exponent);
    if (base == 0 && exponent < 0) throw Fault{ERR_NOT_SOLVEABLE};
    if (base < 0 && exponent != std::trunc(exponent)) throw Fault{ERR_NOT_SOLVEABLE};
    return finiteResult(std::pow(base, exponent));
}

double checkedExp(double x) { return finiteResult(std::exp(finiteArgument(x))); }

double checkedLog(double x) {
    if (finiteArgument(x) <= 0) throw Fault{ERR_NOT_SOLVEABLE};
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

double checkedAtan(double x) { return std::atan(finiteArgument(x)); }

double checkedAbs(double x) { return std::fabs(finiteArgument(x)); }

double checkedSign(double x) {
    finiteArgument(x);
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}

}  // namespace ohm
