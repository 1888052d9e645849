#pragma once
// The calculator's computing cores: the operators, the functions and
// constants, engineering notation and the register texts in their fields.
// They work on the register state and the result memory with the modes and
// constants they read, and run every step that can fail through the error
// trap; nothing here draws.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "calculator/calculator_state.h"
#include "shell/error_trap.h"
#include "shell/constants.h"

namespace ohm {

using ResultMemory = std::array<double, RESULT_MEMORY_SIZE>;  // [0] is result 1, the newest

// The shared settings the cores read, as they stand when a key's action runs.
struct CalculatorModes {
    std::int16_t logicMode = 1;        // 1 algebraic, anything else the left-to-right chain
    char angleMode = 'D';              // 'R' radians, anything else degrees
    std::int16_t engineeringMode = 1;  // 1 on
};

using CalculatorConstants = Constants;

// What a computing action works on: a view of the records it changes, the
// trap its steps run through, and the modes and constants it reads.
struct CalculatorCore {
    CalculatorState& state;
    ResultMemory& resultMemory;
    ErrorTrap& trap;
    CalculatorModes modes;
    CalculatorConstants constants;

    // One step of an action: a Fault inside is reported and the action goes
    // on with its next step; the step stores nothing.
    template <class Step>
    bool step(Step&& body) const {
        return trap.step(std::forward<Step>(body));
    }
};

// Operator texts as pendingOperator holds them.
Text powerOperator();  // "yⁿ"

// ---- engineering notation (engineering.cpp) -------------------------------

// The register text `t` rewritten with an exponent that is a multiple of 3
// and a mantissa from 1 to below 1000. Raises what textToNumber raises.
Text engineeringText(const Text& t);
// Rewrites X, Y and the shown Z when engineering mode is on, each as a step.
void formatEngineering(const CalculatorCore& c);

// A register text as the register row shows it with engineering mode on: the
// mantissa, and the prefix exponent (0 when the text has no exponent or one
// without a label).
struct RegisterParts {
    Text mantissa;
    int exponent = 0;
};
RegisterParts splitEngineering(const Text& t);
// The five-character label of a prefix exponent; "None " for any other.
const char* prefixLabel(int exponent);

// ---- register texts in their fields (register_texts.cpp) ------------------

// The typing limits of the X text: without "D", at most X_TEXT_LIMIT
// digits; with "D", an exponent of a sign and at most
// EXPONENT_DIGIT_LIMIT digits, nothing else after it, and the whole text
// within the X field.
Text limitXText(const Text& x);
// A register text made to fit `width` columns without changing what it reads
// as where that can be done (a blank sign position, a "+" after "D"), else by
// dropping trailing mantissa digits.
Text fitText(const Text& t, std::size_t width);
// The length control of the key loop: keeps X within its limits; an exponent
// beyond the double range is reported as an overflow and loses its last digit.
void controlXLength(CalculatorState& s, ErrorTrap& trap);
// What every key's action leaves behind: Y and the shown Z within their
// fields, and a shown level whose Z is "0" without the operator that has
// nothing to work on (the mark of a power keeps its base elsewhere and
// stays). X is left to controlXLength, which cuts what was typed to its
// limits before it fits the text to the field.
void fitRegisters(CalculatorState& s);

// ---- computing actions (operators.cpp) ------------------------------------

void applyPendingOperator(const CalculatorCore& c);
void recordResult(const CalculatorCore& c);
void addOrSubtract(const CalculatorCore& c, const Text& op);
void multiplyOrDivide(const CalculatorCore& c, const Text& op);
void completeCalculation(const CalculatorCore& c);
void startPower(CalculatorState& s);
void percentage(const CalculatorCore& c);
// Opens a level; the register row is to be shown again at once, so that a
// level opened on a Y of "0" loses its mark there and then.
void openParenthesis(CalculatorState& s);
void closeParenthesis(const CalculatorCore& c);
// Gives back the pair that was deferred outside parenthesis level `level`
// when that level was opened.
void restoreOuterDeferral(CalculatorState& s, std::int16_t level);
// "I", "R", "E", "B", "M", "L", "N", "S", "C", "T", "A", "Q".
void oneOperandFunction(const CalculatorCore& c, char key);
// "P", "O", "W", "K", "Z", "V", ">", "<".
void constantOrConversion(const CalculatorCore& c, char key);
void factorial(const CalculatorCore& c);

}  // namespace ohm
