// The two locations and their operations as tables of values: each field
// as the calculator's panel shows it, and the faults each step reports.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "complex/complex_lines.h"
#include "complex/complex_location.h"
#include "numbers/number_text.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

// The constants as start-up sets them.
constexpr ComplexConstants K{3.141592653589793, 3.141592653589793 / 180};

using Operation = std::function<void(ErrorTrap&, ComplexLocation& first, ComplexLocation& second)>;

// The eight fields the panel shows, in its order (magnitude, angle, real,
// imaginary, trigMagnitude, trigAngle, expReal, expImaginary), each as the
// text of its single, the blank of a positive sign left out.
using Shown = std::array<std::string, 8>;

// Equal to what shown() gives for a value-initialised ComplexLocation: the blank of the positive
// sign is stripped, so the text is "0", not " 0". It is the expected second location both where a
// case leaves location 2 untouched and where a binary operation has cleared it.
const Shown ZEROS = {"0", "0", "0", "0", "0", "0", "0", "0"};

// Shows eight of the nine fields. expMagnitude is left out, so a test that cares about it has to
// compare it separately, as the first test does with magnitude and as the clearing test does by
// comparing whole locations.
Shown shown(const ComplexLocation& z) {
    const float fields[] = {z.magnitude, z.angle, z.real, z.imaginary, z.trigMagnitude, z.trigAngle, z.expReal, z.expImaginary};
    Shown texts;
    // The order of fields[] must match the order of the expected rows, since the arrays are
    // compared position by position.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Text text = singleToText(fields[i]);
        // Drops one leading blank and nothing else, so a minus sign stays: " .5" becomes ".5"
        // while "-.5" is unchanged. Reading text[0] relies on the text having at least one
        // character.
        texts[i] = text.substr(text[0] == ' ' ? 1 : 0);
    }
    return texts;
}

// Two locations, every field 0 at first, after `operation` on them through
// the main trap; every error message it shows is answered with a key and
// kept, in order.
struct Worked {
    // Kept as a member, not a local of the constructor, so that tests can still ask for the beeps
    // once the operation is over.
    Harness h;
    ComplexLocation first, second;
    std::vector<std::string> messages;

    // Queues the answers first and runs the operation afterwards, because the run takes its keys
    // from this script. The limit is an upper bound: an operation with fewer errors leaves the
    // remaining steps unused, and one with more fails the check below. The queued lambdas hold
    // `this`, so they write into the object under construction.
    explicit Worked(const Operation& operation, int errorsAllowed = 6) {
        // The message is read from row 25 before the key is pressed, since the key answers the
        // message. Swapping the two steps would record whatever the screen shows afterwards.
        for (int i = 0; i < errorsAllowed; ++i) h.then([this] { messages.push_back(h.row(25)); }).press(" ");
        const bool finished = h.run([&](App& app) { operation(app.mainErrorTrap, first, second); });
        // An EXPECT and not an ASSERT, because a fatal GoogleTest assertion returns from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(finished) << "more than " << errorsAllowed << " errors";
    }
};

// Builds the whole text of row 25, for example "ERROR - Overflow.  Press any key...". Messages are
// compared exactly, so the two blanks after the full stop count.
std::string error(const std::string& text) { return "ERROR - " + text + ".  Press any key..."; }

// One row of the value table. The second location is expected as well, so that an operation on one
// location is also checked for leaving the other as it was.
struct Case {
    const char* what;
    Operation operation;
    Shown first;
    Shown second;
};

