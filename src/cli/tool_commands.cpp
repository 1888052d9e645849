// The electronics tools and the complex calculator from the command line:
// the same cores as their screens, the same lines.
#include <cmath>
#include <optional>
#include <utility>

#include "cli/commands.h"
#include "complex/complex_lines.h"
#include "graphics/graphics.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/fault.h"
#include "shell/error_trap.h"
#include "tools/base_digits.h"
#include "tools/divider_chain.h"
#include "tools/tool_lines.h"

namespace ohm::cli {

namespace {

// Requires least <= size <= most. Once the upper test fails, words[most] exists and is the first
// surplus word, so with most = 1 the second word is the one named.
void requireCount(const Words& words, std::size_t least, std::size_t most) {
    if (words.size() < least) throw BadArgument{"too few arguments"};
    if (words.size() > most) throw BadArgument{"unexpected argument '" + words[most] + "'"};
}

// Enters a number into a location as the calculator's rectangular or polar
// dialogue does.
void enter(App& app, ComplexLocation& z, const ComplexArgument& typed) {
    // Only the flag tells what the pair means: magnitude and angle in degrees, or real and
    // imaginary part. Both routes go through the error trap and fill in the other forms of the
    // location as well.
    if (typed.polar)
        enterPolar(app.mainErrorTrap, constantsOf(app.settings), z, typed.first, typed.second);
    else
        enterRectangular(app.mainErrorTrap, constantsOf(app.settings), z, typed.first, typed.second);
}

// A single as its text shows it, for the records.
double shownSingle(float value) { return textToNumber(singleToText(value)); }

}  // namespace

int e12Command(const Arguments& arguments, const Outside&, const Output& output) {
    const Words& words = arguments.words;
    requireCount(words, 2, 2);
    const Resistance wanted = resistanceArgument(words[0]);
    const double tolerance = valueArgument(words[1], "TOLERANCE");
    // The range is tested on the typed double, before it is rounded to a single; 0 and 20
    // themselves pass.
    if (tolerance < 0 || tolerance > 20) throw BadArgument{"TOLERANCE '" + words[1] + "' is not from 0 to 20"};

    const float value = storeSingle(wanted.value), percent = storeSingle(tolerance);
    return seriesPairsOutput(seriesOption(arguments, ESeries::E12), value, wanted.unit, percent, output);
}

int dividerCommand(const Arguments& arguments, const Outside&, const Output& output) {
    // words[0] is the total resistance and every later word a tap, so 100 words make 99 taps.
    const Words& words = arguments.words;
    // Two digits of taps at most, as the designer's field takes.
    if (words.size() > 100) throw BadArgument{"at most 99 taps: " + std::to_string(words.size() - 1) + " are given"};
    // Too many words were already refused above with the tap count in the message, so this call
    // only catches an empty list.
    requireCount(words, 1, 100);
    const double total = valueArgument(words[0], "TOTAL");
    // Written as a negation so that a NaN is refused along with zero and negative totals.
    if (!(total > 0)) throw BadArgument{"TOTAL '" + words[0] + "': " + TOTAL_REFUSAL};
    std::vector<double> taps;
    // Starting at 1 skips the total and makes t both the word's index and the tap number in
    // messages.
    for (std::size_t t = 1; t < words.size(); ++t) {
        const std::string what = "TAP " + std::to_string(t);
        // The sign is dropped before the order is tested: -0.25 counts as 0.25.
        const double volts = std::fabs(valueArgument(words[t], what));
        const double below = taps.empty() ? 0 : taps.back();
        // Taps are fractions of the input and must rise strictly between 0 and 1. After 0.25 a 0.5
        // is taken, while a second 0.25 or a 1 is refused; a first tap of 0 fails too, since below
        // starts at 0.
        if (below >= volts || volts >= 1)
            throw BadArgument{what + " '" + words[t] + "': " + toUtf8(tapVoltageRefusal(below))};
        taps.push_back(volts);
    }
    std::optional<double> tolerance;
    if (const std::string* typed = arguments.value("--tol")) {
        if (!arguments.value("--series")) throw BadArgument{"--tol needs --series"};
        tolerance = valueArgument(*typed, "--tol");
        // 0 is allowed and 100 is not; the negated test also refuses a NaN.
        if (!(*tolerance >= 0 && *tolerance < 100)) throw BadArgument{"--tol '" + *typed + "' is not from 0 to below 100"};
    }
    // An empty optional means that exact resistor values are wanted, so the option's presence
    // alone chooses between the two outputs below.
    const std::optional<ESeries> series =
        arguments.value("--series") ? std::optional<ESeries>(seriesOption(arguments, ESeries::E12)) : std::nullopt;

    std::vector<double> chain;
    try {
        // The chain is computed before anything is written, so a fault here leaves just the error
        // message and exit code 1.
        chain = dividerChain(taps, total);
    } catch (const Fault& fault) {
        output.error(toUtf8(errorMessage(fault.number)));
        return 1;
    }
    if (series) return standardDividerOutput(*series, tolerance, chain, taps, output);
    if (output.format != Format::Lines) {
        // Each resistor from the top down, with the voltage at its top end as
        // a fraction of the input (the input itself above the top one).
        RecordWriter records(output, {"resistor", "ohms", "top_voltage"});
        // With taps 0.25 and 0.5 and three resistors, j = 3 has no tap above it and gets 1.0, j =
        // 2 gets 0.5 and j = 1 gets 0.25. The unsigned j stops at 1, before it could wrap below 0.
        // A record that returns false ends the loop.
        for (std::size_t j = chain.size(); j >= 1; --j)
            if (!records.record({static_cast<double>(j), chain[j - 1], j - 1 < taps.size() ? taps[j - 1] : 1.0})) break;
        return 0;
    }
    output.line(DIVIDER_HEADING);
    // A fault in one resistor's line is kept here and the loop goes on, so the other resistors
    // still appear and the faults are reported together at the end.
    std::vector<int> errors;
    for (auto j = static_cast<std::int16_t>(chain.size()); j >= 1; --j) {
        try {
            output.line(dividerResistorLine(j, chain[static_cast<std::size_t>(j - 1)]));
        } catch (const Fault& fault) {
            errors.push_back(fault.number);
        }
    }
    return output.reported(errors);
}

int baseCommand(const Arguments& arguments, const Outside&, const Output& output) {
    const Words& words = arguments.words;
    requireCount(words, 1, 1);
    const BaseNumber typed = baseArgument(words[0]);
    // Echoed before the conversion, so the typed number also stands above an error.
    if (output.format == Format::Lines) output.line(basePrompt(typed.base) + typed.digits);
    // Stays empty for decimal and binary input; only octal and hexadecimal digits are expanded
    // into it.
    Text binary;
    std::int32_t working = 0;
    try {
        if (typed.base == 'D') {
            // An oversized decimal was only marked during parsing. Throwing it here sends it
            // through the same handler as a failed conversion.
            if (typed.decimal.fault == EngineeringFault::TooLarge) throw Fault{ERR_OVERFLOW};
            working = storeLong(typed.decimal.value);
        } else if (typed.base == 'B') {
            working = binaryValue(typed.digits);
        } else {
            // Octal and hexadecimal have no direct conversion: their digits become binary text
            // first, which then takes the same path as typed binary.
            binary = (typed.base == 'O' ? octalGroups(typed.digits) : hexGroups(typed.digits)).binary;
            working = binaryValue(binary);
        }
    } catch (const Fault& fault) {
        return output.reported({fault.number});
    }
    if (output.format != Format::Lines) {
        RecordWriter records(output, {"decimal", "hexadecimal", "octal", "binary"});
        records.record({static_cast<double>(working), toUtf8(longToHexText(working)), toUtf8(longToOctalText(working)),
                        toUtf8(binaryDigits(working))});
        return 0;
    }
    for (const Text& line : baseResultLines(typed.base, working, binary)) output.line(line);
    return 0;
}

int complexCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    const Words& words = arguments.words;
    // Two words lie within the 1 to 3 allowed below, so this case needs its own test.
    if (words.size() == 2) throw BadArgument{"an operator needs a second number"};
    requireCount(words, 1, 3);
    const ComplexArgument first = complexArgument(words[0], "Z1");
    using Operation = void (*)(ErrorTrap&, const ComplexConstants&, ComplexLocation&, ComplexLocation&);
    using Function = void (*)(ErrorTrap&, const ComplexConstants&, ComplexLocation&, double);
    // At most one of these two pointers is set. With a single number both stay null, and the
    // number is simply entered and shown in all its forms.
    Operation operation = nullptr;
    Function function = nullptr;
    ComplexArgument second;
    double n = 0;
    // Tested before the operator table because the third word is a plain real number here, not a
    // complex one.
    if (words.size() == 3 && (words[1] == "pow" || words[1] == "root")) {
        function = words[1] == "pow" ? raiseToPower : takeRoot;
        n = valueArgument(words[2], "N");
    } else if (words.size() == 3) {
        const std::string& op = words[1];
        operation = op == "+"     ? addLocations
                    : op == "-"   ? subtractLocations
                    : op == "*"   ? multiplyLocations
                    : op == "/"   ? divideLocations
                    : op == "par" ? parallelLocations
                                  : nullptr;
        if (!operation) throw BadArgument{"OP '" + op + "' is not one of + - * / par pow root"};
        second = complexArgument(words[2], "Z2");
    }

