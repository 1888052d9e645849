#include "solver/results_lines.h"

#include <algorithm>

#include "numbers/number_store.h"
#include "numbers/number_text.h"

namespace ohm {

namespace {

// Writes `text` into `row` from `column` (counted from 1), or right after
// what the row holds when that reaches further: a number longer than its
// column is kept whole and what follows moves along.
void place(Text& row, std::size_t column, const Text& text) {
    column = std::max(column, row.size() + 1);
    row.resize(column - 1, ' ');
    row += text;
}

}  // namespace

Text resultsListingLine(const TablePoint& point, double result, bool twoVariables) {
    Text row;
    // The label fills columns 2 to 14, which leaves X columns 15 to 25 before the next piece.
    place(row, 2, "Result for X=" + singleToText(storeSingle(point.x)) + " ");
    if (twoVariables) {
        place(row, 26, "and Y=" + singleToText(storeSingle(point.y)) + " ");
        place(row, 42, " is " + doubleToText(result) + " ");
    } else {
        place(row, 26, " is " + doubleToText(result) + " ");
    }
    return row;
}

}  // namespace ohm