TEST(ComplexLocation, EntriesAndOperationsShowTheirValuesInAllFourForms) {
    // 5·cos 30° = 4.330127, 5·sin 30° = 2.5, ln 5 = 1.609438 and 30·π/180 = .5235988. Shared by
    // the polar entry, the trigonometric entry and the quotient 10 at 50 over 2 at 20, where 10/2
    // = 5 and 50 - 20 = 30.
    const Shown polar5at30 = {"5", "30", "4.330127", "2.5", "5", "30", "1.609438", ".5235988"};
    // 2·cos 30° = 1.732051 and ln 2 = .6931472. The square root case expects these in location 2
    // to show that a root of location 1 does not touch it.
    const Shown twoAt30 = {"2", "30", "1.732051", "1", "2", "30", ".6931472", ".5235988"};
    // Equal operands make the results easy to check by hand: the sum is twice the number, -2 + j2
    // or 2.828427 at 135, and the parallel value is half of it, -.5 + j.5 or .7071068 at 135. The
    // cases that use this lambda hold it by reference, so it must outlive the table.
    const auto minusOnePlusJ = [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) {
        enterRectangular(t, K, a, -1, 1);
        enterRectangular(t, K, b, -1, 1);
    };
    // Angles are expected unreduced: 300 + 300 shows as 600 and 10.47198 radians, while the parts
    // are those of 240 degrees, -.5 and -.8660254. The exponential entry 1.570796 is slightly less
    // than π/2, so it gives 89.99998 degrees and a real part of 2.663161E-07, unlike polar 90,
    // which gives a plain 0.
    const Case cases[] = {
        {"3 + j4", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterRectangular(t, K, a, 3, 4); },
         {"5", "53.1301", "3", "4", "5", "53.1301", "1.609438", ".9272953"},
         ZEROS},
        {"-3 + j4", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterRectangular(t, K, a, -3, 4); },
         {"5", "126.8699", "-3", "4", "5", "126.8699", "1.609438", "2.214297"},
         ZEROS},
        {"-3 - j4", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterRectangular(t, K, a, -3, -4); },
         {"5", "-126.8699", "-3", "-4", "5", "-126.8699", "1.609438", "-2.214297"},
         ZEROS},
        {"3 - j4", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterRectangular(t, K, a, 3, -4); },
         {"5", "-53.1301", "3", "-4", "5", "-53.1301", "1.609438", "-.9272953"},
         ZEROS},
        {"-2 + j0 lies at angle 180", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterRectangular(t, K, a, -2, 0); },
         {"2", "180", "-2", "0", "2", "180", ".6931472", "3.141593"}, ZEROS},
        {"0 + j4 lies at angle 90", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterRectangular(t, K, a, 0, 4); },
         {"4", "90", "0", "4", "4", "90", "1.386294", "1.570796"}, ZEROS},
        {"polar 5 at 90 has the real part 0", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 5, 90); },
         {"5", "90", "0", "5", "5", "90", "1.609438", "1.570796"}, ZEROS},
        {"polar 5 at 30", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 5, 30); }, polar5at30, ZEROS},
        {"trigonometric 5 at 30", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterTrigonometric(t, K, a, 5, 30); },
         polar5at30, ZEROS},
        {"exponential 0, 1.570796", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterExponential(t, K, a, 0, 1.570796); },
         {"1", "89.99998", "2.663161E-07", "1", "1", "89.99998", "0", "1.570796"},
         ZEROS},
        // The typed exponent is kept: log 1 would be 0, and the angle is not reduced.
        {"exponential 1E-30, 10", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterExponential(t, K, a, 1e-30, 10); },
         {"1", "572.9578", "-.8390713", "-.5440215", "1", "572.9578", "1E-30", "10"},
         ZEROS},
        {"(-1 + j1) + (-1 + j1)", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { minusOnePlusJ(t, a, b); addLocations(t, K, a, b); },
         {"2.828427", "135", "-2", "2", "2.828427", "135", "1.039721", "2.356194"},
         ZEROS},
        {"(-1 + j1) in parallel with (-1 + j1)",
         [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { minusOnePlusJ(t, a, b); parallelLocations(t, K, a, b); },
         {".7071068", "135", "-.5", ".5", ".7071068", "135", "-.3465736", "2.356194"},
         ZEROS},
        {"(3 + j4) - (1 - j1)",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterRectangular(t, K, a, 3, 4); enterRectangular(t, K, b, 1, -1); subtractLocations(t, K, a, b); },
         {"5.385165", "68.19859", "2", "5", "5.385165", "68.19859", "1.683648", "1.19029"},
         ZEROS},
        {"1 at 300 times 1 at 300",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterPolar(t, K, a, 1, 300); enterPolar(t, K, b, 1, 300); multiplyLocations(t, K, a, b); },
         {"1", "600", "-.5", "-.8660254", "1", "600", "0", "10.47198"}, ZEROS},
        {"10 at 50 over 2 at 20",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterPolar(t, K, a, 10, 50); enterPolar(t, K, b, 2, 20); divideLocations(t, K, a, b); },
         polar5at30, ZEROS},
        {"square root of 4 at 90 leaves location 2",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterPolar(t, K, a, 4, 90); enterPolar(t, K, b, 2, 30); takeRoot(t, K, a, 2); },
         {"2", "45", "1.414214", "1.414214", "2", "45", ".6931472", ".7853982"},
         twoAt30},
        {"power 2 of location 2, 2 at 30",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterPolar(t, K, a, 5, 30); enterPolar(t, K, b, 2, 30); raiseToPower(t, K, b, 2); },
         polar5at30,
         {"4", "60", "2", "3.464102", "4", "60", "1.386294", "1.047198"}},
        {"power 0", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 3, 40); raiseToPower(t, K, a, 0); },
         {"1", "0", "1", "0", "1", "0", "0", "0"}, ZEROS},
    };
    for (const Case& c : cases) {
        // A new Worked per case, so no field, message or beep carries over from the row before.
        const Worked r(c.operation);
        EXPECT_TRUE(r.messages.empty()) << c.what << ": " << (r.messages.empty() ? "" : r.messages.front());
        EXPECT_EQ(shown(r.first), c.first) << c.what;
        // The ninth field, which shown() leaves out. It has to equal the magnitude exactly, not
        // just to the printed digits.
        EXPECT_EQ(r.first.expMagnitude, r.first.magnitude) << c.what;
        EXPECT_EQ(shown(r.second), c.second) << c.what;
    }
}

