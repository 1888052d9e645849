#pragma once
// The tabulation: the points of the ranges in table order, each evaluated
// and handed over with its outcome. The solver's F2 fills its table with it,
// and the command line streams its table and fills its graph's with it; the
// callers decide what a point's outcome means for the rest (a failure that
// ends the run, a full table, Esc read by the poll).
#include "solver/formula.h"
#include "solver/results_table.h"

namespace ohm {

// What each evaluation takes.
struct TabulationInputs {
    const EvaluationDevices& devices;
    const FormulaConstants& constants;
    const Formula& formula;
    EvaluationSettings& settings;
    EvaluationScratch& scratch;
};

// One point and its evaluation. `stepDone` is false when the evaluation's
// step itself failed outside the evaluator's own steps (the trap reported
// it); the evaluation then holds nothing.
struct TabulatedPoint {
    TablePoint point;
    Evaluation evaluation;
    bool stepDone = false;

    // Whether the result is not to be trusted: any failure of the point.
    bool failed() const {
        return !stepDone || evaluation.cancelled || evaluation.faulted || evaluation.printerFailed;
    }
};

// Every point of the ranges in table order, with no limit (forEachRangePoint):
// `before(point)` first (the progress; false ends the run before the point
// is evaluated), then the evaluation through the devices' trap, then
// `after(tabulated)` (the result and the poll; false ends the run).
template <class Before, class After>
void tabulatePoints(const TableRanges& ranges, const TabulationInputs& in, Before&& before, After&& after) {
    forEachRangePoint(ranges, [&](const TablePoint& p) {
        if (!before(p)) return false;
        TabulatedPoint t;
        t.point = p;
        t.stepDone = in.devices.trap.step([&] {
            t.evaluation = evaluateFormula(in.devices, in.constants, in.formula, in.settings, in.scratch, p.x, p.y);
        });
        return after(static_cast<const TabulatedPoint&>(t));
    });
}

}  // namespace ohm
