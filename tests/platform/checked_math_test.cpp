/*
 * Runs the checked arithmetic, power, logarithm, root and trigonometric functions through tables
 * of calls and compares the outcomes with fixed error numbers or doubles. A call that must fail is
 * expected to throw a Fault carrying a number and one that must succeed to return a value, so the
 * two kinds sit in separate tables with separate loops. The rows hold their call as a lambda,
 * which puts it off until the loop runs it, for failing rows inside a try block. The degree
 * functions also take the size of a degree in radians and are held to high-precision reference
 * values and to agreement between equivalent angles.
 */
#include "platform/checked_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <limits>

#include "platform/fault.h"

namespace ohm {
namespace {

// Constants at namespace scope can be named in the table lambdas without being captured.
constexpr double INF = std::numeric_limits<double>::infinity();
// Radians in one degree: atan(1) is a quarter of pi, so four times it over 180 gives about
// 0.0174532925. The value is rounded, so multiplying by it is not enough for exact results: the
// sine of 180 times this constant comes out near 1.2e-16, while the tables expect 0.
const double DEG = 4 * std::atan(1.0) / 180;
// Serves as an argument and not as an expected value: NaN compares unequal even to itself, so
// EXPECT_EQ could not match it.
const double NOT_A_NUMBER = std::nan("");

// One call that must fail, with the label printed when it does not. Every lambda has a type of its
// own, and std::function gives them a common one so that they fit in one array.
struct FaultCase {
    const char* what;
    std::function<double()> step;
    int number;
};

// The order in which a function tests its arguments shows in the numbers. NaN / 0 must report
// overflow, so the operands have to be examined before the zero divisor, and 0 / 0 reports
// overflow although its divisor is zero. Looking at the result alone would also miss rows: in
// plain floating point 1 / inf is 0, exp(-inf) is 0, and both NaN ^ 0 and 1 ^ inf are 1, all of
// them finite.
TEST(CheckedMath, FailuresRaiseTheirErrorNumbers) {
    // The overflow rows with finite arguments lie beyond DBL_MAX, about 1.8e308: exp(710) would be
    // about 2.2e308, 10 ^ 309 is 1e309 and 1e300 / 1e-300 would be 1e600. A zero written as -0.0
    // must be treated like 0, both as a divisor and as the argument of a logarithm.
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
    for (const auto& c : cases) {
        // The try block stands inside the loop so that a fault ends one row and the next still
        // runs. An exception of another type is not caught here and would end the test at that
        // row.
        try {
            const double r = c.step();
            // Reached when the call returned instead of throwing. Without this line a missing
            // fault would pass unnoticed; ADD_FAILURE records it and lets the loop go on.
            ADD_FAILURE() << c.what << " gave " << r;
        } catch (const Fault& f) {
            EXPECT_EQ(f.number, c.number) << c.what;
        }
    }
}

// One call that must succeed. The expected value is compared without a tolerance, so it has to be
// the very double the function returns.
struct ValueCase {
    const char* what;
    std::function<double()> step;
    double expected;
};

// Results too small for a double are not failures: 1e-200 * 1e-200 would be 1e-400, below the
// smallest positive double of about 4.9e-324, and must give 0, as must 10 ^ -400 and exp(-1000).
// DBL_MAX + 1 stays DBL_MAX, because neighbouring doubles there are about 2e292 apart and the 1 is
// lost in rounding.
TEST(CheckedMath, ResultsInsideTheRange) {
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
        {"tan 225 deg", [] { return checkedTanDegrees(225, DEG); }, 1},
        {"tan -315 deg", [] { return checkedTanDegrees(-315, DEG); }, 1},
        {"sin 45 deg", [] { return checkedSinDegrees(45, DEG); }, 0.7071067811865476},
        {"cos -45 deg", [] { return checkedCosDegrees(-45, DEG); }, 0.7071067811865476},
        {"sin -315 deg", [] { return checkedSinDegrees(-315, DEG); }, 0.7071067811865476},
        {"cos 135 deg", [] { return checkedCosDegrees(135, DEG); }, -0.7071067811865476},
    };
    // There is no try block here: a fault thrown by a row leaves the loop and fails the test, and
    // the rows after it are not run.
    for (const auto& c : cases) {
        // EXPECT_EQ on doubles is plain equality. A sine of 1.2e-16 for 180 degrees would fail,
        // while 0 and -0 count as equal, so the rows with a zero result do not settle its sign.
        EXPECT_EQ(c.step(), c.expected) << c.what;
    }
    // Near the poles of tan the result is large but finite.
    EXPECT_TRUE(std::isfinite(checkedTan(M_PI / 2)));
    // The argument is already a rounded e, so the result may miss 1 by a little; 1e-15 allows a
    // few steps of 2.2e-16, the spacing of doubles just above 1.
    EXPECT_NEAR(checkedLog(std::exp(1.0)), 1.0, 1e-15);
}

// Sine, cosine and tangent of the exact angle each double stands for, from
// 200-bit arithmetic, to 25 digits: each literal reads as the double nearest
// to the true value, which the functions must give.
struct DegreesReference {
    // The angle after conversion to double, which for a decimal such as 89.9 is slightly off the
    // text. The reference values belong to the converted angle, so changing its digits means
    // computing them anew.
    double degrees;
    double sin, cos, tan;
};

// The rows cover angles a turn apart, both sides of the tangent pole at 90, close neighbours of
// 45, and very large and very small sizes. 1e20 is exact as a double and leaves 280 degrees after
// whole turns, hence the sine of -0.98480775. Turning it into radians first would lose the angle,
// since doubles near 1.7e18 lie 256 apart.
const DegreesReference DEGREES_REFERENCES[] = {
    {30, 0.5, 0.8660254037844386467637232, 0.5773502691896257645091488},
    {-330, 0.5, 0.8660254037844386467637232, 0.5773502691896257645091488},
    {45, 0.7071067811865475244008444, 0.7071067811865475244008444, 1.0},
    {-315, 0.7071067811865475244008444, 0.7071067811865475244008444, 1.0},
    {60, 0.8660254037844386467637232, 0.5, 1.732050807568877293527446},
    {10, 0.1736481776669303488517166, 0.984807753012208059366743, 0.1763269807084649734710904},
    {1.5, 0.02617694830787315261061169, 0.9996573249755572800367609, 0.02618592156918692888936383},
    {-20, -0.3420201433256687330440996, 0.9396926207859083840541093, -0.3639702342662023613510479},
    {-7.5, -0.1305261922200515915484062, 0.9914448613738104111445575, -0.1316524975873958534715265},
    {89.9, 0.9999984769132876989760561, 0.001745328365898209625447588, 572.9572133543203000494285},
    {90.1, 0.9999984769132876989760561, -0.001745328365898209625447588, -572.9572133543203000494285},
    {179.99, 0.0001745329243131780665723366, -0.9999999847691290493555133, -0.0001745329269714665539130021},
    {-989.90083, 0.9999985020915953948507346, -0.001730842154987192916215789, -577.752569297108851853834},
    {225.5, -0.7132504491541815751355647, -0.7009092642998509001732783, 1.017607392972125251193555},
    {359.999, -0.00001745329251864448400965205, 0.9999999998476912901177153, -0.0000174532925213027724767698},
    {44.999999, 0.7071067688452059529768652, 0.7071067935278888804277814, 0.9999999650934156574788859},
    {45.000001, 0.7071067935278888804277814, 0.7071067688452059529768652, 1.000000034906585560990787},
    {0.001, 0.00001745329251905719997686874, 0.999999999847691290110512, 0.00001745329252171548844417508},
    {3.0000000000000004, 0.05233595624294384046231529, 0.9986295347545738733788455, 0.05240777928304121181091292},
    {123456.789, -0.3941183636470589913140295, 0.9190596908994347630076664, -0.4288278199442697162698552},
    {1e20, -0.984807753012208059366743, 0.1736481776669303488517166, -5.671281819617709530994418},
    {1000000000000000.5, -0.9832549075639545845546321, 0.1822355254921474566025734, -5.395517174319137446762727},
    {1e-300, 1.745329251994329620660057e-302, 1.0, 1.745329251994329620660057e-302},
};

// The tangent has a reference of its own because dividing a rounded sine by a rounded cosine
// rounds again and can land on a neighbouring double.
TEST(CheckedMath, DegreeFunctionsAreTrueAtEveryAngle) {
    for (const DegreesReference& r : DEGREES_REFERENCES) {
        // Adds the angle to the message of a failed comparison below, which would otherwise show
        // just two nearly equal numbers.
        SCOPED_TRACE(r.degrees);
        EXPECT_EQ(checkedSinDegrees(r.degrees, DEG), r.sin);
        EXPECT_EQ(checkedCosDegrees(r.degrees, DEG), r.cos);
        EXPECT_EQ(checkedTanDegrees(r.degrees, DEG), r.tan);
    }
}

// Compares results with each other, so no reference digits are needed. The two doubles of a pair
// must differ by an exact multiple of 360: both sums with -989.90083 start from the same double
// and are exact, whereas typing -269.90083 and 90.09917 would round each on its own and leave them
// not quite a turn apart.
TEST(CheckedMath, EqualAnglesGiveEqualValues) {
    // Angles a whole number of turns apart, or of opposite sign.
    const std::pair<double, double> table[] = {
        {30, -330}, {45, -315}, {10, 370}, {-20, 340}, {89.875, -270.125}, {123.25, 123.25 + 360 * 1000},
        {-989.90083 + 720, -989.90083 + 1080}, {1.5, 1.5 - 3600},
    };
    for (const auto& [a, b] : table) {
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        EXPECT_EQ(checkedSinDegrees(a, DEG), checkedSinDegrees(b, DEG));
        EXPECT_EQ(checkedCosDegrees(a, DEG), checkedCosDegrees(b, DEG));
        // A pair added to the table must not lie on a pole such as 90 or -270, where the tangent
        // raises a fault instead of returning a value.
        EXPECT_EQ(checkedTanDegrees(a, DEG), checkedTanDegrees(b, DEG));
        // Sine and tangent change sign with the angle and cosine does not. Exact equality means
        // that rounding must be symmetric about zero too.
        EXPECT_EQ(checkedSinDegrees(-a, DEG), -checkedSinDegrees(a, DEG));
        EXPECT_EQ(checkedCosDegrees(-a, DEG), checkedCosDegrees(a, DEG));
        EXPECT_EQ(checkedTanDegrees(-a, DEG), -checkedTanDegrees(a, DEG));
    }
    // The double nearest to the tangent of the double -989.90083 reads as
    // (-577.75256929710885185...): its text is -577.7525692971088.
    EXPECT_EQ(checkedTanDegrees(-989.90083, DEG), -577.75256929710885185);
}

}  // namespace
}  // namespace ohm