// An expected magnitude and its angle in degrees, used by the two axis and quadrant tests below.
struct Polar {
    float magnitude;
    float angle;
};

// Location 1's polar pair and rectangular parts after `operation`, which reports nothing.
void expectPolarAndRectangular(const char* what, const Operation& operation, Polar polar, float real, float imaginary) {
    const Worked r(operation);
    EXPECT_TRUE(r.messages.empty()) << what << ": " << (r.messages.empty() ? "" : r.messages.front());
    const ComplexLocation& z = r.first;
    EXPECT_FLOAT_EQ(z.magnitude, polar.magnitude) << what;
    EXPECT_FLOAT_EQ(z.angle, polar.angle) << what;
    // The tolerance grows with the magnitude because a part can be 0 beside a large other part,
    // where a comparison in units of the last place would allow almost no error. For 16 at 180 it
    // is 3.2E-5. A magnitude of 0 would demand exact parts, and a negative one would make the
    // check fail.
    EXPECT_NEAR(z.real, real, 2e-6 * polar.magnitude) << what;
    EXPECT_NEAR(z.imaginary, imaginary, 2e-6 * polar.magnitude) << what;
}

// Covers the four quadrants, the four half axes and the origin, which an arctangent of the plain
// quotient imaginary/real would confuse or could not divide.
TEST(ComplexLocation, EveryNumberFromItsRectangularFormLiesInItsOwnQuadrantAxesIncluded) {
    struct Entry {
        float real, imaginary;
        Polar polar;
    };
    // The last two rows with a negative zero matter: a bare atan2 would give -180 for -2 - j0 and
    // 180 for -0 + j0, while the table expects 180 and 0, the same as for a positive zero.
    const Entry entries[] = {
        {3, 4, {5, 53.130102f}},    {-3, 4, {5, 126.869898f}},  {-3, -4, {5, -126.869898f}}, {3, -4, {5, -53.130102f}},
        {2, 0, {2, 0}},             {-2, 0, {2, 180}},          {0, 4, {4, 90}},             {0, -4, {4, -90}},
        {0, 0, {0, 0}},             {-2, -0.0f, {2, 180}},      {-0.0f, 0, {0, 0}},
    };
    for (const Entry& e : entries) {
        // std::to_string keeps the sign of a negative zero, "-0.000000", so a failing row can be
        // told from its twin with a positive zero.
        const std::string what = std::to_string(e.real) + " + j" + std::to_string(e.imaginary);
        const Worked r([&](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) {
            enterPolar(t, K, a, 7, 33);  // an old angle that must not survive
            enterRectangular(t, K, a, e.real, e.imaginary);
        });
        const ComplexLocation& z = r.first;
        EXPECT_FLOAT_EQ(z.magnitude, e.polar.magnitude) << what;
        EXPECT_FLOAT_EQ(z.angle, e.polar.angle) << what;
        // The angle is held in three fields, two in degrees and one in radians. Checking all three
        // shows that none still holds the old 33 degrees.
        EXPECT_FLOAT_EQ(z.trigAngle, e.polar.angle) << what;
        EXPECT_FLOAT_EQ(z.expImaginary, static_cast<float>(e.polar.angle * K.DEGREES_TO_RADIANS)) << what;
    }
}

