#pragma once
// The calculator's procedures as its files share them: the screen, the
// engineering rewrite, the computing actions and the register keys. Every
// action works on one Calculator: the records, the shared settings and the
// error trap its steps run through.
#include <cstddef>
#include <utility>

#include "calculator/calculator.h"
#include "shell/app.h"

namespace ohm {

struct Calculator {
    Calculator(App& a, CalculatorRecords& r) : app(a), records(r), state(r.state), settings(a.settings) {}

    App& app;
    CalculatorRecords& records;
    CalculatorState& state;
    Settings& settings;

    // One step of an action: a Fault inside is reported on the message line
    // and the action goes on with its next step; the step stores nothing.
    template <class Step>
    bool step(Step&& body) {
        return app.mainErrorTrap.step(std::forward<Step>(body));
    }
};

// Operator texts as pendingOperator holds them.
Text powerOperator();  // "yⁿ"

// ---- engineering notation (engineering.cpp) -------------------------------

// The register text `t` rewritten with an exponent that is a multiple of 3
// and a mantissa from 1 to below 1000. Raises what textToNumber raises.
Text engineeringText(const Text& t);
// Rewrites X, Y and the shown Z when engineering mode is on, each as a step.
void formatEngineering(Calculator& c);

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

// ---- register texts in their fields (register_keys.cpp) -------------------

// The typing limits of the X text: without "D", at most X_TEXT_LIMIT
// digits; with "D", an exponent of a sign and at most
// EXPONENT_DIGIT_LIMIT digits, nothing else after it, and the whole text
// within the X field.
Text limitXText(const Text& x);
// A register text made to fit `width` columns without changing what it reads
// as where that can be done (a blank sign position, a "+" after "D"), else by
// dropping trailing mantissa digits.
Text fitText(const Text& t, std::size_t width);

// ---- screen (calculator_screen.cpp) ---------------------------------------

void drawCalculatorBoxes(Calculator& c);
void showCalculatorHelp(Calculator& c);
void showCalculatorStatus(Calculator& c);
void showRegisters(Calculator& c);
// A result row (columns 27-52) and a constant row (columns 57-79), each a
// number text with its blank, shortened to its columns where needed.
Text resultRowText(std::int16_t number, double value);
Text constantRowText(double value);

// ---- computing actions (operators.cpp) ------------------------------------

void applyPendingOperator(Calculator& c);
void recordResult(Calculator& c);
void addOrSubtract(Calculator& c, const Text& op);
void multiplyOrDivide(Calculator& c, const Text& op);
void completeCalculation(Calculator& c);
void startPower(Calculator& c);
void percentage(Calculator& c);
void openParenthesis(Calculator& c);
void closeParenthesis(Calculator& c);
// Gives back the pair that was deferred outside parenthesis level `level`
// when that level was opened.
void restoreOuterDeferral(CalculatorState& s, std::int16_t level);
// "I", "R", "E", "B", "M", "L", "N", "S", "C", "T", "A", "Q".
void oneOperandFunction(Calculator& c, char key);
// "P", "O", "W", "K", "Z", "V", ">", "<".
void constantOrConversion(Calculator& c, char key);
void factorial(Calculator& c);

// ---- register keys (register_keys.cpp) ------------------------------------

void appendDigit(Calculator& c, char digit);
void decimalPoint(Calculator& c);
void startExponent(Calculator& c);
void changeSign(Calculator& c);
void backspace(Calculator& c);
// F5-F10: prefixKey 5 to 10.
void siPrefix(Calculator& c, int prefixKey);
void storeXInMemory(Calculator& c, int memory);   // F1-F4, memory 1-4
void recallMemoryToX(Calculator& c, int memory);  // Shift-F1 to F4
void storeYInMemory(Calculator& c, int memory);   // Ctrl-F1 to F4
void recallMemoryToY(Calculator& c, int memory);  // Alt-F1 to F4
void switchLogicMode(Calculator& c);
void switchEngineeringMode(Calculator& c);
void switchSound(Calculator& c);
void switchAngleMode(Calculator& c);
void scrollResultsUp(Calculator& c);
void scrollResultsDown(Calculator& c);
void exchangeXY(Calculator& c);
void recallResult(Calculator& c);
// Esc; true when the calculator is to be left.
bool escapeKey(Calculator& c);
// The length control of the key loop: keeps X within its limits; an exponent
// beyond the double range is reported as an overflow and loses its last digit.
void controlXLength(Calculator& c);

}  // namespace ohm
