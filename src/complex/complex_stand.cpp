// Stand-in until the complex calculator is built: returns to the menu at once.
#include "complex/complex_calculator.h"

namespace ohm {

void runComplexCalculator(App&, ComplexRecords&) {}

}  // namespace ohm
