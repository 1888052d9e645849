// The computing cores as tables of values: registers, modes and constants
// in, register texts, recorded results and reported errors out, with no
// screen in between.
#include <gtest/gtest.h>

#include <vector>

#include "calculator/calculator_core.h"
#include "calculator/calculator_parts.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

constexpr double PI = 3.141592653589793;
// The second constant is the factor from degrees to radians, so the sine of 30 comes out as .5 in
// the default angle mode.
const CalculatorConstants CONSTANTS{PI, PI / 180};

// A register state and result memory of their own, and the trap of an
// application whose reports are kept and answered by a key.
struct CoreRig {
    // The callback holds `this`, so a rig has to stay where it was built for as long as its
    // application can report.
    CoreRig() {
        h.app.onTrapReport = [this](TrapKind, int number) { reports.push_back(number); };
    }
    // The trap, with a key scripted to answer a report should there be one.
    ErrorTrap& trap() {
        // Each call queues one more key, enough for one report; no case in these tables expects
        // more than one.
        h.press("x");
        return h.app.mainErrorTrap;
    }
    // The core works on the rig's own state and result memory, which is why the tests read both
    // from the rig after the call. Building a core also queues the answering key through trap().
    CalculatorCore core(CalculatorModes modes, CalculatorConstants constants = CONSTANTS) {
        return {state, results, trap(), modes, constants};
    }
    // Unused places of the memory hold 0 and are left out. A result of 0 would look the same as an
    // unused place, so a test cannot tell the two apart here.
    std::vector<double> recorded() const {
        std::vector<double> r;
        for (double v : results)
            if (v != 0) r.push_back(v);
        return r;
    }

    Harness h;
    CalculatorState state;
    ResultMemory results{};
    std::vector<int> reports;
};

const CalculatorModes PLAIN{.engineeringMode = 0};
const CalculatorModes ENGINEERING{.engineeringMode = 1};

// Each case loads Y, the operator and X into a fresh rig, runs the operator once and compares the
// X text, the recorded results and the reports. The fresh rig matters: results or reports left
// from one case would otherwise show up in the next.
TEST(CalculatorCore, ThePendingOperatorOnYAndX) {
    struct Case {
        const char* y;
        const char* op;
        const char* x;
        CalculatorModes modes;
        const char* result;            // the X text afterwards
        std::vector<double> recorded;  // a failed operation records nothing
        std::vector<int> reports;
    };
    // The backslash operators put two resistances in parallel: 100 and 100 give 50, while 1 and -1
    // cancel out and end in a division by zero. Two values of 1D308 add up to more than a double
    // can hold, about 1.8D308. After a failure X keeps its value, and in plain mode its very text
    // as well.
    const Case cases[] = {
        {"2", "+ ", "3", PLAIN, " 5", {5}, {}},
        {"2", "- ", "3", PLAIN, "-1", {-1}, {}},
        {"7", "- ", "7", PLAIN, " 0", {}, {}},  // zero is never recorded
        {"6", "* ", "7", PLAIN, " 42", {42}, {}},
        {"1", "/ ", "8", PLAIN, " .125", {0.125}, {}},
        {"1", "/ ", "8", ENGINEERING, " 125D-3", {0.125}, {}},
        {"100", "\\\\", "100", PLAIN, " 50", {50}, {}},
        {"100", "\\", "100", PLAIN, " 50", {50}, {}},
        {"5", "", "3", PLAIN, "3", {3}, {}},  // nothing pending: the X typed is recorded as it stands
        {"5", " ", "3", PLAIN, "3", {3}, {}},
        {"5", "", "4700", ENGINEERING, " 4.7D 3", {4700}, {}},
        {"2", "+ ", "4700", ENGINEERING, " 4.702D 3", {4702}, {}},
        {"5", "/ ", "0", PLAIN, "0", {}, {ERR_DIVISION_BY_ZERO}},
        {"1", "\\\\", "-1", PLAIN, "-1", {}, {ERR_DIVISION_BY_ZERO}},
        {"1D308", "+ ", "1D308", PLAIN, "1D308", {}, {ERR_OVERFLOW}},
        // The failed step stores nothing; the rewrite still runs.
        {"1D308", "* ", "10", ENGINEERING, " 10", {}, {ERR_OVERFLOW}},
    };
    for (const Case& c : cases) {
        CoreRig rig;
        rig.state.yText = c.y;
        rig.state.pendingOperator = c.op;
        rig.state.xText = c.x;
        applyPendingOperator(rig.core(c.modes));
        const std::string name = std::string(c.y) + " [" + c.op + "] " + c.x;
        EXPECT_EQ(rig.state.xText, c.result) << name;
        EXPECT_EQ(rig.recorded(), c.recorded) << name;
        EXPECT_EQ(rig.reports, c.reports) << name;
    }
}

