#pragma once
// A formula as text: the tokens one after another, as the solver's screen
// shows them, and the reading of such a text back into tokens (for formulas
// given on the command line).
#include <cstddef>
#include <string_view>

#include "platform/text.h"
#include "solver/formula.h"

namespace ohm {

// The tokens of the formula one after another, without blanks between them.
Text formulaText(const Formula& formula);

struct FormulaReading {
    Formula formula;
    // Where the text stops being readable (the byte offset of a character no
    // token begins with, or of the token that does not fit the table);
    // npos when the whole text was read.
    std::size_t badAt = std::string_view::npos;
    bool ok() const { return badAt == std::string_view::npos; }
};

// Reads a code page 437 text into tokens. Each token is written as the
// screen shows it, or, for the tokens that are not ASCII, as "sqrt" (√) and
// "pi" (π); names may be in any case, "[" and "]" are brackets too, one
// backslash is the parallel operator as two are, and blanks between tokens
// are ignored. A number is digits with at most one decimal point and an
// exponent (D or E, a sign, digits); a sign at the start, or after an
// operator, a bracket or a function, belongs to the number that follows it.
// The cursor is left after the last token.
FormulaReading readFormulaText(std::string_view text);

}  // namespace ohm
