/*
 * Checks the shape of the text first and converts it second. A scan from left to right splits off
 * the sign, the digits and whatever follows them, and that decides the form. Accepted text goes
 * through readText to textToNumber, with a prefix rewritten as a decimal exponent, so no double is
 * multiplied here. The check has to come first because textToNumber skips blanks and stops quietly
 * at characters it does not know.
 */
#include "numbers/engineering_value.h"

#include <optional>
#include <string>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Prefix {
    std::string_view letter;
    int exponent;
};

// The prefix letters, longest texts first so that µ's two bytes are tried whole.
constexpr Prefix PREFIXES[] = {
    {"\xC2\xB5", -6}, {"\xCE\xBC", -6}, {"\xE6", -6}, {"p", -12}, {"n", -9}, {"u", -6}, {"m", -3},
    {"k", 3},         {"K", 3},         {"M", 6},     {"G", 9},   {"R", 0},  {"r", 0},
};

// `at` must not exceed the text's size, or substr throws. Near the end substr is cut short, so a
// two-byte letter cannot match a lone last byte.
std::optional<Prefix> prefixAt(std::string_view text, std::size_t at) {
    for (const Prefix& p : PREFIXES)
        if (text.substr(at, p.letter.size()) == p.letter) return p;
    return std::nullopt;
}

// Digits with at most one point from `at`; the index after them.
std::size_t skipDigits(std::string_view text, std::size_t at, bool pointAllowed, std::size_t& digits) {
    bool point = false;
    // Counts digits without the point, so callers can tell "." from a number although the index
    // moved.
    digits = 0;
    for (; at < text.size(); ++at) {
        if (isDigit(text[at])) {
            ++digits;
        } else if (text[at] == '.' && pointAllowed && !point) {
            point = true;
        } else {
            break;
        }
    }
    return at;
}

// Expects text whose form is already checked: overflow is then the one Fault textToNumber can
// raise, and the value stays 0. A value too small for a double reads as 0 without a fault.
EngineeringReading readText(const std::string& decimal, int prefixExponent, bool hasPrefix) {
    EngineeringReading r;
    r.prefixExponent = prefixExponent;
    r.hasPrefix = hasPrefix;
    try {
        r.value = textToNumber(decimal);
    } catch (const Fault&) {
        r.fault = EngineeringFault::TooLarge;
    }
    return r;
}

EngineeringReading notANumber() { return {0, EngineeringFault::NotANumber, 0, false}; }

}  // namespace

EngineeringReading readEngineeringValue(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    std::size_t digits = 0;
    i = skipDigits(text, i, true, digits);
    const std::string_view mantissa = text.substr(start, i - start);
    const std::string sign = negative ? "-" : "";

    // The plain and exponent forms.
    if (i == text.size()) return digits == 0 ? notANumber() : readText(std::string(text), 0, false);
    const char letter = text[i];
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t exponentDigits = 0;
        // Rejects "1E" and "1E+", which textToNumber would take as exponent 0.
        if (digits == 0 || skipDigits(text, j, false, exponentDigits) != text.size() || exponentDigits == 0)
            return notANumber();
        return readText(std::string(text), 0, false);
    }

    const std::optional<Prefix> prefix = prefixAt(text, i);
    if (!prefix) return notANumber();
    const std::string scale = "E" + std::to_string(prefix->exponent);
    const std::size_t after = i + prefix->letter.size();
    if (after == text.size()) {  // a number and its prefix
        if (digits == 0) return notANumber();
        return readText(sign + std::string(mantissa) + scale, prefix->exponent, true);
    }
    // RKM: whole digits on both sides of the letter, at least one in all.
    if (mantissa.find('.') != std::string_view::npos) return notANumber();
    std::size_t fractionDigits = 0;
    if (skipDigits(text, after, false, fractionDigits) != text.size() || fractionDigits == 0) return notANumber();
    const std::string whole = mantissa.empty() ? "0" : std::string(mantissa);
    // "4k7" becomes "4.7E3", read as 47 x 10^2; "-R47" becomes "-0.47E0".
    return readText(sign + whole + "." + std::string(text.substr(after)) + scale, prefix->exponent, true);
}

}  // namespace ohm