// Runs each key with constants handed in by the case. With 3 for pi and 0.5 for the angle factor,
// P gives 3, O gives 2 * 3 = 6, W of 2 gives 2 * 3 * 2 = 12, ">" of 180 gives 180 * 0.5 = 90 and
// "<" gives 180 / 0.5 = 360. A core that used built-in constants would fail these rows.
TEST(CalculatorCore, FunctionsAndConstantsReadTheModesAndConstantsTheyAreGiven) {
    const CalculatorConstants PI_IS_3{3, 0.5};  // any other constants show through
    struct Case {
        char key;
        const char* x;
        CalculatorModes modes;
        CalculatorConstants constants;
        const char* result;
        std::vector<int> reports;
    };
    const Case cases[] = {
        {'S', "30", PLAIN, CONSTANTS, " .5", {}},
        {'S', "30", {.angleMode = 'R', .engineeringMode = 0}, CONSTANTS, "-.9880316240928618", {}},
        {'A', "1", PLAIN, CONSTANTS, " 45", {}},
        {'A', "1", {.angleMode = 'R', .engineeringMode = 0}, CONSTANTS, " .7853981633974483", {}},
        {'T', "90", PLAIN, CONSTANTS, "90", {ERR_NOT_SOLVEABLE}},
        {'I', "4", ENGINEERING, CONSTANTS, " 250D-3", {}},
        {'I', "0", PLAIN, CONSTANTS, "0", {ERR_DIVISION_BY_ZERO}},
        {'L', "1000", PLAIN, CONSTANTS, " 3", {}},
        {'E', "1000", PLAIN, CONSTANTS, "1000", {ERR_OVERFLOW}},
        {'P', "7", PLAIN, PI_IS_3, " 3", {}},
        {'O', "7", PLAIN, PI_IS_3, " 6", {}},
        {'W', "2", PLAIN, PI_IS_3, " 12", {}},
        {'W', "1000", ENGINEERING, CONSTANTS, " 6.283185307179586D 3", {}},
        {'>', "180", PLAIN, PI_IS_3, " 90", {}},
        {'<', "180", PLAIN, PI_IS_3, " 360", {}},
        {'K', "7", ENGINEERING, CONSTANTS, " .6931471805599453", {}},  // not put into engineering notation
        {'>', "1000", ENGINEERING, CONSTANTS, " 17.4532925199433", {}},
    };
    for (const Case& c : cases) {
        CoreRig rig;
        rig.state.xText = c.x;
        const CalculatorCore core = rig.core(c.modes, c.constants);
        // Two functions share the keys between them. A case for a further constant or conversion
        // needs its key in this condition, or it is sent to oneOperandFunction.
        if (c.key == 'P' || c.key == 'O' || c.key == 'W' || c.key == 'K' || c.key == '>' || c.key == '<')
            constantOrConversion(core, c.key);
        else
            oneOperandFunction(core, c.key);
        const std::string name = std::string(1, c.key) + " of " + c.x;
        EXPECT_EQ(rig.state.xText, c.result) << name;
        // The flag is expected to be 1 even where the function failed and X kept its text, unlike
        // the factorial below, which leaves it at 0 after an error.
        EXPECT_EQ(rig.state.newEntry, 1) << name;
        EXPECT_EQ(rig.reports, c.reports) << name;
        EXPECT_TRUE(rig.recorded().empty()) << name << ": functions record nothing";
    }
}

