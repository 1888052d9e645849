// The two locations and their operations, read back from the panel as the
// user sees them, and the faults each step can report.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "complex/complex_calculator.h"
#include "complex/complex_location.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

using Rows = std::array<std::string, 4>;
using Operation = std::function<void(App&, ComplexLocation& first, ComplexLocation& second)>;

const Rows ZEROS_1 = {"│ Polar 0 ▐_ 0 ", "1 Rect. 0 +j 0 ", "│ Trig. 0 (Cos 0 +j Sin 0 )", "│ Exp.  e 0 +j 0 "};
const Rows ZEROS_2 = {"│ Polar 0 ▐_ 0 ", "2 Rect. 0 +j 0 ", "│ Trig. 0 (Cos 0 +j Sin 0 )", "│ Exp.  e 0 +j 0 "};

// The output panel's columns 24-79 of `row`, with the expected text padded to the panel's width.
std::string panel(const Harness& h, int row) { return h.text(row, 24, 79); }
std::string padded(const std::string& utf8) {
    return toUtf8(utf8ToCp437(utf8) + Text(56 - utf8ToCp437(utf8).size(), ' '));
}

void expectRows(const Harness& h, int top, const Rows& rows, const std::string& what) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = top + static_cast<int>(i);
        EXPECT_EQ(panel(h, row), padded(rows[i])) << what << ", row " << row << "\n" << h.dump();
    }
}

// Runs `operation` on the two locations, answers every error message with a
// key and returns the messages in order; then draws the panel.
std::vector<std::string> runAndDraw(Harness& h, const Operation& operation, int errorsAllowed = 6) {
    std::vector<std::string> messages;
    for (int i = 0; i < errorsAllowed; ++i) h.then([&] { messages.push_back(h.row(25)); }).press(" ");
    const bool finished = h.run([&](App& app) {
        operation(app, h.program.complex.location(1), h.program.complex.location(2));
        drawComplexPanel(app, h.program.complex);
    });
    EXPECT_TRUE(finished) << "more than " << errorsAllowed << " errors";
    return messages;
}

std::string error(const std::string& text) { return "ERROR - " + text + ".  Press any key..."; }

struct Case {
    const char* what;
    Operation operation;
    Rows first;
    Rows second;
};

