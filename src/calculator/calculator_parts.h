#pragma once
// The calculator's screen and register keys as its files share them. They
// work on one Calculator: the records, the shared settings and the error
// trap; the computing actions they lead to take only their core.
#include <cstdint>
#include <utility>

#include "calculator/calculator.h"
#include "calculator/calculator_core.h"
#include "shell/app.h"

namespace ohm {

struct Calculator {
    Calculator(App& a, CalculatorRecords& r) : app(a), records(r), state(r.state), settings(a.settings) {}

    App& app;
    CalculatorRecords& records;
    CalculatorState& state;
    Settings& settings;
    // The message line shows what Alt-W copied, until the next key.
    bool copyNoted = false;

    // One step of an action: a Fault inside is reported on the message line
    // and the action goes on with its next step; the step stores nothing.
    template <class Step>
    bool step(Step&& body) {
        return app.mainErrorTrap.step(std::forward<Step>(body));
    }

    // The view the computing actions take, with the settings as they stand now.
    CalculatorCore core() {
        return {state, records.resultMemory, app.mainErrorTrap,
                {settings.logicMode, settings.angleMode, settings.engineeringMode},
                constantsOf(settings)};
    }
};

// ---- screen (calculator_screen.cpp) ---------------------------------------

void drawCalculatorBoxes(Calculator& c);
void showCalculatorHelp(Calculator& c);
void showCalculatorStatus(Calculator& c);
void showRegisters(Calculator& c);
// A result row (columns 27-52) and a constant row (columns 57-79), each a
// number text with its blank, shortened to its columns where needed.
Text resultRowText(std::int16_t number, double value);
Text constantRowText(double value);

// ---- register keys (register_keys.cpp) ------------------------------------

void appendDigit(CalculatorState& s, char digit);
void decimalPoint(CalculatorState& s);
void startExponent(CalculatorState& s);
void changeSign(CalculatorState& s);
void backspace(CalculatorState& s);
// F5-F10: prefixKey 5 to 10.
void siPrefix(const CalculatorCore& c, int prefixKey);
void storeXInMemory(Calculator& c, int memory);   // F1-F4, memory 1-4
void recallMemoryToX(Calculator& c, int memory);  // Shift-F1 to F4
void storeYInMemory(Calculator& c, int memory);   // Ctrl-F1 to F4
void recallMemoryToY(Calculator& c, int memory);  // Alt-F1 to F4
void switchLogicMode(Calculator& c);
void switchEngineeringMode(Calculator& c);
void switchSound(Calculator& c);
void switchAngleMode(Calculator& c);
void scrollResultsUp(CalculatorState& s);
void scrollResultsDown(CalculatorState& s);
void exchangeXY(Calculator& c);
void recallResult(Calculator& c);
// Result `number` (1-99) into X, as Alt-R with that number and X recalls it.
void recallShownResult(Calculator& c, int number);
// Esc; true when the calculator is to be left.
bool escapeKey(Calculator& c);

}  // namespace ohm
