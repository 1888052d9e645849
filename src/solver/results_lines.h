#pragma once
// One line of the solver's results listing (F4) as the screen row shows it:
// from column 2 "Result for X=" and X as a single, then from column 26
// " is " and the result (one variable), or "and Y=" and Y there and " is "
// and the result from column 42 (two variables); each number written as
// writeNumber writes it; a number longer than its column is written whole and
// moves what follows along.
#include "platform/text.h"
#include "solver/results_table.h"

namespace ohm {

// The row, columns 1 to its last written character; X or Y beyond the
// single range raises error 6.
Text resultsListingLine(const TablePoint& point, double result, bool twoVariables);

}  // namespace ohm