TEST(ComplexLocation, EntriesAndOperationsShowTheirValuesInAllFourForms) {
    const Rows polar5at30 = {"│ Polar 5 ▐_ 30 ", "1 Rect. 4.330127 +j 2.5 ", "│ Trig. 5 (Cos 30 +j Sin 30 )",
                             "│ Exp.  e 1.609438 +j .5235988 "};
    const Rows twoAt30 = {"│ Polar 2 ▐_ 30 ", "2 Rect. 1.732051 +j 1 ", "│ Trig. 2 (Cos 30 +j Sin 30 )",
                          "│ Exp.  e .6931472 +j .5235988 "};
    const auto minusOnePlusJ = [](App& app, ComplexLocation& a, ComplexLocation& b) {
        enterRectangular(app, a, -1, 1);
        enterRectangular(app, b, -1, 1);
    };
    const Case cases[] = {
        {"3 + j4", [](App& app, ComplexLocation& a, ComplexLocation&) { enterRectangular(app, a, 3, 4); },
         {"│ Polar 5 ▐_ 53.1301 ", "1 Rect. 3 +j 4 ", "│ Trig. 5 (Cos 53.1301 +j Sin 53.1301 )", "│ Exp.  e 1.609438 +j .9272953 "},
         ZEROS_2},
        {"-3 + j4", [](App& app, ComplexLocation& a, ComplexLocation&) { enterRectangular(app, a, -3, 4); },
         {"│ Polar 5 ▐_ 126.8699 ", "1 Rect.-3 +j 4 ", "│ Trig. 5 (Cos 126.8699 +j Sin 126.8699 )", "│ Exp.  e 1.609438 +j 2.214297 "},
         ZEROS_2},
        {"-3 - j4", [](App& app, ComplexLocation& a, ComplexLocation&) { enterRectangular(app, a, -3, -4); },
         {"│ Polar 5 ▐_-126.8699 ", "1 Rect.-3 +j-4 ", "│ Trig. 5 (Cos-126.8699 +j Sin-126.8699 )", "│ Exp.  e 1.609438 +j-2.214297 "},
         ZEROS_2},
        {"3 - j4", [](App& app, ComplexLocation& a, ComplexLocation&) { enterRectangular(app, a, 3, -4); },
         {"│ Polar 5 ▐_-53.1301 ", "1 Rect. 3 +j-4 ", "│ Trig. 5 (Cos-53.1301 +j Sin-53.1301 )", "│ Exp.  e 1.609438 +j-.9272953 "},
         ZEROS_2},
        {"-2 + j0 lies at angle 180", [](App& app, ComplexLocation& a, ComplexLocation&) { enterRectangular(app, a, -2, 0); },
         {"│ Polar 2 ▐_ 180 ", "1 Rect.-2 +j 0 ", "│ Trig. 2 (Cos 180 +j Sin 180 )", "│ Exp.  e .6931472 +j 3.141593 "}, ZEROS_2},
        {"0 + j4 lies at angle 90", [](App& app, ComplexLocation& a, ComplexLocation&) { enterRectangular(app, a, 0, 4); },
         {"│ Polar 4 ▐_ 90 ", "1 Rect. 0 +j 4 ", "│ Trig. 4 (Cos 90 +j Sin 90 )", "│ Exp.  e 1.386294 +j 1.570796 "}, ZEROS_2},
        {"polar 5 at 90 has the real part 0", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 5, 90); },
         {"│ Polar 5 ▐_ 90 ", "1 Rect. 0 +j 5 ", "│ Trig. 5 (Cos 90 +j Sin 90 )", "│ Exp.  e 1.609438 +j 1.570796 "}, ZEROS_2},
        {"polar 5 at 30", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 5, 30); }, polar5at30, ZEROS_2},
        {"trigonometric 5 at 30", [](App& app, ComplexLocation& a, ComplexLocation&) { enterTrigonometric(app, a, 5, 30); },
         polar5at30, ZEROS_2},
        {"exponential 0, 1.570796", [](App& app, ComplexLocation& a, ComplexLocation&) { enterExponential(app, a, 0, 1.570796); },
         {"│ Polar 1 ▐_ 89.99998 ", "1 Rect. 2.663161E-07 +j 1 ", "│ Trig. 1 (Cos 89.99998 +j Sin 89.99998 )", "│ Exp.  e 0 +j 1.570796 "},
         ZEROS_2},
        // The typed exponent is kept: log 1 would be 0, and the angle is not reduced.
        {"exponential 1E-30, 10", [](App& app, ComplexLocation& a, ComplexLocation&) { enterExponential(app, a, 1e-30, 10); },
         {"│ Polar 1 ▐_ 572.9578 ", "1 Rect.-.8390713 +j-.5440215 ", "│ Trig. 1 (Cos 572.9578 +j Sin 572.9578 )", "│ Exp.  e 1E-30 +j 10 "},
         ZEROS_2},
        {"(-1 + j1) + (-1 + j1)", [&](App& app, ComplexLocation& a, ComplexLocation& b) { minusOnePlusJ(app, a, b); addLocations(app, a, b); },
         {"│ Polar 2.828427 ▐_ 135 ", "1 Rect.-2 +j 2 ", "│ Trig. 2.828427 (Cos 135 +j Sin 135 )", "│ Exp.  e 1.039721 +j 2.356194 "},
         ZEROS_2},
        {"(-1 + j1) in parallel with (-1 + j1)",
         [&](App& app, ComplexLocation& a, ComplexLocation& b) { minusOnePlusJ(app, a, b); parallelLocations(app, a, b); },
         {"│ Polar .7071068 ▐_ 135 ", "1 Rect.-.5 +j .5 ", "│ Trig. .7071068 (Cos 135 +j Sin 135 )", "│ Exp.  e-.3465736 +j 2.356194 "},
         ZEROS_2},
        {"(3 + j4) - (1 - j1)",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterRectangular(app, a, 3, 4); enterRectangular(app, b, 1, -1); subtractLocations(app, a, b); },
         {"│ Polar 5.385165 ▐_ 68.19859 ", "1 Rect. 2 +j 5 ", "│ Trig. 5.385165 (Cos 68.19859 +j Sin 68.19859 )", "│ Exp.  e 1.683648 +j 1.19029 "},
         ZEROS_2},
        {"1 at 300 times 1 at 300",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterPolar(app, a, 1, 300); enterPolar(app, b, 1, 300); multiplyLocations(app, a, b); },
         {"│ Polar 1 ▐_ 600 ", "1 Rect.-.5 +j-.8660254 ", "│ Trig. 1 (Cos 600 +j Sin 600 )", "│ Exp.  e 0 +j 10.47198 "}, ZEROS_2},
        {"10 at 50 over 2 at 20",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterPolar(app, a, 10, 50); enterPolar(app, b, 2, 20); divideLocations(app, a, b); },
         polar5at30, ZEROS_2},
        {"square root of 4 at 90 leaves location 2",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterPolar(app, a, 4, 90); enterPolar(app, b, 2, 30); takeRoot(app, a, 2); },
         {"│ Polar 2 ▐_ 45 ", "1 Rect. 1.414214 +j 1.414214 ", "│ Trig. 2 (Cos 45 +j Sin 45 )", "│ Exp.  e .6931472 +j .7853982 "},
         twoAt30},
        {"power 2 of location 2, 2 at 30",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterPolar(app, a, 5, 30); enterPolar(app, b, 2, 30); raiseToPower(app, b, 2); },
         polar5at30,
         {"│ Polar 4 ▐_ 60 ", "2 Rect. 2 +j 3.464102 ", "│ Trig. 4 (Cos 60 +j Sin 60 )", "│ Exp.  e 1.386294 +j 1.047198 "}},
        {"power 0", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 3, 40); raiseToPower(app, a, 0); },
         {"│ Polar 1 ▐_ 0 ", "1 Rect. 1 +j 0 ", "│ Trig. 1 (Cos 0 +j Sin 0 )", "│ Exp.  e 0 +j 0 "}, ZEROS_2},
    };
    for (const Case& c : cases) {
        Harness h;
        const std::vector<std::string> messages = runAndDraw(h, c.operation);
        EXPECT_TRUE(messages.empty()) << c.what << ": " << (messages.empty() ? "" : messages.front());
        expectRows(h, 6, c.first, c.what);
        EXPECT_EQ(panel(h, 10), std::string(56, ' ')) << c.what;
        expectRows(h, 11, c.second, c.what);
    }
}

