#include "complex/complex_location.h"

#include <cmath>

#include "numbers/number_store.h"
#include "platform/checked_math.h"
#include "shell/error_trap.h"

namespace ohm {

namespace {

// One numbered step: `compute` works in double, the result is rounded to a
// single and stored only when both succeeded.
template <class Compute>
void store(ErrorTrap& trap, float& field, Compute&& compute) {
    // compute runs inside the step, so a failure in the arithmetic is trapped just like one in the
    // rounding.
    trap.step([&] {
        const float value = storeSingle(compute());
        field = value;
    });
}

// Trigonometric and exponential forms from the polar pair.
void trigAndExpFromPolar(ErrorTrap& trap, double degreesToRadians, ComplexLocation& z) {
    store(trap, z.trigMagnitude, [&] { return z.magnitude; });
    store(trap, z.trigAngle, [&] { return z.angle; });
    store(trap, z.expMagnitude, [&] { return z.trigMagnitude; });
    // 0 + j0 has no logarithm: its exponent is left at 0, and nothing is
    // reported (the exponential row shows only its label).
    store(trap, z.expReal, [&] { return z.expMagnitude == 0 ? 0.0 : checkedLog(z.expMagnitude); });
    store(trap, z.expImaginary, [&] { return checkedMultiply(z.trigAngle, degreesToRadians); });
}

// The angle is reduced in degrees before it is converted, so 5 at 90 has the
// real part 0 and 2 at 180 the imaginary part 0.
void rectangularFromPolar(ErrorTrap& trap, double degreesToRadians, ComplexLocation& z) {
    store(trap, z.real, [&] { return checkedMultiply(z.magnitude, checkedCosDegrees(z.angle, degreesToRadians)); });
    store(trap, z.imaginary,
          [&] { return checkedMultiply(z.magnitude, checkedSinDegrees(z.angle, degreesToRadians)); });
}

// The angle of real + j imaginary in degrees, from -180 to 180, in the
// quadrant the number lies in: the axes included (-2 + j0 lies at 180, 0 + j4
// at 90, 0 - j4 at -90) and 0 + j0 at 0. A zero of either sign counts as 0,
// so a negative real number lies at 180, never at -180. The parts are singles
// and so finite, and the two-argument arctangent of finite values cannot fail.
double angleInDegrees(float real, float imaginary, double degreesToRadians) {
    // Minus zero compares equal to 0 and is replaced by plain 0.0; otherwise atan2(-0.0, -2) would
    // give minus pi, and so -180.
    const double x = real == 0 ? 0.0 : real, y = imaginary == 0 ? 0.0 : imaginary;
    return checkedDivide(std::atan2(y, x), degreesToRadians);
}

}  // namespace

void updateFromPolar(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z) {
    // Both halves read only magnitude and angle, so neither depends on a result of the other.
    rectangularFromPolar(trap, constants.DEGREES_TO_RADIANS, z);
    trigAndExpFromPolar(trap, constants.DEGREES_TO_RADIANS, z);
}

void updateFromRectangular(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z) {
    store(trap, z.magnitude, [&] {
        // For 3 + j4 this is the root of 9 + 16, giving 5. The squares are formed in double, where
        // even the largest single squared still fits.
        return checkedSqrt(checkedAdd(checkedMultiply(z.real, z.real), checkedMultiply(z.imaginary, z.imaginary)));
    });
    // Taken from the rectangular pair and not from the magnitude, so it is still right if the step
    // above failed. The pair itself is not recalculated and stays as stored.
    store(trap, z.angle, [&] { return angleInDegrees(z.real, z.imaginary, constants.DEGREES_TO_RADIANS); });
    trigAndExpFromPolar(trap, constants.DEGREES_TO_RADIANS, z);
}

void enterPolar(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double magnitude,
                double angle) {
    // A typed 1E39 is too large for a single: the old magnitude stays, is paired with the new
    // angle, and the other forms follow from that mixture.
    store(trap, z.magnitude, [&] { return magnitude; });
    store(trap, z.angle, [&] { return angle; });
    updateFromPolar(trap, constants, z);
}

void enterRectangular(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double real,
                      double imaginary) {
    store(trap, z.real, [&] { return real; });
    store(trap, z.imaginary, [&] { return imaginary; });
    updateFromRectangular(trap, constants, z);
}

void enterTrigonometric(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double magnitude,
                        double angle) {
    // The typed pair means the same as a polar one; the update copies it into the trigonometric
    // fields.
    enterPolar(trap, constants, z, magnitude, angle);
}

void enterExponential(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double a, double b) {
    // The typed exponent is stored directly and updateFromPolar is not called, because that would
    // replace a and b with values recalculated from the rounded magnitude and angle.
    store(trap, z.expReal, [&] { return a; });
    store(trap, z.expImaginary, [&] { return b; });
    // With a = 100 the result, about 2.7E43, exceeds a single: this step and the next both fail
    // and keep their old values, while expReal already holds 100.
    store(trap, z.expMagnitude, [&] { return checkedExp(a); });
    store(trap, z.magnitude, [&] { return checkedExp(a); });
    // Radians to degrees: b = 1 gives about 57.2958.
    store(trap, z.angle, [&] { return checkedDivide(checkedMultiply(b, 180), constants.PI); });
    rectangularFromPolar(trap, constants.DEGREES_TO_RADIANS, z);
    store(trap, z.trigMagnitude, [&] { return z.magnitude; });
    store(trap, z.trigAngle, [&] { return z.angle; });
}

void addLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first, ComplexLocation& second) {
    // 3 + j4 plus 1 - j1 gives 4 + j3, from which the update derives magnitude 5 and an angle of
    // about 36.87.
    store(trap, first.real, [&] { return checkedAdd(first.real, second.real); });
    store(trap, first.imaginary, [&] { return checkedAdd(first.imaginary, second.imaginary); });
    updateFromRectangular(trap, constants, first);
    clearSecondLocation(second);
}

void subtractLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                       ComplexLocation& second) {
    store(trap, first.real, [&] { return checkedSubtract(first.real, second.real); });
    store(trap, first.imaginary, [&] { return checkedSubtract(first.imaginary, second.imaginary); });
    updateFromRectangular(trap, constants, first);
    clearSecondLocation(second);
}

void multiplyLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                       ComplexLocation& second) {
    // 2 at 30 times 3 at 60 gives 6 at 90. The angles are added without reduction, so 200 and 200
    // give 400.
    store(trap, first.magnitude, [&] { return checkedMultiply(first.magnitude, second.magnitude); });
    store(trap, first.angle, [&] { return checkedAdd(first.angle, second.angle); });
    updateFromPolar(trap, constants, first);
    clearSecondLocation(second);
}

void divideLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                     ComplexLocation& second) {
    // If the division fails, first keeps its magnitude but its angle is still reduced by second's.
    store(trap, first.magnitude, [&] { return checkedDivide(first.magnitude, second.magnitude); });
    store(trap, first.angle, [&] { return checkedSubtract(first.angle, second.angle); });
    updateFromPolar(trap, constants, first);
    clearSecondLocation(second);
}

void parallelLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                       ComplexLocation& second) {
    // The product, kept in single precision, over the sum.
    float productMagnitude = 0, productAngle = 0;
    // The product must be taken before the sum overwrites first. Both locals start at 0, so a
    // product step that fails passes 0 on to the quotient.
    store(trap, productMagnitude, [&] { return checkedMultiply(first.magnitude, second.magnitude); });
    store(trap, productAngle, [&] { return checkedAdd(first.angle, second.angle); });
    store(trap, first.real, [&] { return checkedAdd(first.real, second.real); });
    store(trap, first.imaginary, [&] { return checkedAdd(first.imaginary, second.imaginary); });
    updateFromRectangular(trap, constants, first);
    // Here first holds the sum in polar form, thanks to the update above. For 6 and 3, both at
    // angle 0, the product 18 over the sum 9 gives 2.
    store(trap, first.magnitude, [&] { return checkedDivide(productMagnitude, first.magnitude); });
    store(trap, first.angle, [&] { return checkedSubtract(productAngle, first.angle); });
    updateFromPolar(trap, constants, first);
    clearSecondLocation(second);
}

void raiseToPower(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double n) {
    // 2 at 30 with n = 3 becomes 8 at 90.
    store(trap, z.magnitude, [&] { return checkedPower(z.magnitude, n); });
    store(trap, z.angle, [&] { return checkedMultiply(z.angle, n); });
    updateFromPolar(trap, constants, z);
}

void takeRoot(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double n) {
    // 16 at 120 with n = 4 becomes 2 at 30. The stored angle is divided as it stands, so 400 with
    // n = 2 gives 200, where 40 would give 20.
    store(trap, z.magnitude, [&] { return checkedPower(z.magnitude, checkedDivide(1, n)); });
    store(trap, z.angle, [&] { return checkedDivide(z.angle, n); });
    updateFromPolar(trap, constants, z);
}

void clearSecondLocation(ComplexLocation& second) { second = ComplexLocation{}; }

}  // namespace ohm
