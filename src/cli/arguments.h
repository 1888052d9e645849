#pragma once
// Reading the command line's arguments. Every reader takes one whole
// argument (UTF-8 as the shell hands it over) and either returns what it
// says or throws BadArgument with a one-line reason naming it; nothing in
// an argument is silently ignored, and no field's width limits it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/engineering_value.h"
#include "platform/text.h"

namespace ohm::cli {

struct BadArgument {
    std::string message;  // UTF-8, one line
};

// A value as engineers write it (numbers/engineering_value.h): plain, with
// an exponent, with an SI prefix or as an RKM code. `what` names the
// argument in the message.
double valueArgument(std::string_view text, std::string_view what);

// A resistance for the E12 finder, from 1 ohm to 1000 megohms, given in
// ohms as any value; the finder searches 1 to 1000 in the unit that brings
// it there, which labels the lines: the unit of the prefix given (k or K,
// M) when it does, else ohms up to 1000, kilohms up to 1000 k, megohms.
struct Resistance {
    double value = 0;  // 1 to 1000, in `unit`
    Text unit;         // "", "K" or "M"
};
Resistance resistanceArgument(std::string_view text);

// START:STOP:STEP of a tabulation.
struct Range {
    double start = 0, stop = 0, step = 0;
};
Range rangeArgument(std::string_view text, std::string_view what);

// A whole number for the base converter, in the base its prefix says:
// decimal (any value as engineers write it, as the converter's decimal field
// reads it: 4k7 is 4700), &H or 0x hexadecimal, &O or 0o octal, 0b binary
// (prefixes in either case). `digits` holds the digits as the converter's
// field would (the decimal text, or the digits after the prefix).
struct BaseNumber {
    char base = 'D';  // D, H, O or B
    Text digits;
    EngineeringReading decimal;  // the value of a decimal number
};
BaseNumber baseArgument(std::string_view text);

// A complex number: a+jb, a-jb (rectangular) or m@angle (polar, degrees);
// a plain number is a real one.
struct ComplexArgument {
    bool polar = false;
    double first = 0, second = 0;  // real and imaginary, or magnitude and angle
};
ComplexArgument complexArgument(std::string_view text, std::string_view what);

// The options a command takes: those followed by a value ("--x RANGE",
// also written "--x=RANGE") and those that stand alone ("--csv").
struct OptionSet {
    std::vector<std::string_view> valued, flags;
};

// A command's arguments read against its options. Every argument that
// starts with "--" (and is more than "--") is an option, up to a "--" that
// ends the options; everything else, "-" and negative numbers too, is a
// word. An option given twice, one without its value, one with a value it
// does not take, or one the command does not know is refused.
struct Arguments {
    std::vector<std::string> words;  // the arguments that are not options, in order
    std::vector<std::pair<std::string, std::string>> values;  // "--x", "0:1:1"
    std::vector<std::string> flags;                           // "--csv"

    const std::string* value(std::string_view option) const;
    bool flag(std::string_view option) const;
};
Arguments readArguments(const std::vector<std::string>& arguments, const OptionSet& options);

// Whether "-h" or "--help" stands among the options (before any "--"), not
// as the value of one of `options` that takes a value.
bool asksForHelp(const std::vector<std::string>& arguments, const OptionSet& options);

}  // namespace ohm::cli
