#pragma once
// The formula solver: its program-lifetime records and its key loop.
#include <cstdint>

namespace ohm {

struct App;

// Everything the solver keeps for the whole run.
struct SolverRecords {
    // Set to 1 by the solver's error trap on every report; tested and cleared by the solver.
    std::int16_t errorFlag = 0;
};

// F2 in the main menu; returns on Esc.
void runFormulaSolver(App& app, SolverRecords& records);

}  // namespace ohm
