#pragma once
// Reading the command line's arguments. Every reader takes one whole
// argument (UTF-8 as the shell hands it over) and either returns what it
// says or throws BadArgument with a one-line reason naming it; nothing in
// an argument is silently ignored, and the length limits are those of the
// field the screen reads the same value from.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace ohm::cli {

struct BadArgument {
    std::string message;  // UTF-8, one line
};

// A decimal number as the program reads one (textToNumber), written out
// whole: an optional sign, digits with at most one point, an optional
// exponent (E or D in either case, a sign, digits). At most `longest`
// characters, as the screen's field holds. `what` names the argument in the
// message.
double decimalArgument(std::string_view text, std::size_t longest, std::string_view what);

// A resistance for the E12 finder: 1 to 1000, optionally followed by k or K
// (kilohms) or M (megohms), which only label the lines.
struct Resistance {
    double value = 0;
    Text unit;  // "", "K" or "M"
};
Resistance resistanceArgument(std::string_view text);

// START:STOP:STEP of a tabulation.
struct Range {
    double start = 0, stop = 0, step = 0;
};
Range rangeArgument(std::string_view text, std::string_view what);

// A whole number for the base converter, in the base its prefix says:
// decimal, &H or 0x hexadecimal, &O or 0o octal, 0b binary (prefixes in
// either case). `digits` holds the digits as the converter's field would
// (the decimal text, or the digits after the prefix).
struct BaseNumber {
    char base = 'D';  // D, H, O or B
    Text digits;
};
BaseNumber baseArgument(std::string_view text);

// A complex number: a+jb, a-jb (rectangular) or m@angle (polar, degrees);
// a plain number is a real one.
struct ComplexArgument {
    bool polar = false;
    double first = 0, second = 0;  // real and imaginary, or magnitude and angle
};
ComplexArgument complexArgument(std::string_view text, std::string_view what);

// Options and the words left between them, for the solver's commands:
// "--x RANGE", "--y RANGE", "--png FILE" and "--csv"; an option given twice,
// one without its value or one that is not known is refused.
struct SolverOptions {
    std::vector<std::string> words;  // the arguments that are not options, in order
    std::optional<std::string> x, y, png;
    bool csv = false;
};
SolverOptions solverOptions(const std::vector<std::string>& arguments);

}  // namespace ohm::cli
