/*
 * Builds one listing row by writing its pieces at fixed columns from left to right; that order
 * matters, because each piece may cover the tail of the one before.
 */
#include "solver/results_lines.h"

#include "numbers/number_store.h"
#include "numbers/number_text.h"

namespace ohm {

namespace {

// Writes `text` into `row` from `column` (counted from 1), over whatever stands there.
void place(Text& row, std::size_t column, const Text& text) {
    // Only ever lengthens the row, filling any gap with blanks, so replace stays within it.
    if (row.size() < column - 1 + text.size()) row.resize(column - 1 + text.size(), ' ');
    row.replace(column - 1, text.size(), text);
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
