/*
 * Builds the lines of text for the resistor finder, the divider designer and the base converter;
 * each function turns values into a Text and leaves the showing to its caller. Both kinds of
 * resistor pair end in pairLine, one after looking up its E12 values, the other after narrowing
 * its decimals to singles, so they share one layout. The base functions choose by the base letter,
 * and a letter other than D, B or O counts as hexadecimal.
 */
#include "tools/tool_lines.h"

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "tools/base_digits.h"

namespace ohm {

namespace {

// A single as writeNumber writes it: its text and one blank.
Text written(float value) { return singleToText(value) + " "; }

// A ResistorPair holds positions in E12_VALUES, not ohms. The index must not be negative, since
// the cast would turn it into a huge one.
float e12Value(int index) { return E12_VALUES[static_cast<std::size_t>(index)]; }

Text pairLine(float larger, float smaller, Connection connection, float deviation, const Text& unit) {
    const Text word = connection == Connection::Series ? " in Series with " : " in Parallel with ";
    return written(larger) + unit + cp437("Ω &") + written(smaller) + unit + cp437("Ω") + word +
           deviationText(deviation) + "% Tol.";
}

}  // namespace

Text e12HeadingLine(float wanted, const Text& unit, float tolerance) {
    return "A" + written(wanted) + unit + cp437("Ω") + written(tolerance) + "% Resistor can be made from :-";
}

Text e12PairLine(const ResistorPair& pair, const Text& unit) {
    return pairLine(e12Value(pair.larger), e12Value(pair.smaller), pair.connection, pair.deviation, unit);
}

Text seriesPairLine(const SeriesPair& pair, const Text& unit) {
    return pairLine(storeSingle(toDouble(pair.larger)), storeSingle(toDouble(pair.smaller)), pair.connection,
                    pair.deviation, unit);
}

Text dividerResistorLine(std::int16_t number, double ohms) {
    return "R" + integerToText(number) + " =" + singleToText(storeSingle(ohms)) + cp437("Ω");
}

Text tapVoltageRefusal(double below) { return "Must be greater than " + doubleToText(below) + " and less than 1"; }

Text basePrompt(char base) {
    switch (base) {
        case 'D': return "Decimal Number : ";
        case 'B': return "Binary Number : ";
        case 'O': return "Octal Number : ";
        default: return "Hex Number : ";
    }
}

// For D the bits are worked out from `working`; for O and H the ready-made text `binary` is shown
// instead.
std::array<Text, 3> baseResultLines(char base, std::int32_t working, const Text& binary) {
    switch (base) {
        case 'D':
            return {"Binary : " + binaryDigits(working), "Octal  : " + longToOctalText(working),
                    "Hex    : " + longToHexText(working)};
        case 'B':
            return {"Octal   : " + longToOctalText(working), "Decimal :" + longToText(working),
                    "Hex     : " + longToHexText(working)};
        case 'O':
            return {"Binary  : " + binary, "Decimal :" + longToText(working), "Hex     : " + longToHexText(working)};
        default:
            return {"Binary  : " + binary, "Octal   : " + longToOctalText(working),
                    "Decimal : " + longToText(working)};
    }
}

Text baseCopyText(char base, std::int32_t working, const Text& binary, const Text& typed) {
    Text bits = base == 'D' ? binaryDigits(working) : binary;
    if (base == 'B') {
        bits = typed;
        // The typed text keeps its length and its leading zeros: "0102" gives "0100".
        for (char& c : bits)
            if (c != '1') c = '0';
    }
    Text decimal = longToText(working);
    // The blank stands where a minus sign would: " 47" is copied as "47", while "-47" stays whole.
    if (!decimal.empty() && decimal.front() == ' ') decimal.erase(0, 1);
    return decimal + "\n" + bits + "\n" + longToOctalText(working) + "\n" + longToHexText(working);
}

}  // namespace ohm
