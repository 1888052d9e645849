#pragma once
// The lines the three electronics tools show in the output panel, as texts:
// the screens write them, and so does the command line, so the two always
// agree. Each starts at the panel's first column.
#include <array>
#include <cstdint>

#include "platform/text.h"
#include "tools/resistor_pairs.h"
#include "tools/series_pairs.h"

namespace ohm {

// The E12 finder's value and tolerance fields.
inline constexpr std::int16_t E12_FIELD = 7;
// The E12 finder's heading above its pairs ("A 470 KΩ 5 % Resistor can be
// made from :-") and one pair's line; `unit` is "K" or empty.
Text e12HeadingLine(float wanted, const Text& unit, float tolerance);
Text e12PairLine(const ResistorPair& pair, const Text& unit);
// A pair of any series, as the finder writes an E12 pair.
Text seriesPairLine(const SeriesPair& pair, const Text& unit);
// What the finder shows when no pair fits.
inline constexpr const char* E12_NO_MATCH = "No match found. ";

// The divider designer's heading and the line of resistor `number` (R1 at
// the bottom); a resistance beyond the single range raises error 6.
// The designer's fields: two digits of taps, a tap voltage, and a total
// written out in full ("4700000") or with an exponent and decimals ("4.7E6").
inline constexpr std::int16_t TAP_COUNT_FIELD = 2;
inline constexpr std::int16_t TAP_VOLTAGE_FIELD = 12;
inline constexpr std::int16_t TOTAL_FIELD = 12;
inline constexpr const char* DIVIDER_HEADING = "R1 is at the bottom of the divider chain";
Text dividerResistorLine(std::int16_t number, double ohms);
// Why a tap voltage or a total resistance was refused.
Text tapVoltageRefusal(double below);
inline constexpr const char* TOTAL_REFUSAL = "Must be greater than 0";

// The base converter's question for the base chosen by its letter (D, B, O,
// H) and its three result lines for the working value. `binary` is the
// binary text built from the octal or hexadecimal digits (unused for D and B).
// The converter's fields take the whole 32-bit range of their base:
// "-2147483648", 32 binary digits, "37777777777", "FFFFFFFF".
inline constexpr std::int16_t DECIMAL_FIELD = 11;
inline constexpr std::int16_t BINARY_FIELD = 32;
inline constexpr std::int16_t OCTAL_FIELD = 11;
inline constexpr std::int16_t HEX_FIELD = 8;
Text basePrompt(char base);
std::array<Text, 3> baseResultLines(char base, std::int32_t working, const Text& binary);
// The four forms the converter shows, one a line, for the clipboard: decimal,
// binary, octal and hexadecimal, each without its label or blank; the binary
// as the converter shows it (`typed` is what was typed, for binary input,
// where every character but "1" counts as 0).
Text baseCopyText(char base, std::int32_t working, const Text& binary, const Text& typed);

}  // namespace ohm