TEST(ComplexLocation, OperationsOnNumbersOnTheAxesGiveTheTrueResult) {
    // Makes an entry step that is called at once, as in rect(-2, 0)(t, a). The inner lambda copies
    // re and im because the parameters of the outer one are gone when it returns.
    const auto rect = [](float re, float im) {
        return [=](ErrorTrap& t, ComplexLocation& z) { enterRectangular(t, K, z, re, im); };
    };
    struct AxisCase {
        const char* what;
        Operation operation;
        Polar polar;
        float real, imaginary;
    };
    // The cube root of -8 is the principal one, 2 at 180/3 = 60, or 1 + j1.7320508, not the real
    // root -2. For 100 in parallel with j100 the product is 10000 at 90 and the sum 141.42136 at
    // 45, so the quotient is 70.710678 at 45, or 50 + j50.
    const AxisCase cases[] = {
        {"-2 times 1", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { rect(-2, 0)(t, a); rect(1, 0)(t, b); multiplyLocations(t, K, a, b); },
         {2, 180}, -2, 0},
        {"cube root of -8", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { rect(-8, 0)(t, a); takeRoot(t, K, a, 3); },
         {2, 60}, 1, 1.7320508f},
        {"j4 squared", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { rect(0, 4)(t, a); raiseToPower(t, K, a, 2); },
         {16, 180}, -16, 0},
        // A resistor in parallel with an inductor of the same reactance.
        {"100 in parallel with j100", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { rect(100, 0)(t, a); rect(0, 100)(t, b); parallelLocations(t, K, a, b); },
         {70.710678f, 45}, 50, 50},
        {"100 in parallel with -j100", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { rect(100, 0)(t, a); rect(0, -100)(t, b); parallelLocations(t, K, a, b); },
         {70.710678f, -45}, 50, -50},
        {"(1 + j2) - (1 - j2)", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { rect(1, 2)(t, a); rect(1, -2)(t, b); subtractLocations(t, K, a, b); },
         {4, 90}, 0, 4},
        {"(-1 + j3) + (-1 - j3)", [&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { rect(-1, 3)(t, a); rect(-1, -3)(t, b); addLocations(t, K, a, b); },
         {2, 180}, -2, 0},
        // Polar entries at whole multiples of 90 degrees have exact zero parts.
        {"2 at 180", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 2, 180); }, {2, 180}, -2, 0},
        {"3 at -90", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 3, -90); }, {3, -90}, 0, -3},
        {"1 at 450, not reduced", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterTrigonometric(t, K, a, 1, 450); }, {1, 450}, 0, 1},
    };
    for (const AxisCase& c : cases) expectPolarAndRectangular(c.what, c.operation, c.polar, c.real, c.imaginary);
    // The exact zeros, not merely near ones.
    const Worked r([](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) {
        enterPolar(t, K, a, 5, 90);
        enterPolar(t, K, b, 2, 180);
    });
    // The check above would accept a real part of up to 1E-5 for magnitude 5. In floating point
    // the cosine of π/2 comes out tiny but not 0, so this holds the entry to a true zero.
    EXPECT_EQ(r.first.real, 0.0f);
    EXPECT_EQ(r.second.imaginary, 0.0f);
}

