// Stand-in until the solver is built: returns to the menu at once.
#include "solver/solver.h"

namespace ohm {

void runFormulaSolver(App&, SolverRecords&) {}

}  // namespace ohm
