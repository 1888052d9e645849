// Stand-ins until the tools are built: each returns to the menu at once.
#include "tools/tools.h"

namespace ohm {

void convertBases(App&) {}
void findResistorPairs(App&) {}
void designVoltageDivider(App&) {}

}  // namespace ohm