TEST(ComplexLocation, EveryBinaryOperationClearsAllNineFieldsOfLocation2) {
    using Binary = void (*)(ErrorTrap&, const ComplexConstants&, ComplexLocation&, ComplexLocation&);
    // The five functions share one signature, which lets a single loop run them through a function
    // pointer.
    for (const Binary operation : {addLocations, subtractLocations, multiplyLocations, divideLocations, parallelLocations}) {
        const Worked r([&](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) {
            enterPolar(t, K, a, 5, 30);
            // Chosen so that no field of location 2 is 0 beforehand: e^0.5 = 1.648721 at 114.5916
            // degrees, both parts nonzero, with the exponent 0.5 and 2. A field missed by the
            // clearing would then stand out.
            enterExponential(t, K, b, 0.5, 2);
            operation(t, K, a, b);
        });
        // Compares whole locations rather than shown(), so that expMagnitude is included.
        EXPECT_EQ(r.second, ComplexLocation{});
        // Guards against an operation that clears both locations; with these operands none of the
        // five results is 0.
        EXPECT_NE(r.first, ComplexLocation{});
    }
}

// The messages are expected in the order shown. A `first` left as {} holds empty texts, which
// means the fields are not checked for that case.
struct FaultCase {
    const char* what;
    Operation operation;
    std::vector<std::string> messages;
    Shown first;
};

TEST(ComplexLocation, AFailingStepKeepsItsFieldAndTheFollowingStepsStillRun) {
    // The rows show how far a fault reaches. For 1E38 times 1E38 the magnitude keeps 1E+38, yet
    // the angles still add to 30 and the other forms follow from 1E+38 at 30. Root 0 fails twice,
    // for magnitude and for angle, and at angle 0 the second fault is 0/0, reported as Overflow.
    // For -4 to the power 0.5 both the power and the logarithm report.
    const FaultCase cases[] = {
        {"typed magnitude beyond the single range",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 5, 30); enterPolar(t, K, a, 1e39, 30); },
         {error("Overflow")},
         {"5", "30", "4.330127", "2.5", "5", "30", "1.609438", ".5235988"}},
        {"product beyond the single range",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterPolar(t, K, a, 1e38, 0); enterPolar(t, K, b, 1e38, 30); multiplyLocations(t, K, a, b); },
         {error("Overflow")},
         {"1E+38", "30", "8.660254E+37", "5E+37", "1E+38", "30", "87.49823", ".5235988"}},
        {"negative magnitude", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, -2, 0); },
         {error("Not Solveable")},
         {"-2", "0", "-2", "0", "-2", "0", "0", "0"}},
        {"divided by a cleared location 2",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterPolar(t, K, a, 3, 10); divideLocations(t, K, a, b); },
         {error("Division by zero")},
         {"3", "10", "2.954423", ".5209445", "3", "10", "1.098612", ".1745329"}},
        {"root 0", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 3, 10); takeRoot(t, K, a, 0); },
         {error("Division by zero"), error("Division by zero")},
         {"3", "10", "2.954423", ".5209445", "3", "10", "1.098612", ".1745329"}},
        {"root 0 at angle 0", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { enterPolar(t, K, a, 3, 0); takeRoot(t, K, a, 0); },
         {error("Division by zero"), error("Overflow")},
         {"3", "0", "3", "0", "3", "0", "1.098612", "0"}},
        {"0 to a negative power", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { raiseToPower(t, K, a, -1); },
         {error("Not Solveable")}, ZEROS},
        {"negative magnitude to a fractional power",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation&) { a.magnitude = -4; raiseToPower(t, K, a, 0.5); },
         {error("Not Solveable"), error("Not Solveable")},
         {"-4", "0", "-4", "0", "-4", "0", "0", "0"}},
        // The sum is 0 + j0, a number: only the quotient by it fails.
        {"parallel with its negative",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) { enterRectangular(t, K, a, 1, 1); enterRectangular(t, K, b, -1, -1); parallelLocations(t, K, a, b); },
         {error("Division by zero")}, {}},
    };
    for (const FaultCase& c : cases) {
        const Worked r(c.operation);
        EXPECT_EQ(r.messages, c.messages) << c.what;
        // shown() does not give an empty text, so an empty first entry is free to serve as the
        // mark for "not checked".
        if (!c.first[0].empty()) {
            EXPECT_EQ(shown(r.first), c.first) << c.what;
        }
        // One beep per message, so a case with two faults expects two.
        EXPECT_EQ(r.h.sound.beeps(), static_cast<int>(c.messages.size())) << c.what;
    }
}