struct Polar {
    float magnitude;
    float angle;
};

// Location 1's polar pair and rectangular parts after `operation`, which reports nothing.
void expectPolarAndRectangular(const char* what, const Operation& operation, Polar polar, float real, float imaginary) {
    Harness h;
    const std::vector<std::string> messages = runAndDraw(h, operation);
    EXPECT_TRUE(messages.empty()) << what << ": " << (messages.empty() ? "" : messages.front());
    const ComplexLocation& z = h.program.complex.location(1);
    EXPECT_FLOAT_EQ(z.magnitude, polar.magnitude) << what;
    EXPECT_FLOAT_EQ(z.angle, polar.angle) << what;
    EXPECT_NEAR(z.real, real, 2e-6 * polar.magnitude) << what;
    EXPECT_NEAR(z.imaginary, imaginary, 2e-6 * polar.magnitude) << what;
}

TEST(ComplexLocation, EveryNumberFromItsRectangularFormLiesInItsOwnQuadrantAxesIncluded) {
    struct Entry {
        float real, imaginary;
        Polar polar;
    };
    const Entry entries[] = {
        {3, 4, {5, 53.130102f}},    {-3, 4, {5, 126.869898f}},  {-3, -4, {5, -126.869898f}}, {3, -4, {5, -53.130102f}},
        {2, 0, {2, 0}},             {-2, 0, {2, 180}},          {0, 4, {4, 90}},             {0, -4, {4, -90}},
        {0, 0, {0, 0}},             {-2, -0.0f, {2, 180}},      {-0.0f, 0, {0, 0}},
    };
    for (const Entry& e : entries) {
        const std::string what = std::to_string(e.real) + " + j" + std::to_string(e.imaginary);
        Harness h;
        runAndDraw(h, [&](App& app, ComplexLocation& a, ComplexLocation&) {
            enterPolar(app, a, 7, 33);  // an old angle that must not survive
            enterRectangular(app, a, e.real, e.imaginary);
        });
        const ComplexLocation& z = h.program.complex.location(1);
        EXPECT_FLOAT_EQ(z.magnitude, e.polar.magnitude) << what;
        EXPECT_FLOAT_EQ(z.angle, e.polar.angle) << what;
        EXPECT_FLOAT_EQ(z.trigAngle, e.polar.angle) << what;
        EXPECT_FLOAT_EQ(z.expImaginary, static_cast<float>(e.polar.angle * h.app.settings.DEGREES_TO_RADIANS)) << what;
    }
}

