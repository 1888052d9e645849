// Stand-ins for the tools still to be built: each returns to the menu at once.
#include "shell/tools.h"

namespace ohm {

void runScientificCalculator(App&) {}
void runFormulaSolver(App&) {}
void runComplexCalculator(App&) {}
void convertBases(App&) {}
void findResistorPairs(App&) {}
void designVoltageDivider(App&) {}

}  // namespace ohm
