#pragma once
// Values as engineers write them: besides the plain and exponent forms that
// textToNumber reads, a number followed by an SI prefix ("4.7k", "100n") and
// the RKM code, where the prefix letter stands for the point ("4k7", "2R2",
// "R47", "1M5"). A pure reading of the whole text: nothing may be left over.
#include <string_view>

namespace ohm {

enum class EngineeringFault {
    None,
    NotANumber,  // the text is none of the forms, or holds more than one
    TooLarge,    // beyond the double range (error 6 of textToNumber)
};

struct EngineeringReading {
    double value = 0;
    EngineeringFault fault = EngineeringFault::None;
    // The power of ten the prefix letter stood for (3 for "k", -6 for "u",
    // 0 for "R" and for a number without a prefix).
    int prefixExponent = 0;
    bool hasPrefix = false;

    bool ok() const { return fault == EngineeringFault::None; }
};

// Reads the whole text as one value:
//   - an optional sign, then digits with at most one point (at least one
//     digit), then an optional exponent: E or D in either case, an optional
//     sign, digits; read as textToNumber reads it;
//   - or an optional sign, digits with at most one point, and one prefix
//     letter after them: p n u µ m (10^-12 .. 10^-3), k or K (10^3), M (10^6),
//     G (10^9), or R (1); "m" is milli and "M" mega;
//   - or an optional sign, digits, a prefix letter and digits again, the
//     letter standing for the point (RKM): "4k7" is 4700, "R47" .47.
// µ is the micro sign or the Greek mu in UTF-8, or code page 437's byte E6.
// The digits are read exactly, as textToNumber reads a decimal text, and
// scaled by the prefix in the decimal exponent: "4k7" is the double nearest
// to 4700, "100n" the one nearest to 1E-07.
EngineeringReading readEngineeringValue(std::string_view text);

}  // namespace ohm
