/*
 * Runs the checked arithmetic through two tables of deferred steps. In the first, a step must
 * throw a Fault with a given error number; in the second, it must return an exact value. A new
 * case is therefore one more row, with a label, a step and the outcome. The failure rows tell
 * apart division by zero, results that are not finite, and arguments that have no solution; an
 * infinite or NaN argument counts as an overflow. The degree functions take the degree-to-radian
 * factor from their caller, which here is DEG.
 */
#include "platform/checked_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/fault.h"

namespace ohm {
namespace {

// Used as an argument only: no row expects an infinity back.
constexpr double INF = std::numeric_limits<double>::infinity();
// The arctangent of 1 is a quarter of pi, so this is pi / 180, about 0.0174533. The same value
// goes into the functions and into the expected results below, so the rounding of the factor
// cannot make the two differ.
const double DEG = 4 * std::atan(1.0) / 180;
// Equality could not check for a NaN result, since NaN differs even from itself. It serves as an
// argument, and the fault number is what gets compared.
const double NOT_A_NUMBER = std::nan("");

// One step that must fail. The label is printed with a failed check, because the loop's source
// line is the same for every row.
struct FaultCase {
    const char* what;
    // Held as a function so that the fault is thrown inside the loop's try block and not while the
    // table is being built.
    std::function<double()> step;
    int number;
};

// Several rows fix the order of the checks. NaN / 0 is an overflow and not a division by zero, so
// the arguments are judged before the divisor. 1 / inf, NaN ^ 0 and 1 ^ inf must fail too,
// although plain floating point gives 0, 1 and 1 for them.
TEST(CheckedMath, FailuresRaiseTheirErrorNumbers) {
    // Some rows sit just past the limit of about 1.8e308: exp 710 is about 2.2e308, and 10 ^ 309
    // is the first whole power of ten out of range. The tangent rows are odd multiples of 90
    // degrees: -270 is -3 * 90 and 450 is 5 * 90.
    const FaultCase cases[] = {
        {"1 / 0", [] { return checkedDivide(1, 0); }, ERR_DIVISION_BY_ZERO},
        {"-1 / -0", [] { return checkedDivide(-1, -0.0); }, ERR_DIVISION_BY_ZERO},
        {"0 / 0", [] { return checkedDivide(0, 0); }, ERR_OVERFLOW},
        {"1e300 / 1e-300", [] { return checkedDivide(1e300, 1e-300); }, ERR_OVERFLOW},
        {"max + max", [] { return checkedAdd(DBL_MAX, DBL_MAX); }, ERR_OVERFLOW},
        {"-max - max", [] { return checkedSubtract(-DBL_MAX, DBL_MAX); }, ERR_OVERFLOW},
        {"1e200 * -1e200", [] { return checkedMultiply(1e200, -1e200); }, ERR_OVERFLOW},
        {"10 ^ 309", [] { return checkedPower(10, 309); }, ERR_OVERFLOW},
        {"-10 ^ 309", [] { return checkedPower(-10, 309); }, ERR_OVERFLOW},
        {"0 ^ -1", [] { return checkedPower(0, -1); }, ERR_NOT_SOLVEABLE},
        {"0 ^ -0.5", [] { return checkedPower(0, -0.5); }, ERR_NOT_SOLVEABLE},
        {"-8 ^ (1/3)", [] { return checkedPower(-8, 1.0 / 3.0); }, ERR_NOT_SOLVEABLE},
        {"-2 ^ 0.5", [] { return checkedPower(-2, 0.5); }, ERR_NOT_SOLVEABLE},
        {"exp 710", [] { return checkedExp(710); }, ERR_OVERFLOW},
        {"log 0", [] { return checkedLog(0); }, ERR_NOT_SOLVEABLE},
        {"log -0", [] { return checkedLog(-0.0); }, ERR_NOT_SOLVEABLE},
        {"log -1", [] { return checkedLog(-1); }, ERR_NOT_SOLVEABLE},
        {"log10 0", [] { return checkedLog10(0); }, ERR_NOT_SOLVEABLE},
        {"log10 -5", [] { return checkedLog10(-5); }, ERR_NOT_SOLVEABLE},
        {"sqrt -1e-300", [] { return checkedSqrt(-1e-300); }, ERR_NOT_SOLVEABLE},
        // Arguments that are already infinite or NaN never yield one.
        {"inf + 1", [] { return checkedAdd(INF, 1); }, ERR_OVERFLOW},
        {"inf - inf", [] { return checkedSubtract(INF, INF); }, ERR_OVERFLOW},
        {"inf * 0", [] { return checkedMultiply(INF, 0); }, ERR_OVERFLOW},
        {"1 / inf", [] { return checkedDivide(1, INF); }, ERR_OVERFLOW},
        {"NaN / 0", [] { return checkedDivide(NOT_A_NUMBER, 0); }, ERR_OVERFLOW},
        {"NaN ^ 0", [] { return checkedPower(NOT_A_NUMBER, 0); }, ERR_OVERFLOW},
        {"1 ^ inf", [] { return checkedPower(1, INF); }, ERR_OVERFLOW},
        {"exp -inf", [] { return checkedExp(-INF); }, ERR_OVERFLOW},
        {"log inf", [] { return checkedLog(INF); }, ERR_OVERFLOW},
        {"log10 NaN", [] { return checkedLog10(NOT_A_NUMBER); }, ERR_OVERFLOW},
        {"sqrt inf", [] { return checkedSqrt(INF); }, ERR_OVERFLOW},
        {"sqrt NaN", [] { return checkedSqrt(NOT_A_NUMBER); }, ERR_OVERFLOW},
        {"sin inf", [] { return checkedSin(INF); }, ERR_OVERFLOW},
        {"cos -inf", [] { return checkedCos(-INF); }, ERR_OVERFLOW},
        {"tan NaN", [] { return checkedTan(NOT_A_NUMBER); }, ERR_OVERFLOW},
        {"atan NaN", [] { return checkedAtan(NOT_A_NUMBER); }, ERR_OVERFLOW},
        {"abs -inf", [] { return checkedAbs(-INF); }, ERR_OVERFLOW},
        {"sign NaN", [] { return checkedSign(NOT_A_NUMBER); }, ERR_OVERFLOW},
        {"tan 90 deg", [] { return checkedTanDegrees(90, DEG); }, ERR_NOT_SOLVEABLE},
        {"tan -270 deg", [] { return checkedTanDegrees(-270, DEG); }, ERR_NOT_SOLVEABLE},
        {"tan 450 deg", [] { return checkedTanDegrees(450, DEG); }, ERR_NOT_SOLVEABLE},
        {"sin inf deg", [] { return checkedSinDegrees(INF, DEG); }, ERR_OVERFLOW},
        {"cos NaN deg", [] { return checkedCosDegrees(NOT_A_NUMBER, DEG); }, ERR_OVERFLOW},
    };
    // The checks in this loop do not end the test, so one wrong row does not hide the rows after
    // it.
    for (const auto& c : cases) {
        try {
            const double r = c.step();
            // Reached only when the step returned instead of throwing; the value shows what came
            // back.
            ADD_FAILURE() << c.what << " gave " << r;
        } catch (const Fault& f) {
            // Only a Fault is caught. An exception of another type leaves the loop and fails the
            // whole test, skipping the remaining rows.
            EXPECT_EQ(f.number, c.number) << c.what;
        }
    }
}

// One step that must succeed, with the value it must return exactly.
struct ValueCase {
    const char* what;
    std::function<double()> step;
    double expected;
};

// Results too small for a double become 0 without a fault: 1e-200 * 1e-200 would be 1e-400, far
// below the smallest double. At the other end, adding 1 to the largest double rounds back to it
// and is no overflow.
TEST(CheckedMath, ResultsInsideTheRange) {
    // The degree rows need more than a conversion to radians, since the sine of 30 * DEG comes out
    // just under 0.5 and the cosine of 90 * DEG is about 6e-17 and not 0. Whole turns come off in
    // degrees first: 390 leaves 30, and 1e20 leaves 280, an angle that multiplying by DEG first
    // would lose to rounding.
    const ValueCase cases[] = {
        {"1 + 2", [] { return checkedAdd(1, 2); }, 3},
        {"max + 1", [] { return checkedAdd(DBL_MAX, 1); }, DBL_MAX},
        {"5 - 7", [] { return checkedSubtract(5, 7); }, -2},
        {"-3 * 4", [] { return checkedMultiply(-3, 4); }, -12},
        {"1e-200 * 1e-200", [] { return checkedMultiply(1e-200, 1e-200); }, 0},
        {"0 / 5", [] { return checkedDivide(0, 5); }, 0},
        {"7 / -2", [] { return checkedDivide(7, -2); }, -3.5},
        {"2 ^ 10", [] { return checkedPower(2, 10); }, 1024},
        {"-2 ^ 3", [] { return checkedPower(-2, 3); }, -8},
        {"-2 ^ -2", [] { return checkedPower(-2, -2); }, 0.25},
        {"0 ^ 0", [] { return checkedPower(0, 0); }, 1},
        {"0 ^ 2", [] { return checkedPower(0, 2); }, 0},
        {"4 ^ 0.5", [] { return checkedPower(4, 0.5); }, 2},
        {"10 ^ -400", [] { return checkedPower(10, -400); }, 0},
        {"exp 0", [] { return checkedExp(0); }, 1},
        {"exp -1000", [] { return checkedExp(-1000); }, 0},
        {"log 1", [] { return checkedLog(1); }, 0},
        {"log10 1000", [] { return checkedLog10(1000); }, 3},
        {"sqrt 0", [] { return checkedSqrt(0); }, 0},
        {"sqrt -0", [] { return checkedSqrt(-0.0); }, 0},
        {"sqrt 2.25", [] { return checkedSqrt(2.25); }, 1.5},
        {"sin 0", [] { return checkedSin(0); }, 0},
        {"cos 0", [] { return checkedCos(0); }, 1},
        {"tan 0", [] { return checkedTan(0); }, 0},
        {"atan 1e300", [] { return checkedAtan(1e300); }, std::atan(1e300)},
        {"abs -2", [] { return checkedAbs(-2); }, 2},
        {"sign -1e-300", [] { return checkedSign(-1e-300); }, -1},
        {"sign 0", [] { return checkedSign(0); }, 0},
        {"sign -0", [] { return checkedSign(-0.0); }, 0},
        {"sign 5", [] { return checkedSign(5); }, 1},
        // Whole multiples of 30, 45 and 90 degrees are exact, in any turn.
        {"sin 30 deg", [] { return checkedSinDegrees(30, DEG); }, 0.5},
        {"sin 150 deg", [] { return checkedSinDegrees(150, DEG); }, 0.5},
        {"sin 180 deg", [] { return checkedSinDegrees(180, DEG); }, 0},
        {"sin -30 deg", [] { return checkedSinDegrees(-30, DEG); }, -0.5},
        {"sin 390 deg", [] { return checkedSinDegrees(390, DEG); }, 0.5},
        {"sin 270 deg", [] { return checkedSinDegrees(270, DEG); }, -1},
        {"sin 1e20 deg", [] { return checkedSinDegrees(1e20, DEG); },
         std::sin(std::fmod(1e20, 360.0) * DEG)},
        {"cos 60 deg", [] { return checkedCosDegrees(60, DEG); }, 0.5},
        {"cos 90 deg", [] { return checkedCosDegrees(90, DEG); }, 0},
        {"cos -90 deg", [] { return checkedCosDegrees(-90, DEG); }, 0},
        {"cos 180 deg", [] { return checkedCosDegrees(180, DEG); }, -1},
        {"cos 240 deg", [] { return checkedCosDegrees(240, DEG); }, -0.5},
        {"cos 720 deg", [] { return checkedCosDegrees(720, DEG); }, 1},
        {"tan 45 deg", [] { return checkedTanDegrees(45, DEG); }, 1},
        {"tan -45 deg", [] { return checkedTanDegrees(-45, DEG); }, -1},
        {"tan 135 deg", [] { return checkedTanDegrees(135, DEG); }, -1},
        {"tan 180 deg", [] { return checkedTanDegrees(180, DEG); }, 0},
        // Other angles are converted as before.
        {"sin 10 deg", [] { return checkedSinDegrees(10, DEG); }, std::sin(10 * DEG)},
        {"cos 1.5 deg", [] { return checkedCosDegrees(1.5, DEG); }, std::cos(1.5 * DEG)},
        {"tan -20 deg", [] { return checkedTanDegrees(-20, DEG); }, -std::tan(20 * DEG)},
    };
    for (const auto& c : cases) {
        // The comparison is exact, with no tolerance. It treats 0 and -0 as equal, so the sign of
        // a zero result is not checked.
        EXPECT_EQ(c.step(), c.expected) << c.what;
    }
    // Near the poles of tan the result is large but finite.
    EXPECT_TRUE(std::isfinite(checkedTan(M_PI / 2)));
    // std::exp(1.0) is already rounded, so the logarithm may miss 1 by a last digit or so; this
    // check allows for that.
    EXPECT_NEAR(checkedLog(std::exp(1.0)), 1.0, 1e-15);
}

}  // namespace
}  // namespace ohm