TEST(ComplexLocation, OperationsOnNumbersOnTheAxesGiveTheTrueResult) {
    const auto rect = [](float re, float im) {
        return [=](App& app, ComplexLocation& z) { enterRectangular(app, z, re, im); };
    };
    struct AxisCase {
        const char* what;
        Operation operation;
        Polar polar;
        float real, imaginary;
    };
    const AxisCase cases[] = {
        {"-2 times 1", [&](App& app, ComplexLocation& a, ComplexLocation& b) { rect(-2, 0)(app, a); rect(1, 0)(app, b); multiplyLocations(app, a, b); },
         {2, 180}, -2, 0},
        {"cube root of -8", [&](App& app, ComplexLocation& a, ComplexLocation&) { rect(-8, 0)(app, a); takeRoot(app, a, 3); },
         {2, 60}, 1, 1.7320508f},
        {"j4 squared", [&](App& app, ComplexLocation& a, ComplexLocation&) { rect(0, 4)(app, a); raiseToPower(app, a, 2); },
         {16, 180}, -16, 0},
        // A resistor in parallel with an inductor of the same reactance.
        {"100 in parallel with j100", [&](App& app, ComplexLocation& a, ComplexLocation& b) { rect(100, 0)(app, a); rect(0, 100)(app, b); parallelLocations(app, a, b); },
         {70.710678f, 45}, 50, 50},
        {"100 in parallel with -j100", [&](App& app, ComplexLocation& a, ComplexLocation& b) { rect(100, 0)(app, a); rect(0, -100)(app, b); parallelLocations(app, a, b); },
         {70.710678f, -45}, 50, -50},
        {"(1 + j2) - (1 - j2)", [&](App& app, ComplexLocation& a, ComplexLocation& b) { rect(1, 2)(app, a); rect(1, -2)(app, b); subtractLocations(app, a, b); },
         {4, 90}, 0, 4},
        {"(-1 + j3) + (-1 - j3)", [&](App& app, ComplexLocation& a, ComplexLocation& b) { rect(-1, 3)(app, a); rect(-1, -3)(app, b); addLocations(app, a, b); },
         {2, 180}, -2, 0},
        // Polar entries at whole multiples of 90 degrees have exact zero parts.
        {"2 at 180", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 2, 180); }, {2, 180}, -2, 0},
        {"3 at -90", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 3, -90); }, {3, -90}, 0, -3},
        {"1 at 450, not reduced", [](App& app, ComplexLocation& a, ComplexLocation&) { enterTrigonometric(app, a, 1, 450); }, {1, 450}, 0, 1},
    };
    for (const AxisCase& c : cases) expectPolarAndRectangular(c.what, c.operation, c.polar, c.real, c.imaginary);
    // The exact zeros, not merely near ones.
    Harness h;
    runAndDraw(h, [](App& app, ComplexLocation& a, ComplexLocation& b) {
        enterPolar(app, a, 5, 90);
        enterPolar(app, b, 2, 180);
    });
    EXPECT_EQ(h.program.complex.location(1).real, 0.0f);
    EXPECT_EQ(h.program.complex.location(2).imaginary, 0.0f);
}

TEST(ComplexLocation, EveryBinaryOperationClearsAllNineFieldsOfLocation2) {
    using Binary = void (*)(App&, ComplexLocation&, ComplexLocation&);
    for (const Binary operation : {addLocations, subtractLocations, multiplyLocations, divideLocations, parallelLocations}) {
        Harness h;
        runAndDraw(h, [&](App& app, ComplexLocation& a, ComplexLocation& b) {
            enterPolar(app, a, 5, 30);
            enterExponential(app, b, 0.5, 2);
            operation(app, a, b);
        });
        EXPECT_EQ(h.program.complex.location(2), ComplexLocation{});
        expectRows(h, 11, ZEROS_2, "location 2 after a binary operation");
        EXPECT_NE(h.program.complex.location(1), ComplexLocation{});
    }
}

struct FaultCase {
    const char* what;
    Operation operation;
    std::vector<std::string> messages;
    Rows first;
};

