// Stand-in until the calculator is built: returns to the menu at once.
#include "calculator/calculator.h"

namespace ohm {

void runScientificCalculator(App&, CalculatorRecords&) {}

}  // namespace ohm
