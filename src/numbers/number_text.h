#pragma once
// Number texts: the one way every tool turns numbers into text and typed text
// back into numbers. Several tools take the texts apart again (the sign
// position, the exponent letter "D"), so the texts are fixed character for
// character:
//
//   - a decimal text starts with its sign position: a blank for zero and
//     positive values, "-" for negative ones; there is never a "0" before the
//     point (".5", "-.5");
//   - a single shows at most 7 significant digits, a double at most 16: the
//     shortest decimal that reads back as the same value, when one of at most
//     7 (16) digits does (8.2 shows as 8.2), otherwise the value's exact
//     decimal expansion rounded half-up to 7 (16) digits (1/3 as .3333333);
//   - plain form while at most 7 (16) digits stand before and after the point,
//     otherwise exponent form with the letter "E" (single) or "D" (double) and
//     a signed exponent of two digits, three from 100 on ("1E+07", "1D-100").
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace ohm {

class Console;
class Printer;

// The longest texts: "-1.234568E-38" and "-1.234567890123456D-308".
inline constexpr std::size_t MAX_SINGLE_TEXT = 13;
inline constexpr std::size_t MAX_DOUBLE_TEXT = 23;
// The room doubleToChars and roundedToChars write in: they put a text
// together in stores of sixteen characters, some of which reach past it.
inline constexpr std::size_t DOUBLE_TEXT_ROOM = 34;

Text integerToText(std::int16_t value);
Text longToText(std::int32_t value);

// A non-finite value (which checked arithmetic never produces) raises error 6.
Text singleToText(float value);
Text doubleToText(double value);
// The double's text as other programs read it: no blank sign position, a 0
// before a leading point, the exponent letter E ("0.5", "-1.5E-07", "8200").
Text machineNumberText(double value);
// The same for a single, from its own text ("0.1", "1.234568E+20").
Text machineNumberText(float value);

// The same texts written into `out` (room for MAX_SINGLE_TEXT /
// DOUBLE_TEXT_ROOM characters) without allocating; the result is the text's
// length.
std::size_t singleToChars(float value, char* out);
std::size_t doubleToChars(double value, char* out);

// The 16-digit half-up rounding of a positive finite double's exact decimal
// expansion: value ~ whole x 10^(point - 16) with 10^15 <= whole < 10^16 (the
// text's digits when no shorter decimal reads back as the value).
// sixteenDigits settles nearly every value with one 128-bit product and hands
// the few it cannot tell (those within 2^-62 of a tie) to
// sixteenDigitsInGeneral, which rounds by the library's 15-digit scientific
// form and settles exact ties upwards.
struct SixteenDigits {
    std::uint64_t whole;
    int point;
};
SixteenDigits sixteenDigits(double value);
SixteenDigits sixteenDigitsInGeneral(double value);

// A double's text in two halves: its digits, with the value textToNumber
// reads the text back as (the value itself when its text is the shortest
// that reads back as it, else found from the digits, without the text), and
// then, when wanted, the text itself. A text at the very top of the range
// reads back as too large (error 6): then `readable` is false.
// The digits are found when the text is made where the text is the value's
// own (the shortest that reads back as it): roundDouble then gives
// TEXT_OF_THE_VALUE as its digits, and roundedToChars makes the text of
// `value`.
inline constexpr SixteenDigits TEXT_OF_THE_VALUE{0, 1};
struct RoundedDouble {
    SixteenDigits digits;  // the text's digits scaled to 16 places, TEXT_OF_THE_VALUE, or whole 0 for zero
    bool negative;
    bool readable;
    double value;
};
// A non-finite value raises error 6.
RoundedDouble roundDouble(double value);
// doubleToChars of the rounded value.
std::size_t roundedToChars(const RoundedDouble& rounded, char* out);
// The digits of a nonzero finite double's text, scaled to 16 places.
SixteenDigits textDigits(double value);

// For k = 0..22, the largest m with m x 5^k below 10^16 (5^23 is past it).
inline constexpr std::array<std::uint64_t, 23> SHORT_DECIMAL_LIMITS = [] {
    std::array<std::uint64_t, 23> limits{};
    std::uint64_t power = 1;
    for (auto& limit : limits) {
        limit = (10000000000000000ull - 1) / power;
        power *= 5;
    }
    return limits;
}();

// The magnitude of a finite double as m x 2^e, m the 53-bit significand with
// its leading bit (none for the subnormals), as the rounding and the tests of
// exactness below take it apart.
struct BinaryParts {
    std::uint64_t m;
    int e;
};
inline BinaryParts binaryParts(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | (1ull << 52), field - 1075};
}

// Whether a double is a whole number from 1 to below 10^16 or a fraction
// whose exact decimal expansion has at most 16 significant digits (such as
// 1.5 or -.75); zero, the subnormals and the non-finite values are not. Its
// text then holds it exactly and reads back as the value itself, which is
// therefore what roundDouble gives. The value is m x 2^e with m odd: for
// e < 0 its expansion is the digits of m x 5^-e, otherwise the whole number
// m x 2^e.
inline bool isShortDecimal(double value) {
    const int field = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF);
    if (field == 0 || field == 0x7FF) return false;
    auto [m, e] = binaryParts(value);
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    if (e >= 0) return e + static_cast<int>(std::bit_width(m)) <= 54 && (m << e) < 10000000000000000ull;
    const auto k = static_cast<std::size_t>(-e);
    return k < SHORT_DECIMAL_LIMITS.size() && m <= SHORT_DECIMAL_LIMITS[k];
}

// The double nearest to mantissa x 10^exponent (mantissa below 10^19), as
// textToNumber rounds a text's digits; error 6 beyond the double range, 0
// below it.
double decimalToDouble(std::uint64_t mantissa, std::int64_t exponent);

// The 32-bit pattern as an unsigned number: upper-case hexadecimal or octal
// digits, no sign and no prefix ("FF", "37777777777").
Text longToHexText(std::int32_t value);
Text longToOctalText(std::int32_t value);

// Reads the number a text begins with. Decimal texts may hold blanks, tabs,
// line feeds and carriage returns anywhere; "&H" starts a hexadecimal and "&O"
// or "&" an octal integer. At most 18 significant digits count; the result is
// the nearest double. No digits at all reads as 0. Raises error 6 beyond the
// double range (or past 32 bits in a hexadecimal or octal text) and error 13
// when a "%" or "&" type character does not suit the number.
double textToNumber(std::string_view text);

// A number of any of the four kinds, for writeNumber. Built implicitly from
// the value, so the argument's own type picks the text.
class NumberOfAnyKind {
public:
    NumberOfAnyKind(std::int16_t value) : text_(integerToText(value)) {}
    NumberOfAnyKind(std::int32_t value) : text_(longToText(value)) {}
    NumberOfAnyKind(float value) : text_(singleToText(value)) {}
    NumberOfAnyKind(double value) : text_(doubleToText(value)) {}
    const Text& text() const { return text_; }

private:
    Text text_;
};

// Writes the number's text followed by one blank at the current output
// position. On the screen a text that would not fit between a cursor beyond
// column 1 and column 80 goes to column 1 of the next line first. On the
// printer and into a text file being built, `endLine` ends the line after the
// blank ("\n" in a file).
void writeNumber(Console& console, const NumberOfAnyKind& number);
void writeNumber(Printer& printer, const NumberOfAnyKind& number, bool endLine = false);
void writeNumber(std::string& content, const NumberOfAnyKind& number, bool endLine = false);

}  // namespace ohm