TEST(ComplexLocation, AFailingStepKeepsItsFieldAndTheFollowingStepsStillRun) {
    const FaultCase cases[] = {
        // 0 + j0 lies at angle 0; only its logarithm fails, and expReal keeps its old value.
        {"0 + j0", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 5, 30); enterRectangular(app, a, 0, 0); },
         {error("Not Solveable")},
         {"│ Polar 0 ▐_ 0 ", "1 Rect. 0 +j 0 ", "│ Trig. 0 (Cos 0 +j Sin 0 )", "│ Exp.  e 1.609438 +j 0 "}},
        {"typed magnitude beyond the single range",
         [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 5, 30); enterPolar(app, a, 1e39, 30); },
         {error("Overflow")},
         {"│ Polar 5 ▐_ 30 ", "1 Rect. 4.330127 +j 2.5 ", "│ Trig. 5 (Cos 30 +j Sin 30 )", "│ Exp.  e 1.609438 +j .5235988 "}},
        {"product beyond the single range",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterPolar(app, a, 1e38, 0); enterPolar(app, b, 1e38, 30); multiplyLocations(app, a, b); },
         {error("Overflow")},
         {"│ Polar 1E+38 ▐_ 30 ", "1 Rect. 8.660254E+37 +j 5E+37 ", "│ Trig. 1E+38 (Cos 30 +j Sin 30 )", "│ Exp.  e 87.49823 +j .5235988 "}},
        {"negative magnitude", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, -2, 0); },
         {error("Not Solveable")},
         {"│ Polar-2 ▐_ 0 ", "1 Rect.-2 +j 0 ", "│ Trig.-2 (Cos 0 +j Sin 0 )", "│ Exp.  e 0 +j 0 "}},
        {"divided by a cleared location 2",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterPolar(app, a, 3, 10); divideLocations(app, a, b); },
         {error("Division by zero")},
         {"│ Polar 3 ▐_ 10 ", "1 Rect. 2.954423 +j .5209445 ", "│ Trig. 3 (Cos 10 +j Sin 10 )", "│ Exp.  e 1.098612 +j .1745329 "}},
        {"root 0", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 3, 10); takeRoot(app, a, 0); },
         {error("Division by zero"), error("Division by zero")},
         {"│ Polar 3 ▐_ 10 ", "1 Rect. 2.954423 +j .5209445 ", "│ Trig. 3 (Cos 10 +j Sin 10 )", "│ Exp.  e 1.098612 +j .1745329 "}},
        {"root 0 at angle 0", [](App& app, ComplexLocation& a, ComplexLocation&) { enterPolar(app, a, 3, 0); takeRoot(app, a, 0); },
         {error("Division by zero"), error("Overflow")},
         {"│ Polar 3 ▐_ 0 ", "1 Rect. 3 +j 0 ", "│ Trig. 3 (Cos 0 +j Sin 0 )", "│ Exp.  e 1.098612 +j 0 "}},
        {"0 to a negative power", [](App& app, ComplexLocation& a, ComplexLocation&) { raiseToPower(app, a, -1); },
         {error("Not Solveable"), error("Not Solveable")}, ZEROS_1},
        {"negative magnitude to a fractional power",
         [](App& app, ComplexLocation& a, ComplexLocation&) { a.magnitude = -4; raiseToPower(app, a, 0.5); },
         {error("Not Solveable"), error("Not Solveable")},
         {"│ Polar-4 ▐_ 0 ", "1 Rect.-4 +j 0 ", "│ Trig.-4 (Cos 0 +j Sin 0 )", "│ Exp.  e 0 +j 0 "}},
        // The sum is 0 + j0: its logarithm, the quotient and the final
        // logarithm each fail in turn.
        {"parallel with its negative",
         [](App& app, ComplexLocation& a, ComplexLocation& b) { enterRectangular(app, a, 1, 1); enterRectangular(app, b, -1, -1); parallelLocations(app, a, b); },
         {error("Not Solveable"), error("Division by zero"), error("Not Solveable")}, {}},
    };
    for (const FaultCase& c : cases) {
        Harness h;
        EXPECT_EQ(runAndDraw(h, c.operation), c.messages) << c.what;
        if (!c.first[0].empty()) expectRows(h, 6, c.first, c.what);
        EXPECT_EQ(h.sound.beeps(), static_cast<int>(c.messages.size())) << c.what;
    }
}

TEST(ComplexLocation, TheParallelProductIsKeptInSinglePrecision) {
    // 1E30 · 1E30 is beyond the single range: the product magnitude cannot be
    // kept, so the quotient of step 6 starts from 0.
    Harness h;
    const std::vector<std::string> messages = runAndDraw(h, [](App& app, ComplexLocation& a, ComplexLocation& b) {
        enterPolar(app, a, 1e30, 0);
        enterPolar(app, b, 1e30, 0);
        parallelLocations(app, a, b);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{error("Overflow"), error("Not Solveable")}));
    EXPECT_EQ(h.program.complex.location(1).magnitude, 0.0f);
}

}  // namespace
}  // namespace ohm::test
