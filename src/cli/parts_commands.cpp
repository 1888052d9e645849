// The standard series from the command line: the pairs of any series, the
// standard values next to a value, and dividers built from standard parts.
#include <cmath>
#include <cstdio>

#include "cli/commands.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/fault.h"
#include "shell/error_trap.h"
#include "tools/standard_divider.h"
#include "tools/tool_lines.h"

namespace ohm::cli {

namespace {

const char* const SERIES_NAMES = "E3 E6 E12 E24 E48 E96 E192";

// A deviation in percent to two decimals, with its sign: "-13.33%", "+4.44%".
std::string percentText(double percent) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%+.2f%%", percent);
    return buffer;
}

}  // namespace

// Without --series the caller's fallback stands. A name that seriesNamed does not know is refused
// with the full list, never replaced by the fallback.
ESeries seriesOption(const Arguments& arguments, ESeries fallback) {
    const std::string* name = arguments.value("--series");
    if (!name) return fallback;
    if (const auto series = seriesNamed(*name)) return *series;
    throw BadArgument{"--series '" + *name + "' is not one of " + SERIES_NAMES};
}

// The value and the pairs found are in the given unit. Lines keep that unit, while records turn
// the results into ohms. Finding no pair is an ordinary answer that also returns 0: lines say so,
// records simply get no rows.
int seriesPairsOutput(ESeries series, float value, const Text& unit, float percent, const Output& output) {
    const std::vector<SeriesPair> pairs = searchSeriesPairs(series, value, percent);
    if (output.format != Format::Lines) {
        // The power of ten that turns the unit into ohms: K adds 3 and M adds 6 to a part's
        // exponent, and any other unit leaves it alone.
        const int exponent = unit == "K" ? 3 : unit == "M" ? 6 : 0;
        const auto ohms = [&](const Decimal& d) { return toDouble({d.digits, d.exponent + exponent}); };
        // Goes through the decimal text because widening the float directly would expose its
        // binary rounding: 4.7F becomes 4.699999809 as a double.
        const auto scaled = [&](float v) { return textToNumber(singleToText(v) + "E" + std::to_string(exponent)); };
        RecordWriter records(output, {"first", "second", "connection", "combined", "deviation"});
        for (const SeriesPair& pair : pairs)
            if (!records.record({ohms(pair.larger), ohms(pair.smaller),
                                 pair.connection == Connection::Series ? "series" : "parallel", scaled(pair.combined),
                                 textToNumber(singleToText(pair.deviation))}))
                break;
        return 0;
    }
    if (pairs.empty()) {
        output.line(E12_NO_MATCH);
        return 0;
    }
    output.line(e12HeadingLine(value, unit, percent));
    for (const SeriesPair& pair : pairs) output.line(seriesPairLine(pair, unit));
    return 0;
}

int nearestCommand(const Arguments& arguments, const Outside&, const Output& output) {
    const Words& words = arguments.words;
    if (words.empty()) throw BadArgument{"too few arguments"};
    if (words.size() > 1) throw BadArgument{"unexpected argument '" + words[1] + "'"};
    const ESeries series = seriesOption(arguments, ESeries::E12);
    const double value = valueArgument(words[0], "VALUE");
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(value > 0)) throw BadArgument{"VALUE '" + words[0] + "' is not above 0"};

    const Decimal wanted = decimalOf(value);
    const NearestValues n = nearestValues(series, wanted);
    const std::string name(seriesName(series));
    // Below 0 picks the lower neighbour, above 0 the upper one. At 0 a standard value also takes
    // the upper one, and otherwise the value lies equally near to both and the pointer stays null.
    // It points into n, and the record code compares it with the address of n.below.
    const Decimal* nearer = n.nearer < 0 ? &n.below : n.nearer > 0 || n.standard ? &n.above : nullptr;
    if (output.format != Format::Lines) {
        // A standard value past the largest double (1.8E308) is no number:
        // the record is then empty.
        const double below = toDouble(n.below), above = toDouble(n.above);
        // Testing the upper neighbour is enough, since the lower one is no larger and so is finite
        // whenever the upper one is.
        const int fault = std::isfinite(above) ? 0 : ERR_OVERFLOW;
        const std::vector<RecordWriter::Cell> cells = {
            value, name, below, n.belowDeviation, above, n.aboveDeviation,
            nearer ? RecordWriter::Cell(nearer == &n.below ? below : above) : RecordWriter::Cell()};
        RecordWriter records(output, {"value", "series", "below", "below_deviation", "above", "above_deviation", "nearer"});
        records.record(fault ? std::vector<RecordWriter::Cell>{} : cells);
        records.finish();
        return fault ? output.reported({fault}) : 0;
    }
    if (n.standard) {
        output.line(engineeringText(wanted) + " is an " + name + " value");
        return 0;
    }
    output.line("below  " + engineeringText(n.below) + " " + percentText(n.belowDeviation));
    output.line("above  " + engineeringText(n.above) + " " + percentText(n.aboveDeviation));
    output.line(nearer ? "nearer " + engineeringText(*nearer) : std::string("both as near"));
    return 0;
}