// Covers both ways of leaving X alone: "1D3" already has an exponent, so the prefix key changes
// nothing and reports nothing, while 171 and -3 are refused with an error. In all three newEntry
// stays 0.
TEST(CalculatorCore, PrefixesAndTheFactorialScaleXOnlyWhereTheyMay) {
    struct Case {
        const char* x;
        int key;  // 5 to 10 for F5-F10, 0 for "!"
        CalculatorModes modes;
        const char* result;
        std::int16_t newEntry;
        std::vector<int> reports;
    };
    // F5 multiplies by a million, so 2 becomes 2000000; F8 and F10 give the exponents -6 and -12.
    // The factorial drops the fraction, so 5.9 counts as 5 and gives 120. 170 is the largest
    // number whose factorial fits a double.
    const Case cases[] = {
        {"2", 5, PLAIN, " 2000000", 1, {}},
        {"4.7", 8, ENGINEERING, " 4.7D-6", 1, {}},
        {"22", 10, ENGINEERING, " 22D-12", 1, {}},
        {"1D3", 5, PLAIN, "1D3", 0, {}},
        {"5.9", 0, PLAIN, " 120", 1, {}},
        {"170", 0, ENGINEERING, " 7.257415615307994D+306", 1, {}},
        {"0", 0, PLAIN, " 1", 1, {}},
        {"171", 0, PLAIN, "171", 0, {ERR_OVERFLOW}},
        {"-3", 0, PLAIN, "-3", 0, {ERR_NOT_SOLVEABLE}},
    };
    for (const Case& c : cases) {
        CoreRig rig;
        rig.state.xText = c.x;
        if (c.key == 0) factorial(rig.core(c.modes));
        else siPrefix(rig.core(c.modes), c.key);
        EXPECT_EQ(rig.state.xText, c.result) << c.x << " key " << c.key;
        EXPECT_EQ(rig.state.newEntry, c.newEntry) << c.x << " key " << c.key;
        EXPECT_EQ(rig.reports, c.reports) << c.x << " key " << c.key;
    }
}

// Y may take 23 characters and Z 22, so the same 23-character text stays whole in Y but loses its
// leading blank, or failing that a last digit, in Z. The operator goes only when Z is empty or
// exactly "0"; " 0" keeps it, and so does the power operator "y(1".
TEST(FitRegisters, FitsYAndTheShownZAndDropsAnOperatorWithNothingToWorkOn) {
    struct Case {
        const char* y;
        const char* z;
        const char* zOperator;
        const char* fittedY;
        const char* fittedZ;
        const char* keptOperator;
    };
    const Case cases[] = {
        {"3", "0", "*(1", "3", "0", ""},
        {"3", "", "+ ", "3", "", ""},
        {"3", " 0", "*(1", "3", " 0", "*(1"},  // a number text of zero keeps it
        {"3", "0", "y(1", "3", "0", "y(1"},    // the power's base is not in Z
        {"3", "0", "", "3", "0", ""},
        {"-1.2345678901234567D-300", "-1.234567890123456D-300", "-(2", "-1.234567890123456D-300",
         "-1.23456789012345D-300", "-(2"},
        {" 1.234567890123456D-300", " 1.234567890123456D-300", "+ ", " 1.234567890123456D-300",
         "1.234567890123456D-300", "+ "},
    };
    for (const Case& c : cases) {
        CalculatorState s;
        s.level = 2;
        // At 24 characters this text is too long for either limit, so finding it unchanged below
        // proves that X was not touched.
        s.xText = "-1.234567890123456D-3005";  // X is fitted by the length control, not here
        s.yText = c.y;
        s.zTexts[2] = c.z;
        s.zOperators[2] = c.zOperator;
        // Level 1 gets the very pair that loses its operator at level 2, "0" with "*(1". If
        // fitRegisters went through all levels, the last check would fail.
        s.zTexts[1] = "0";
        s.zOperators[1] = "*(1";
        fitRegisters(s);
        EXPECT_EQ(s.yText, c.fittedY) << c.y;
        EXPECT_EQ(s.zTexts[2], c.fittedZ) << c.z;
        EXPECT_EQ(s.zOperators[2], c.keptOperator) << c.z << " " << c.zOperator;
        EXPECT_EQ(s.xText, "-1.234567890123456D-3005");
        EXPECT_EQ(s.zOperators[1], "*(1") << "only the shown level is looked at";
    }
}

// The cut comes first and a report depends on what was typed: "1D1234" is cut to "1D123", which is
// in range, and passes silently. "1D999" and "9D308" have exponents short enough to keep but
// values too large for a double, so they are reported and lose their last digit.
TEST(ControlXLength, CutsWhatWasTypedAndReportsAnExponentBeyondTheRange) {
    struct Case {
        const char* typed;
        const char* kept;
        std::vector<int> reports;
    };
    const Case cases[] = {
        {"12345678901234567", "1234567890123456", {}},
        {"1D1234", "1D123", {}},
        {"1D999", "1D99", {ERR_OVERFLOW}},
        {"9D308", "9D30", {ERR_OVERFLOW}},
        {"-1.234567890123456D-3005", "-1.234567890123456D-300", {}},
    };
    for (const Case& c : cases) {
        CoreRig rig;
        rig.state.xText = c.typed;
        controlXLength(rig.state, rig.trap());
        EXPECT_EQ(rig.state.xText, c.kept) << c.typed;
        EXPECT_EQ(rig.reports, c.reports) << c.typed;
    }
}

}  // namespace
}  // namespace ohm::test
