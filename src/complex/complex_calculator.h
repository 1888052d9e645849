#pragma once
// The complex number calculator: its program-lifetime records and its key loop.

namespace ohm {

struct App;

// Everything the complex calculator keeps for the whole run (its two locations).
struct ComplexRecords {};

// F3 in the main menu; returns on Esc.
void runComplexCalculator(App& app, ComplexRecords& records);

}  // namespace ohm