// Index 0 of chain is the bottom resistor, and taps[j-1] is the voltage at the top of resistor j,
// as a fraction of the whole. Output runs from the top down. The result is the exit code, 1 when
// the divider cannot be computed.
int standardDividerOutput(ESeries series, std::optional<double> tolerance, const std::vector<double>& chain,
                          const std::vector<double>& taps, const Output& output) {
    StandardDivider divider;
    std::vector<TapRange> ranges;
    // Everything is computed before the first line or record is written, so a fault here leaves
    // only the error message and no partial table.
    try {
        divider = standardDivider(series, chain, taps);
        std::vector<double> values;
        for (const Decimal& r : divider.resistors) values.push_back(toDouble(r));
        // Without a tolerance, ranges stays empty; every later read of it must therefore stay
        // behind the same test.
        if (tolerance) ranges = tapRanges(values, *tolerance);
    } catch (const Fault& fault) {
        output.error(toUtf8(errorMessage(fault.number)));
        return 1;
    }
    const std::string name(seriesName(series));
    if (output.format != Format::Lines) {
        // Each resistor from the top down, with the voltage at its top end,
        // exact and from the standard parts, and that one's range.
        std::vector<std::string> fields = {"resistor", "ohms", "top_voltage", name + "_ohms", name + "_top_voltage",
                                           "error"};
        if (tolerance) fields.insert(fields.end(), {"lowest_top_voltage", "highest_top_voltage"});
        RecordWriter records(output, fields);
        // j counts from 1 because it is unsigned: a countdown that included 0 would wrap around
        // and never end. An empty chain skips the loop.
        for (std::size_t j = chain.size(); j >= 1; --j) {
            // A resistor beyond the taps ends at the full voltage, 1.0 with no error. With 3
            // resistors and 2 taps, j=3 gives 2 >= 2 and counts as top, while j=2 reads taps[1].
            // Without this test the top resistor would read past the end of taps.
            const bool top = j - 1 >= taps.size();
            std::vector<RecordWriter::Cell> cells = {static_cast<double>(j), chain[j - 1], top ? 1.0 : taps[j - 1],
                                                     toDouble(divider.resistors[j - 1]),
                                                     top ? 1.0 : divider.taps[j - 1], top ? 0.0 : divider.errors[j - 1]};
            // These two cells must follow the order of the two field names added above under the
            // same condition.
            if (tolerance) {
                cells.emplace_back(top ? 1.0 : ranges[j - 1].lowest);
                cells.emplace_back(top ? 1.0 : ranges[j - 1].highest);
            }
            if (!records.record(cells)) break;
        }
        return 0;
    }
    output.line(DIVIDER_HEADING);
    std::vector<int> errors;
    for (std::size_t j = chain.size(); j >= 1; --j) {
        // A fault in formatting one resistor costs only that line. Its number is kept, the
        // remaining resistors and the standard values still appear, and the errors are reported
        // last.
        try {
            output.line(dividerResistorLine(static_cast<std::int16_t>(j), chain[j - 1]));
        } catch (const Fault& fault) {
            errors.push_back(fault.number);
        }
    }
    output.line("With " + name + " values:");
    for (std::size_t j = chain.size(); j >= 1; --j)
        output.line("R" + integerToText(static_cast<std::int16_t>(j)) + " = " + engineeringText(divider.resistors[j - 1]) +
                    cp437("Ω"));
    for (std::size_t t = taps.size(); t >= 1; --t) {
        // Narrowed to single precision first, so the voltages show a single's digits rather than a
        // double's longer tail.
        const auto shown = [](double v) { return machineNumberText(storeSingle(v)); };
        Text line = "Tap" + integerToText(static_cast<std::int16_t>(t)) + " = " +
                           shown(divider.taps[t - 1]) + ", asked " + shown(taps[t - 1]) + ": " +
                           percentText(divider.errors[t - 1]);
        if (tolerance)
            line += "; with " + machineNumberText(*tolerance) + "% parts " + shown(ranges[t - 1].lowest) +
                    " to " + shown(ranges[t - 1].highest);
        output.line(line);
    }
    return output.reported(errors);
}

}  // namespace ohm::cli
