// What the calculator computes: the two-operand operators with algebraic
// precedence or the left-to-right chain, the completion keys, parentheses,
// the one-operand functions, the constants and the factorial. Every step that
// can fail runs through the error trap; the failed step stores nothing and
// the key's remaining steps still run.
#include <cmath>

#include "calculator/calculator_core.h"
#include "numbers/number_text.h"
#include "platform/checked_math.h"

namespace ohm {

namespace {

double valueOf(const Text& t) { return textToNumber(t); }

Text trimmed(const Text& t) {
    const auto first = t.find_first_not_of(' ');
    if (first == Text::npos) return Text();
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

bool algebraic(const CalculatorCore& c) { return c.modes.logicMode == 1; }

// Sets X to the text of `compute()`; a failure leaves X as it was.
template <class Compute>
void setX(const CalculatorCore& c, Compute compute) {
    c.step([&] {
        Text t = doubleToText(compute());
        c.state.xText = std::move(t);
    });
}

// The first step of the operator keys, "=", Enter and "]": a pending power
// takes the X now entered as its exponent and gives back the operator that
// was pending before "Y".
void powerCompletion(const CalculatorCore& c) {
    CalculatorState& s = c.state;
    if (s.pendingOperator != powerOperator()) return;
    s.pendingOperator = s.savedOperator;
    setX(c, [&] { return checkedPower(valueOf(s.powerBase), valueOf(s.xText)); });
}

// Completes the operation deferred by precedence, after the pending one.
void completeDeferred(const CalculatorCore& c, bool clearZAtLevel0) {
    CalculatorState& s = c.state;
    applyPendingOperator(c);
    if (clearZAtLevel0 && s.level == 0) {
        s.zTexts[0] = "0";
        s.zOperators[0].clear();
    }
    s.yText = s.deferredOperand;
    s.pendingOperator = s.deferredOperator;
    applyPendingOperator(c);
}

}  // namespace

Text powerOperator() { return cp437("yⁿ"); }

void recordResult(const CalculatorCore& c) {
    c.step([&] {
        const double value = valueOf(c.state.xText);
        if (value == 0) return;
        auto& memory = c.resultMemory;
        for (std::size_t i = memory.size() - 1; i > 0; --i) memory[i] = memory[i - 1];
        memory[0] = value;
    });
}

void applyPendingOperator(const CalculatorCore& c) {
    CalculatorState& s = c.state;
    s.pendingOperator = trimmed(s.pendingOperator);
    const Text& op = s.pendingOperator;
    // A failed operation records nothing: X still holds the operand, not a result.
    const bool computed = c.step([&] {
        const double y = valueOf(s.yText), x = valueOf(s.xText);
        double result = 0;
        if (op == "+") result = checkedAdd(y, x);
        else if (op == "-") result = checkedSubtract(y, x);
        else if (op == "*") result = checkedMultiply(y, x);
        else if (op == "/") result = checkedDivide(y, x);
        else if (op == "\\\\" || op == "\\") result = checkedDivide(checkedMultiply(y, x), checkedAdd(y, x));
        else return;  // nothing pending, or a power (completed elsewhere)
        Text t = doubleToText(result);
        s.xText = std::move(t);
    });
    if (computed) recordResult(c);
    formatEngineering(c);
}

void addOrSubtract(const CalculatorCore& c, const Text& op) {
    CalculatorState& s = c.state;
    powerCompletion(c);
    if (algebraic(c) && s.deferralActive == 1) {
        completeDeferred(c, true);
        s.yText = s.xText;
        s.xText = "0";
        s.pendingOperator = op;
        s.deferralActive = 0;
    } else {
        if (!s.pendingOperator.empty()) applyPendingOperator(c);
        s.yText = s.xText;
        s.xText = "0";
        s.pendingOperator = op;
    }
    s.newEntry = 1;
    formatEngineering(c);
}

void multiplyOrDivide(const CalculatorCore& c, const Text& op) {
    CalculatorState& s = c.state;
    powerCompletion(c);
    if (algebraic(c) && (s.pendingOperator == "+ " || s.pendingOperator == "- ")) {
        // Precedence: hold the sum back until the product is complete.
        s.deferredOperator = s.pendingOperator;
        s.deferredOperand = s.yText;
        if (s.level == 0) {
            s.zTexts[0] = s.deferredOperand;
            s.zOperators[0] = s.deferredOperator;
        }
        s.yText = s.xText;
        s.pendingOperator = op;
        s.xText = "0";
        s.deferralActive = 1;
    } else {
        applyPendingOperator(c);
        s.yText = s.xText;
        s.xText = "0";
        s.pendingOperator = op;
    }
    s.newEntry = 1;
    formatEngineering(c);
}

void completeCalculation(const CalculatorCore& c) {
    CalculatorState& s = c.state;
    s.newEntry = 1;
    powerCompletion(c);
    if (algebraic(c) && s.deferralActive == 1) {
        completeDeferred(c, true);
        s.yText = "0";
        s.pendingOperator.clear();
        s.deferralActive = 0;
    } else if (!s.pendingOperator.empty()) {
        applyPendingOperator(c);
        s.yText = "0";
        s.pendingOperator.clear();
    }
    formatEngineering(c);
}

void startPower(CalculatorState& s) {
    s.powerBase = s.xText;
    s.savedOperator = s.pendingOperator;
    s.pendingOperator = powerOperator();
    s.xText = "0";
}

void percentage(const CalculatorCore& c) {
    CalculatorState& s = c.state;
    s.savedOperator = s.pendingOperator;
    s.pendingOperator = "* ";
    setX(c, [&] { return checkedDivide(valueOf(s.xText), 100); });
    applyPendingOperator(c);
    s.pendingOperator = s.savedOperator;
    if (s.pendingOperator != "* ") applyPendingOperator(c);
    s.yText = "0";
    s.pendingOperator.clear();
    s.newEntry = 1;
    formatEngineering(c);
}

void openParenthesis(CalculatorState& s) {
    if (s.level >= MAX_LEVEL) return;
    s.level = static_cast<std::int16_t>(s.level + 1);
    shownZ(s) = s.yText;
    s.yText = "0";
    const Text before = s.pendingOperator.empty() ? Text(" ") : s.pendingOperator.substr(0, 1);
    shownZOperator(s) = before + "(" + integerToText(s.level).substr(1);
    s.pendingOperator.clear();
    // The sum held back outside waits until this level closes.
    s.outerDeferrals[static_cast<std::size_t>(s.level)] = {s.deferredOperand, s.deferredOperator, s.deferralActive};
    s.deferredOperand = "0";
    s.deferredOperator.clear();
    s.deferralActive = 0;
}

void restoreOuterDeferral(CalculatorState& s, std::int16_t level) {
    const DeferredPair& outer = s.outerDeferrals[static_cast<std::size_t>(level)];
    s.deferredOperand = outer.operand;
    s.deferredOperator = outer.op;
    s.deferralActive = outer.active;
}

void closeParenthesis(const CalculatorCore& c) {
    CalculatorState& s = c.state;
    if (s.level > 0) {
        powerCompletion(c);
        s.newEntry = 1;
        if (algebraic(c) && s.deferralActive == 1) {
            completeDeferred(c, false);
            s.yText = "0";
            s.pendingOperator.clear();
            s.deferralActive = 0;
        } else if (!s.pendingOperator.empty()) {
            applyPendingOperator(c);
        }
        s.yText = shownZ(s);
        s.pendingOperator = shownZOperator(s).substr(0, 1) + " ";
        restoreOuterDeferral(s, s.level);
    }
    // A parenthesis opened after "Y" is the exponent of that power.
    if (!s.pendingOperator.empty() && s.pendingOperator[0] == 'y') s.pendingOperator = powerOperator();
    if (s.level > 0) s.level = static_cast<std::int16_t>(s.level - 1);
    formatEngineering(c);
}

void oneOperandFunction(const CalculatorCore& c, char key) {
    CalculatorState& s = c.state;
    const bool radians = c.modes.angleMode == 'R';
    const double degreesToRadians = c.constants.DEGREES_TO_RADIANS;
    setX(c, [&]() -> double {
        const double x = valueOf(s.xText);
        switch (key) {
            case 'I': return checkedDivide(1, x);
            case 'R': return checkedSqrt(x);
            case 'E': return checkedExp(x);
            case 'B': return checkedPower(2, x);
            case 'M': return checkedPower(10, x);
            case 'L': return checkedDivide(checkedLog(x), checkedLog(10));
            case 'N': return checkedLog(x);
            // In degrees the angle is reduced before it is converted: sin 30 is
            // .5, cos 90 is 0, and tan 90 is undefined.
            case 'S': return radians ? checkedSin(x) : checkedSinDegrees(x, degreesToRadians);
            case 'C': return radians ? checkedCos(x) : checkedCosDegrees(x, degreesToRadians);
            case 'T': return radians ? checkedTan(x) : checkedTanDegrees(x, degreesToRadians);
            case 'A':
                return radians ? checkedAtan(x)
                               : checkedDivide(checkedMultiply(checkedAtan(x), 1), degreesToRadians);
            case 'Q': return checkedMultiply(x, x);
            default: throw Fault{ERR_NOT_SOLVEABLE};
        }
    });
    s.newEntry = 1;
    formatEngineering(c);
}

void constantOrConversion(const CalculatorCore& c, char key) {
    CalculatorState& s = c.state;
    const CalculatorConstants& k = c.constants;
    setX(c, [&]() -> double {
        switch (key) {
            case 'P': return k.PI;
            case 'O': return checkedMultiply(2, k.PI);
            case 'W': return checkedMultiply(checkedMultiply(valueOf(s.xText), 2), k.PI);
            case 'K': return checkedLog(2);
            case 'Z': return checkedSqrt(2);
            case 'V': return checkedDivide(1, checkedSqrt(2));
            case '>': return checkedMultiply(valueOf(s.xText), k.DEGREES_TO_RADIANS);
            case '<': return checkedDivide(checkedMultiply(valueOf(s.xText), 1), k.DEGREES_TO_RADIANS);
            default: throw Fault{ERR_NOT_SOLVEABLE};
        }
    });
    s.newEntry = 1;
    // Only the circle constants are put into engineering notation at once.
    if (key == 'P' || key == 'O' || key == 'W') formatEngineering(c);
}

void factorial(const CalculatorCore& c) {
    CalculatorState& s = c.state;
    c.step([&] {
        // 0! is 1; from 171! up the product is beyond a double, and a
        // negative number has no factorial.
        const double x = valueOf(s.xText);
        if (x < 0) throw Fault{ERR_NOT_SOLVEABLE};
        const double n = std::floor(x);
        if (n >= 171) throw Fault{ERR_OVERFLOW};
        double product = 1;
        for (double k = 1; k <= n; ++k) product = checkedMultiply(product, k);
        Text t = doubleToText(product);
        s.xText = std::move(t);
        s.newEntry = 1;
    });
}

}  // namespace ohm