// The true value, 5E29, would fit a single; what does not fit is the intermediate product of 1E60.
// A calculation carried in double precision throughout would therefore give a different result and
// fail here.
TEST(ComplexLocation, TheParallelProductIsKeptInSinglePrecision) {
    // 1E30 · 1E30 is beyond the single range: the product magnitude cannot be
    // kept, so the quotient of step 6 starts from 0.
    const Worked r([](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) {
        enterPolar(t, K, a, 1e30, 0);
        enterPolar(t, K, b, 1e30, 0);
        parallelLocations(t, K, a, b);
    });
    // A single message: the sum 2E30 is in range, and dividing 0 by it, like leaving out the
    // logarithm of the 0 that results, reports nothing.
    EXPECT_EQ(r.messages, (std::vector<std::string>{error("Overflow")}));
    EXPECT_EQ(r.first.magnitude, 0.0f);
}

// 0 + j0 is a number: it lies at angle 0, its exponent is left at 0 and
// nothing is reported, however it is reached.
TEST(ComplexLocation, ZeroIsANumberWithoutALogarithm) {
    // Reaches 0 by a difference, by typing and by a product. Typing over 5 at 30 matters because
    // the old exponent, 1.609438, has to go back to 0 and not stay behind.
    const std::pair<const char*, Operation> table[] = {
        {"1+j1 - 1+j1",
         [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) {
             enterRectangular(t, K, a, 1, 1);
             enterRectangular(t, K, b, 1, 1);
             subtractLocations(t, K, a, b);
         }},
        {"typed over 5 at 30", [](ErrorTrap& t, ComplexLocation& a,
                                  ComplexLocation&) { enterPolar(t, K, a, 5, 30); enterRectangular(t, K, a, 0, 0); }},
        {"times 0", [](ErrorTrap& t, ComplexLocation& a, ComplexLocation& b) {
             enterPolar(t, K, a, 5, 30);
             // Location 2 was never entered, so its fields are still 0 and it serves as the factor
             // 0.
             multiplyLocations(t, K, a, b);
         }},
    };
    for (const auto& [what, operation] : table) {
        const Worked r(operation);
        EXPECT_TRUE(r.messages.empty()) << what;
        EXPECT_EQ(r.h.sound.beeps(), 0) << what;
        EXPECT_EQ(r.first.magnitude, 0.0f) << what;
        EXPECT_EQ(r.first.expMagnitude, 0.0f) << what;
        EXPECT_EQ(r.first.expReal, 0.0f) << what;
        // The exponential line is expected to hold its label and no numbers, so a zero shows no
        // exponent at all rather than an exponent of 0. The expected text goes through cp437()
        // because of the frame character.
        EXPECT_EQ(locationLines(r.first, '1')[3], cp437("│ Exp.")) << what;
    }
}

}  // namespace
}  // namespace ohm::test
