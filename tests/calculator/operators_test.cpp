// What the calculator computes: operators in both logics, parentheses,
// powers, percentages, functions, constants, the factorial, the result
// memory, and the failures the error trap reports.
#include <gtest/gtest.h>

#include "calculator_story.h"

namespace ohm::test {
namespace {

using keys::ESC;

const std::string HINT = "                 Alt-C RPN/Algebraic   Alt-(E)ng.Not   Alt-(S)ound   TAB-Deg/Rad";

struct Computation {
    std::vector<std::string> keys;
    Modes modes;
    const char* x;                 // the X text afterwards
    std::vector<double> results;  // the newest results, result 1 first
};

void expectComputations(const std::vector<Computation>& cases) {
    for (const Computation& c : cases) {
        std::string name;
        for (const auto& k : c.keys) name += k;
        Harness h;
        story(h, c.keys, c.modes);
        EXPECT_EQ(state(h).xText, c.x) << name;
        EXPECT_EQ(newest(h, c.results.size()), c.results) << name;
        EXPECT_EQ(results(h)[c.results.size()], 0) << name << ": nothing more was recorded";
    }
}

const Modes RPN{.rpn = true};
const Modes ENGINEERING{.engineering = true};
const Modes RADIANS{.radians = true};

TEST(Operators, AlgebraicPrecedenceAgainstTheLeftToRightChain) {
    expectComputations({
        {{"2+3*4="}, {}, " 14", {14, 12}},
        {{"2+3*4="}, RPN, " 20", {20, 5}},
        {{"2+3*4-1="}, {}, " 13", {13, 14, 12}},
        {{"2+3*4-1="}, RPN, " 19", {19, 20, 5}},
        {{"8-6/2="}, {}, " 5", {5, 3}},
        {{"2*3+4="}, {}, " 10", {10, 6, 2}},
        {{"5*"}, {}, "0", {5}},            // the empty pending operator records the number typed
        {{"5*"}, RPN, "0", {5}},
        {{"5+"}, RPN, "0", {}},            // "+" applies nothing when nothing is pending
        {{"100\\100="}, {}, " 50", {50, 100}},
        {{"2-2="}, {}, " 0", {}},          // zero is never recorded
        {{"7="}, {}, "7", {}},             // nothing pending: "=" changes nothing
    });
}

TEST(Operators, PowersParenthesesAndPercentages) {
    expectComputations({
        {{"2Y10="}, {}, " 1024", {}},  // a power alone is not recorded
        {{"2+3Y2="}, {}, " 11", {11}},
        {{"2+3Y2="}, RPN, " 11", {11}},
        {{"2+3*4Y2="}, {}, " 50", {50, 48}},
        {{"2*[3+4]="}, {}, " 14", {14, 7, 2}},
        {{"2*[3+4]="}, RPN, " 14", {14, 7, 2}},
        {{"2+[3+4*5]*2="}, {}, " 48", {48, 46, 23, 20}},
        {{"3+2Y[1+1]="}, {}, " 7", {7, 2}},    // a parenthesis after "Y" is the exponent
        {{"2Y[3+1]="}, {}, " 16", {4}},        // ... also when nothing stood before the power
        // Each level defers its own sum: the one held outside waits for the parenthesis to close.
        {{"10-2*[1+1]="}, {}, " 6", {6, 4, 2}},
        {{"1+2*[3+4]="}, {}, " 15", {15, 14, 7}},
        {{"1+2*[3+4*5]="}, {}, " 47", {47, 46, 23, 20}},
        {{"2-[3-2*[1+1]]="}, {}, " 3", {3, -1, 4, 2}},
        {{"10-2*[1+1]="}, RPN, " 16", {16, 2, 8}},
        {{"200+10%"}, {}, " 220", {220, 20}},
        {{"200-10%"}, {}, " 180", {180, 20}},
        {{"200*10%"}, {}, " 20", {20, 200}},
        {{"200/10%"}, {}, " 10", {10, 20, 200}},
    });
}

TEST(Operators, FunctionsAndConstants) {
    expectComputations({
        {{"90S"}, {}, " 1", {}},
        // Degrees are reduced before they are converted: whole multiples of 30,
        // 45 and 90 give their exact values.
        {{"30S"}, {}, " .5", {}},
        {{"60C"}, {}, " .5", {}},
        {{"90C"}, {}, " 0", {}},
        {{"45T"}, {}, " 1", {}},
        {{"180S"}, {}, " 0", {}},
        {{"390S"}, {}, " .5", {}},
        {{"30 S"}, {}, "-.5", {}},
        {{"135T"}, {}, "-1", {}},
        {{"240C"}, {}, "-.5", {}},
        {{"10S"}, {}, " .1736481776669304", {}},
        {{"36D19C"}, {}, " 1", {}},                 // a whole multiple of 360
        {{"1D20C"}, {}, " .1736481776669304", {}},  // 280 degrees beyond one
        // Equal angles give equal values, and the tangent near 90 keeps its digits.
        {{"30T"}, {}, " .5773502691896257", {}},
        {{"330 T"}, {}, " .5773502691896257", {}},
        {{"45S"}, {}, " .7071067811865476", {}},
        {{"315 S"}, {}, " .7071067811865476", {}},
        {{"989.90083 T"}, {}, "-577.7525692971088", {}},
        {{"1A"}, {}, " 45", {}},
        {{"1A"}, RADIANS, " .7853981633974483", {}},
        {{"PC"}, RADIANS, "-1", {}},
        {{"PS"}, RADIANS, " 1.224646799147353D-16", {}},
        {{"180>"}, {}, " 3.141592653589793", {}},
        {{"180><"}, {}, " 180", {}},
        {{"2Q"}, {}, " 4", {}},
        {{"2R"}, {}, " 1.414213562373095", {}},
        {{"4I"}, {}, " .25", {}},
        {{"1E"}, {}, " 2.718281828459045", {}},
        {{"10B"}, {}, " 1024", {}},
        {{"3M"}, {}, " 1000", {}},
        {{"1000L"}, {}, " 3", {}},
        {{"1N"}, {}, " 0", {}},
        {{"K"}, {}, " .6931471805599453", {}},
        {{"Z"}, {}, " 1.414213562373095", {}},
        {{"V"}, {}, " .7071067811865475", {}},
        {{"P"}, {}, " 3.141592653589793", {}},
        {{"O"}, {}, " 6.283185307179586", {}},
        {{"2W"}, {}, " 12.56637061435917", {}},
        // Functions and the circle constants go into engineering notation, the others not.
        {{"4I"}, ENGINEERING, " 250D-3", {}},
        {{"1000W"}, ENGINEERING, " 6.283185307179586D 3", {}},
        {{"K"}, ENGINEERING, " .6931471805599453", {}},
        {{"1000>"}, ENGINEERING, " 17.4532925199433", {}},
    });
}

TEST(Operators, FactorialFrom0To170) {
    expectComputations({
        {{"5.9!"}, {}, " 120", {}},
        {{"1!"}, {}, " 1", {}},
        {{"170!"}, {}, " 7.257415615307994D+306", {}},
        {{"170.9!"}, {}, " 7.257415615307994D+306", {}},
        {{"0!"}, {}, " 1", {}},
        {{".5!"}, {}, " 1", {}},
    });
}

TEST(Operators, ParenthesesStopAtLevelNine) {
    Harness h;
    story(h, {"[[[[[[[[["});
    EXPECT_EQ(state(h).level, 9);
    Harness ten;
    story(ten, {"[[[[[[[[[[", "]"});
    EXPECT_EQ(state(ten).level, 8) << "the tenth \"[\" opened nothing";

    Harness closeAtZero;
    story(closeAtZero, {"007]"}, ENGINEERING);
    EXPECT_EQ(state(closeAtZero).level, 0);
    EXPECT_EQ(state(closeAtZero).xText, " 7") << "\"]\" at level 0 only reformats";
    EXPECT_EQ(state(closeAtZero).newEntry, 0);
}

TEST(Operators, ADeferredSumSurvivesClearingTheOperator) {
    Harness h;
    story(h, {"2+3*4", ESC, ESC, "="});
    EXPECT_EQ(state(h).xText, " 5");
    EXPECT_EQ(newest(h, 2), (std::vector<double>{5, 3}));
    // Clearing the operator inside a parenthesis goes back to level 0 and to
    // the sum deferred there, not the one deferred inside.
    Harness inside;
    story(inside, {"10-2*[1+1*3", ESC, ESC, "="});
    EXPECT_EQ(state(inside).level, 0);
    EXPECT_EQ(state(inside).xText, " 9");
    EXPECT_EQ(newest(inside, 2), (std::vector<double>{9, 1}));
}

TEST(Operators, TheZRegisterShowsTheSumDeferredAtLevel0UntilItIsCompleted) {
    Harness h;
    h.type("10-2*").then([&] {
        EXPECT_EQ(shown(zField(h)), "10");
        EXPECT_EQ(h.text(17, 25, 27), "-  ");
    });
    h.type("[1+1").then([&] {
        EXPECT_EQ(shown(zField(h)), "2");
        EXPECT_EQ(h.text(17, 25, 27), "*(1");
    });
    h.type("]").then([&] {
        EXPECT_EQ(shown(zField(h)), "10");
        EXPECT_EQ(h.text(17, 25, 27), "-  ");
        EXPECT_EQ(shown(yField(h)), "2");
        EXPECT_EQ(shown(xField(h)), "2");
    });
    h.type("=");
    runCalculator(h, [](App& app) { app.settings.engineeringMode = 0; });
    EXPECT_EQ(shown(xField(h)), "6");
    EXPECT_EQ(shown(zField(h)), "0");
    EXPECT_EQ(h.text(17, 25, 27), "   ");
}

TEST(Operators, TheHundredAndFirstResultPushesTheOldestOut) {
    Harness h;
    auto& memory = h.program.calculator.resultMemory;
    for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<double>(i + 1);  // result n holds n
    story(h, {"7*"});
    EXPECT_EQ(memory[0], 7);
    EXPECT_EQ(memory[1], 1);
    EXPECT_EQ(memory[99], 99) << "old result 100 is gone";
}

// A typed decimal shows as typed, and the result memory holds the value the
// text reads as.
TEST(Operators, TypedDecimalsShowAsTyped) {
    expectComputations({
        {{"8.2+0="}, {}, " 8.2", {8.2}},
        {{".56*1="}, {}, " .56", {0.56, 0.56}},
        {{".07+0="}, {}, " .07", {0.07}},
        {{"1/3="}, {}, " .3333333333333333", {1.0 / 3, 1}},
        // Engineering notation moves the point of the same digits.
        {{"8200+0="}, ENGINEERING, " 8.2D 3", {8200}},
        {{".07+0="}, ENGINEERING, " 70D-3", {0.07}},
        {{".56*1="}, ENGINEERING, " 560D-3", {0.56, 0.56}},
    });
}

TEST(Operators, EngineeringNotationShowsTheDigitsOfTheValue) {
    Harness h;
    story(h, {"8200+0="}, ENGINEERING);
    EXPECT_EQ(shown(xField(h)), "8.2");
    EXPECT_EQ(h.text(18, 73, 79), "╡Kilo ╞");
    Harness small;
    story(small, {".07+0="}, ENGINEERING);
    EXPECT_EQ(shown(xField(small)), "70");
    EXPECT_EQ(small.text(18, 73, 79), "╡mili ╞");
}

struct Failure {
    std::vector<std::string> keys;
    const char* message;
    const char* x;
    std::int16_t newEntry;
    std::vector<double> results;  // everything recorded, result 1 first: a failed step records nothing
};

TEST(Operators, AFailedStepIsReportedAndTheKeysOtherStepsRun) {
    const Failure cases[] = {
        {{"5/0="}, "ERROR - Division by zero.  Press any key...", "0", 1, {5}},
        {{"0I"}, "ERROR - Division by zero.  Press any key...", "0", 1, {}},
        {{"1 \\1="}, "ERROR - Division by zero.  Press any key...", "1", 1, {-1}},
        {{"5\\5 ="}, "ERROR - Division by zero.  Press any key...", "-5", 1, {5}},
        {{"0L"}, "ERROR - Not Solveable.  Press any key...", "0", 1, {}},
        {{"1 R"}, "ERROR - Not Solveable.  Press any key...", "-1", 1, {}},
        {{"2 Y1.5="}, "ERROR - Not Solveable.  Press any key...", "1.5", 1, {}},
        {{"90T"}, "ERROR - Not Solveable.  Press any key...", "90", 1, {}},
        {{"270 T"}, "ERROR - Not Solveable.  Press any key...", "-270", 1, {}},
        {{"1000E"}, "ERROR - Overflow.  Press any key...", "1000", 1, {}},
        {{"400M"}, "ERROR - Overflow.  Press any key...", "400", 1, {}},
        {{"1D308*10="}, "ERROR - Overflow.  Press any key...", "10", 1, {1e308}},
        {{"1D308+1D308="}, "ERROR - Overflow.  Press any key...", "1D308", 1, {}},
        // From 171 up the factorial is beyond a double; a negative number has none.
        {{"171!"}, "ERROR - Overflow.  Press any key...", "171", 0, {}},
        {{"1D5!"}, "ERROR - Overflow.  Press any key...", "1D5", 0, {}},
        {{"3 !"}, "ERROR - Not Solveable.  Press any key...", "-3", 0, {}},
        {{".5 !"}, "ERROR - Not Solveable.  Press any key...", "-0.5", 0, {}},
    };
    for (const Failure& c : cases) {
        std::string name;
        for (const auto& k : c.keys) name += k;
        Harness h;
        script(h, c.keys);
        h.then([&] { EXPECT_ROW(h, 25, c.message) << name; }).press("x");
        runCalculator(h, [](App& app) { app.settings.engineeringMode = 0; });
        EXPECT_EQ(h.sound.beeps(), 1) << name;
        EXPECT_EQ(state(h).xText, c.x) << name;
        EXPECT_EQ(state(h).newEntry, c.newEntry) << name;
        EXPECT_EQ(newest(h, c.results.size()), c.results) << name;
        EXPECT_EQ(results(h)[c.results.size()], 0) << name << ": nothing more was recorded";
        EXPECT_EQ(h.row(25).substr(13), HINT.substr(13)) << name << ": the message line is back";
    }
    // "5/" records the 5; the failed "=" records nothing and clears Y and the operator.
    Harness h;
    story(h, {"5/0=", "x"});
    EXPECT_EQ(newest(h, 2), (std::vector<double>{5, 0}));
    EXPECT_EQ(state(h).yText, "0");
    EXPECT_EQ(state(h).pendingOperator, "");
}

}  // namespace
}  // namespace ohm::test
