/*
 * Turns command-line words into checked values. readArguments sorts the raw words into valued
 * options, flags and plain words according to an OptionSet, and the results are then looked up
 * through value() and flag(). The other readers each take one text and turn it into a number,
 * resistance, range, complex number or number in a given base, with decimal numbers going through
 * readEngineeringValue. Input they reject is thrown as a BadArgument whose message quotes the
 * offending text or option. asksForHelp scans the raw words by itself, so it also works on a list
 * that readArguments would reject.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "numbers/engineering_value.h"
#include "numbers/number_text.h"
#include "platform/fault.h"
#include "platform/text.h"
#include "tools/tool_lines.h"

namespace ohm::cli {

namespace {


std::string quoted(std::string_view what, std::string_view text) {
    return std::string(what) + " '" + std::string(text) + "'";
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return upperCased(text.substr(0, prefix.size())) == upperCased(prefix);
}

}  // namespace

double valueArgument(std::string_view text, std::string_view what) {
    const EngineeringReading r = readEngineeringValue(text);
    // The message starts with the argument's name, as in: VALUE 'abc' is not a number.
    if (r.fault == EngineeringFault::NotANumber) throw BadArgument{quoted(what, text) + " is not a number"};
    if (r.fault == EngineeringFault::TooLarge) throw BadArgument{quoted(what, text) + " is too large"};
    return r.value;
}

Resistance resistanceArgument(std::string_view text) {
    const EngineeringReading r = readEngineeringValue(text);
    if (!r.ok()) valueArgument(text, "VALUE");  // throws the reason
    struct Unit {
        const char* label;
        int exponent;
    };
    static constexpr Unit UNITS[] = {{"", 0}, {"K", 3}, {"M", 6}};
    // The value in a unit: divided by its power of ten, which for the
    // decimals engineers type (4k7, 470k, 2.2M) is the value of the digits
    // typed in that unit.
    const auto inUnit = [&](const Unit& u) { return u.exponent == 0 ? r.value : r.value / std::pow(10.0, u.exponent); };
    // Both ends are included, so 1000 ohms fits as 1000 and as 1K; the order of the two searches
    // below decides between them.
    const auto fits = [](double v) { return v >= 1 && v <= 1000; };
    // The unit the user typed wins if the value fits it: "1k" stays 1 K, where the second search
    // alone would give 1000 ohms.
    for (const Unit& u : UNITS)
        if (r.hasPrefix && u.exponent == r.prefixExponent && u.exponent != 0 && fits(inUnit(u))) return {inUnit(u), u.label};
    // Otherwise the smallest unit that fits is taken: "4700" becomes 4.7 K, and "0.5k", too small
    // for K, becomes 500 ohms.
    for (const Unit& u : UNITS)
        if (fits(inUnit(u))) return {inUnit(u), u.label};
    throw BadArgument{quoted("VALUE", text) + " is not from 1 ohm to 1000M (1000 megohms)"};
}

Range rangeArgument(std::string_view text, std::string_view what) {
    const std::size_t first = text.find(':');
    // Without a first colon the second search is skipped, because npos + 1 would wrap to 0 and
    // start again at the beginning. Exactly two colons pass, so the three substrings below are
    // well defined.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
        throw BadArgument{quoted(what, text) + " is not START:STOP:STEP"};
    Range r;
    r.start = valueArgument(text.substr(0, first), std::string(what) + " START");
    r.stop = valueArgument(text.substr(first + 1, second - first - 1), std::string(what) + " STOP");
    r.step = valueArgument(text.substr(second + 1), std::string(what) + " STEP");
    return r;
}

BaseNumber baseArgument(std::string_view text) {
    struct Prefix {
        std::string_view text;
        char base;
        std::string_view digits;
        // The greatest number of digits after the prefix; leading zeros count too.
        std::int16_t longest;
    };
    static constexpr Prefix PREFIXES[] = {
        {"&H", 'H', "0123456789ABCDEFabcdef", HEX_FIELD}, {"0x", 'H', "0123456789ABCDEFabcdef", HEX_FIELD},
        {"&O", 'O', "01234567", OCTAL_FIELD},             {"0o", 'O', "01234567", OCTAL_FIELD},
        {"0b", 'B', "01", BINARY_FIELD},
    };
    for (const Prefix& p : PREFIXES) {
        // A matching prefix settles the base: from here the text is either returned or rejected,
        // and is never tried as a decimal. "0x1F" gives base 'H' with the digits "1F", kept as
        // text.
        if (!startsWithNoCase(text, p.text)) continue;
        const std::string_view digits = text.substr(p.text.size());
        if (digits.empty() || digits.find_first_not_of(p.digits) != std::string_view::npos)
            throw BadArgument{quoted("NUMBER", text) + " holds no " +
                              (p.base == 'H' ? "hexadecimal" : p.base == 'O' ? "octal" : "binary") +
                              " number after " + std::string(p.text)};
        if (digits.size() > static_cast<std::size_t>(p.longest))
            throw BadArgument{quoted("NUMBER", text) + " has more than " + std::to_string(p.longest) + " digits"};
        return {p.base, Text(digits), {}};
    }
    const EngineeringReading decimal = readEngineeringValue(text);
    // Only a text that is no number is rejected here. One that is too large is returned with its
    // fault still in the reading, for the caller to examine.
    if (decimal.fault == EngineeringFault::NotANumber) throw BadArgument{quoted("NUMBER", text) + " is not a number"};
    return {'D', utf8ToCp437(text), decimal};
}

ComplexArgument complexArgument(std::string_view text, std::string_view what) {
    ComplexArgument z;
    // "@" is looked for first and marks the polar form: "10@45" gives magnitude 10 and angle 45.
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos) {
        z.polar = true;
        z.first = valueArgument(text.substr(0, at), std::string(what) + " magnitude");
        z.second = valueArgument(text.substr(at + 1), std::string(what) + " angle");
        return z;
    }
    const std::size_t j = text.find_first_of("jJ");
    if (j == std::string_view::npos) {
        z.first = valueArgument(text, what);
        return z;
    }
    // The j must follow a sign directly, so "j5" is rejected while "+j5" is accepted.
    if (j == 0 || (text[j - 1] != '+' && text[j - 1] != '-'))
        throw BadArgument{quoted(what, text) + " is not a+jb, a-jb or m@angle"};
    // The sign before the j moves to the imaginary part: "3-j4" gives 3 and "-4". With the j at
    // index 1 there is only a sign before it, so the real part is 0.
    const std::string imaginary = text[j - 1] == '-' ? "-" + std::string(text.substr(j + 1)) : std::string(text.substr(j + 1));
    z.first = j == 1 ? 0 : valueArgument(text.substr(0, j - 1), std::string(what) + " real part");
    z.second = valueArgument(imaginary, std::string(what) + " imaginary part");
    return z;
}

// Null means the option was not given, which differs from an empty value such as "--name=" leaves.
// The pointer refers into values, so it must not outlive this object or a change to that list.
const std::string* Arguments::value(std::string_view option) const {
    for (const auto& [name, given] : values)
        if (name == option) return &given;
    return nullptr;
}

bool Arguments::flag(std::string_view option) const {
    return std::find(flags.begin(), flags.end(), option) != flags.end();
}

Arguments readArguments(const std::vector<std::string>& arguments, const OptionSet& options) {
    Arguments read;
    const auto known = [](const std::vector<std::string_view>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The first "--" is dropped and makes all later words plain, including a second "--".
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        // A single dash does not make an option, so a negative number such as "-5" stays a plain
        // word.
        if (optionsEnded || a.size() <= 2 || !a.starts_with("--")) {
            read.words.push_back(a);
            continue;
        }
        const std::size_t equals = a.find('=');
        // The name keeps its dashes, so the names in the OptionSet need them too. The split is at
        // the first "=", so a value may itself contain one; with no "=" the whole word is the
        // name.
        const std::string name = a.substr(0, equals);
        if (read.value(name) || read.flag(name)) throw BadArgument{"option " + name + " is given twice"};
        if (known(options.valued, name)) {
            if (equals != std::string::npos) {
                read.values.emplace_back(name, a.substr(equals + 1));
            } else {
                if (i + 1 == arguments.size()) throw BadArgument{"option " + name + " needs a value"};
                // The next word is taken as the value whatever it looks like, even if it starts
                // with "--", and the increment keeps it from being read again.
                read.values.emplace_back(name, arguments[++i]);
            }
        } else if (known(options.flags, name)) {
            if (equals != std::string::npos) throw BadArgument{"option " + name + " takes no value"};
            read.flags.push_back(name);
        } else {
            throw BadArgument{"unknown option '" + name + "'"};
        }
    }
    return read;
}

bool asksForHelp(const std::vector<std::string>& arguments, const OptionSet& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--") return false;
        if (a == "-h" || a == "--help") return true;
        // Skipping the value keeps a "-h" given as an option's value from counting as a request
        // for help. The "--name=value" form does not equal the name, so nothing is skipped after
        // it.
        if (std::find(options.valued.begin(), options.valued.end(), a) != options.valued.end()) ++i;  // its value
    }
    return false;
}

}  // namespace ohm::cli
