#pragma once
// One complex number kept in four forms at once (polar, rectangular,
// trigonometric, exponential), and the operations of the complex calculator on
// such locations.
//
// Every field is a single. Arithmetic is done in double precision and each
// result is rounded to a single as it is stored; a value beyond the single
// range raises "Overflow" when stored. Each numbered step of an operation is
// one step of the trap it is given (the calculator gives the main trap): a
// step that fails is reported, its field keeps what it held, and the
// following steps still run on whatever the fields then hold. Besides the
// locations, the operations take only that trap and the angle constants.
#include "shell/constants.h"

namespace ohm {

class ErrorTrap;

// The shared constants the operations use (start-up sets them in the settings).
using ComplexConstants = Constants;

struct ComplexLocation {
    float magnitude = 0;  // polar: length of the vector
    float angle = 0;      // polar: phase angle in degrees, never reduced (400 stays 400)
    float real = 0;       // rectangular
    float imaginary = 0;
    float trigMagnitude = 0;  // trigonometric: equal to magnitude and angle after every update
    float trigAngle = 0;
    float expMagnitude = 0;  // exponential: the magnitude the logarithm was taken of,
    float expReal = 0;       // the natural logarithm of it (0 for the magnitude 0),
    float expImaginary = 0;  // and the angle in radians

    friend bool operator==(const ComplexLocation&, const ComplexLocation&) = default;
};

// The other three forms from the polar pair, or from the rectangular pair.
void updateFromPolar(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z);
void updateFromRectangular(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z);

// The four ways of entering a number. The exponential entry stores the
// exponent a + jb as typed and derives the other forms from e^(a + jb).
void enterPolar(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double magnitude, double angle);
void enterRectangular(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double real,
                      double imaginary);
void enterTrigonometric(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double magnitude,
                        double angle);
void enterExponential(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double a, double b);

// first := first (op) second, then second is cleared. Parallel is the
// parallel connection of two impedances, first·second / (first + second).
void addLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first, ComplexLocation& second);
void subtractLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                       ComplexLocation& second);
void multiplyLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                       ComplexLocation& second);
void divideLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                     ComplexLocation& second);
void parallelLocations(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& first,
                       ComplexLocation& second);

// z to the power n, and the n-th root of z (principal values).
void raiseToPower(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double n);
void takeRoot(ErrorTrap& trap, const ComplexConstants& constants, ComplexLocation& z, double n);

// Every field 0, directly (no logarithm is taken).
void clearSecondLocation(ComplexLocation& second);

}  // namespace ohm
