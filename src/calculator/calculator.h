#pragma once
// The scientific calculator: its program-lifetime records and its key loop.

namespace ohm {

struct App;

// Everything the calculator keeps for the whole run.
struct CalculatorRecords {};

// F1 in the main menu; returns on Esc.
void runScientificCalculator(App& app, CalculatorRecords& records);

}  // namespace ohm
