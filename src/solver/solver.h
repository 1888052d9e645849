#pragma once
// The formula solver: its program-lifetime records and its key loop.
#include <cstdint>
#include <optional>

#include "platform/text.h"
#include "solver/formula.h"
#include "solver/results_table.h"

namespace ohm {

struct App;

// Everything the solver keeps for the whole run. All of it survives leaving
// the solver and coming back, except printerEcho, which every opening
// switches off.
struct SolverRecords {
    // Set to 1 by the solver's error trap on every report; tested and cleared by the solver.
    std::int16_t errorFlag = 0;

    Formula formula;
    ResultsTable resultsTable;
    // solverAngleMode ("R" radians, anything else degrees; character 0 at
    // start) and printerEcho (1: the next evaluation is echoed to the printer).
    EvaluationSettings switches;

    Text formulaDescription;   // up to 50 characters typed, or line 1 of a loaded file
    Text xText, yText;         // the texts last typed for X and Y
    Text fileNameText;         // the name typed for F7, F8 and F9 (and the number typed after N)
    Text resultsFileNameText;  // the name typed for F3

    // Working values: the current X and Y (also the tabulation's loop
    // variables), the last result and whether its evaluation was cancelled.
    double x = 0, y = 0;
    double result = 0;
    bool cancelled = false;
    // The result of the last evaluation F1 completed, which Alt-W copies.
    std::optional<double> solvedResult;

    // The evaluations' own working room, kept from one to the next.
    EvaluationScratch scratch;
};

// F2 in the main menu; returns on Esc.
void runFormulaSolver(App& app, SolverRecords& records);

}  // namespace ohm
