#pragma once
// The scientific calculator: its program-lifetime records and its key loop.
#include <array>

#include "calculator/calculator_state.h"

namespace ohm {

struct App;

// Everything the calculator keeps for the whole run. The memories start at
// zero and are never cleared; the register state is set up again at every
// opening.
struct CalculatorRecords {
    CalculatorState state;
    std::array<double, 4> constantMemory{};                   // MEM1 .. MEM4
    std::array<double, RESULT_MEMORY_SIZE> resultMemory{};    // [0] is result 1, the newest
};

// F1 in the main menu; returns on Esc.
void runScientificCalculator(App& app, CalculatorRecords& records);

}  // namespace ohm
