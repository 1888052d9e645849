#include "complex/complex_location.h"

#include <cmath>

#include "numbers/number_store.h"
#include "platform/checked_math.h"
#include "shell/app.h"

namespace ohm {

namespace {

// One numbered step: `compute` works in double, the result is rounded to a
// single and stored only when both succeeded.
template <class Compute>
void store(App& app, float& field, Compute&& compute) {
    app.mainErrorTrap.step([&] {
        const float value = storeSingle(compute());
        field = value;
    });
}

// Trigonometric and exponential forms from the polar pair.
void trigAndExpFromPolar(App& app, ComplexLocation& z) {
    const double degreesToRadians = app.settings.DEGREES_TO_RADIANS;
    store(app, z.trigMagnitude, [&] { return z.magnitude; });
    store(app, z.trigAngle, [&] { return z.angle; });
    store(app, z.expMagnitude, [&] { return z.trigMagnitude; });
    store(app, z.expReal, [&] { return checkedLog(z.expMagnitude); });
    store(app, z.expImaginary, [&] { return checkedMultiply(z.trigAngle, degreesToRadians); });
}

// The angle is reduced in degrees before it is converted, so 5 at 90 has the
// real part 0 and 2 at 180 the imaginary part 0.
void rectangularFromPolar(App& app, ComplexLocation& z) {
    const double degreesToRadians = app.settings.DEGREES_TO_RADIANS;
    store(app, z.real, [&] { return checkedMultiply(z.magnitude, checkedCosDegrees(z.angle, degreesToRadians)); });
    store(app, z.imaginary, [&] { return checkedMultiply(z.magnitude, checkedSinDegrees(z.angle, degreesToRadians)); });
}

// The angle of real + j imaginary in degrees, from -180 to 180, in the
// quadrant the number lies in: the axes included (-2 + j0 lies at 180, 0 + j4
// at 90, 0 - j4 at -90) and 0 + j0 at 0. A zero of either sign counts as 0,
// so a negative real number lies at 180, never at -180. The parts are singles
// and so finite, and the two-argument arctangent of finite values cannot fail.
double angleInDegrees(float real, float imaginary, double degreesToRadians) {
    const double x = real == 0 ? 0.0 : real, y = imaginary == 0 ? 0.0 : imaginary;
    return checkedDivide(std::atan2(y, x), degreesToRadians);
}

}  // namespace

void updateFromPolar(App& app, ComplexLocation& z) {
    rectangularFromPolar(app, z);
    trigAndExpFromPolar(app, z);
}

void updateFromRectangular(App& app, ComplexLocation& z) {
    const double degreesToRadians = app.settings.DEGREES_TO_RADIANS;
    store(app, z.magnitude, [&] {
        return checkedSqrt(checkedAdd(checkedMultiply(z.real, z.real), checkedMultiply(z.imaginary, z.imaginary)));
    });
    store(app, z.angle, [&] { return angleInDegrees(z.real, z.imaginary, degreesToRadians); });
    trigAndExpFromPolar(app, z);
}

void enterPolar(App& app, ComplexLocation& z, double magnitude, double angle) {
    store(app, z.magnitude, [&] { return magnitude; });
    store(app, z.angle, [&] { return angle; });
    updateFromPolar(app, z);
}

void enterRectangular(App& app, ComplexLocation& z, double real, double imaginary) {
    store(app, z.real, [&] { return real; });
    store(app, z.imaginary, [&] { return imaginary; });
    updateFromRectangular(app, z);
}

void enterTrigonometric(App& app, ComplexLocation& z, double magnitude, double angle) {
    enterPolar(app, z, magnitude, angle);
}

void enterExponential(App& app, ComplexLocation& z, double a, double b) {
    store(app, z.expReal, [&] { return a; });
    store(app, z.expImaginary, [&] { return b; });
    store(app, z.expMagnitude, [&] { return checkedExp(a); });
    store(app, z.magnitude, [&] { return checkedExp(a); });
    store(app, z.angle, [&] { return checkedDivide(checkedMultiply(b, 180), app.settings.PI); });
    rectangularFromPolar(app, z);
    store(app, z.trigMagnitude, [&] { return z.magnitude; });
    store(app, z.trigAngle, [&] { return z.angle; });
}

void addLocations(App& app, ComplexLocation& first, ComplexLocation& second) {
    store(app, first.real, [&] { return checkedAdd(first.real, second.real); });
    store(app, first.imaginary, [&] { return checkedAdd(first.imaginary, second.imaginary); });
    updateFromRectangular(app, first);
    clearSecondLocation(second);
}

void subtractLocations(App& app, ComplexLocation& first, ComplexLocation& second) {
    store(app, first.real, [&] { return checkedSubtract(first.real, second.real); });
    store(app, first.imaginary, [&] { return checkedSubtract(first.imaginary, second.imaginary); });
    updateFromRectangular(app, first);
    clearSecondLocation(second);
}

void multiplyLocations(App& app, ComplexLocation& first, ComplexLocation& second) {
    store(app, first.magnitude, [&] { return checkedMultiply(first.magnitude, second.magnitude); });
    store(app, first.angle, [&] { return checkedAdd(first.angle, second.angle); });
    updateFromPolar(app, first);
    clearSecondLocation(second);
}

void divideLocations(App& app, ComplexLocation& first, ComplexLocation& second) {
    store(app, first.magnitude, [&] { return checkedDivide(first.magnitude, second.magnitude); });
    store(app, first.angle, [&] { return checkedSubtract(first.angle, second.angle); });
    updateFromPolar(app, first);
    clearSecondLocation(second);
}

void parallelLocations(App& app, ComplexLocation& first, ComplexLocation& second) {
    // The product, kept in single precision, over the sum.
    float productMagnitude = 0, productAngle = 0;
    store(app, productMagnitude, [&] { return checkedMultiply(first.magnitude, second.magnitude); });
    store(app, productAngle, [&] { return checkedAdd(first.angle, second.angle); });
    store(app, first.real, [&] { return checkedAdd(first.real, second.real); });
    store(app, first.imaginary, [&] { return checkedAdd(first.imaginary, second.imaginary); });
    updateFromRectangular(app, first);
    store(app, first.magnitude, [&] { return checkedDivide(productMagnitude, first.magnitude); });
    store(app, first.angle, [&] { return checkedSubtract(productAngle, first.angle); });
    updateFromPolar(app, first);
    clearSecondLocation(second);
}

void raiseToPower(App& app, ComplexLocation& z, double n) {
    store(app, z.magnitude, [&] { return checkedPower(z.magnitude, n); });
    store(app, z.angle, [&] { return checkedMultiply(z.angle, n); });
    updateFromPolar(app, z);
}

void takeRoot(App& app, ComplexLocation& z, double n) {
    store(app, z.magnitude, [&] { return checkedPower(z.magnitude, checkedDivide(1, n)); });
    store(app, z.angle, [&] { return checkedDivide(z.angle, n); });
    updateFromPolar(app, z);
}

void clearSecondLocation(ComplexLocation& second) { second = ComplexLocation{}; }

}  // namespace ohm