    // Every argument has been parsed by now, so a bad one is refused before the program state is
    // built.
    HeadlessProgram headless(outside);
    ComplexRecords& records = headless.program.complex;
    enter(headless.app, records.location(1), first);
    // The operation leaves its result in location 1 and clears location 2: 3 + j4 plus 1 - j2
    // leaves 4 + j2 in location 1.
    if (operation) {
        enter(headless.app, records.location(2), second);
        operation(headless.app.mainErrorTrap, constantsOf(headless.app.settings), records.location(1), records.location(2));
    }
    if (function) function(headless.app.mainErrorTrap, constantsOf(headless.app.settings), records.location(1), n);
    const ComplexLocation& z = records.location(1);
    if (output.format != Format::Lines) {
        // The four forms: rectangular, polar (the trigonometric form's own
        // pair is the same), and the exponent of the exponential form.
        // A failed step leaves the location as it was, which is no result:
        // the record is then empty. Zero has no exponential form.
        RecordWriter written(output, {"real", "imaginary", "magnitude", "angle", "exponent_real", "exponent_imaginary"});
        if (!headless.errors.empty()) {
            written.record({});
        } else {
            const auto exponent = [&](float part) {
                // Tests the stored magnitude, because a zero number keeps the exponent 0, which
                // would read as e to the 0, or 1.
                return z.expMagnitude == 0 ? RecordWriter::Cell() : RecordWriter::Cell(shownSingle(part));
            };
            written.record({shownSingle(z.real), shownSingle(z.imaginary), shownSingle(z.magnitude),
                            shownSingle(z.angle), exponent(z.expReal), exponent(z.expImaginary)});
        }
    } else {
        // The rows are written even when a step failed; the errors follow them.
        for (const Text& line : locationLines(z, '1')) output.line(line);
    }
    return output.reported(headless.errors);
}

int argandCommand(const Arguments& arguments, const Outside& outside, const Output& output) {
    const std::string* png = arguments.value("--png");
    if (!png) throw BadArgument{"--png FILE is missing"};
    requireCount(arguments.words, 1, 1);
    // The path is checked before any number is parsed or drawn.
    requirePngPath(*png, outside);
    const ComplexArgument typed = complexArgument(arguments.words[0], "Z");

    HeadlessProgram headless(outside);
    ComplexLocation& z = headless.program.complex.location(1);
    enter(headless.app, z, typed);
    // A number that could not be entered is not drawn: the location would
    // show another one.
    if (output.reported(std::exchange(headless.errors, {})) != 0) return 1;
    // Drawn straight onto a canvas of the diagram's mode.
    Canvas canvas;
    canvas.setMode(*findGraphicsMode(ARGAND_MODE));
    drawArgandDiagram(headless.app.mainErrorTrap, canvas, z.real, z.imaginary);
    // The entry errors were taken out of the list above, so this reports drawing errors alone, and
    // no file is written after one.
    if (output.reported(headless.errors) != 0) return 1;
    return writePicture(outside, *png, canvas, ARGAND_SQUARE_ROWS, output) ? 0 : 1;
}

}  // namespace ohm::cli
