#include "cli/arguments.h"

#include "shell/key_table.h"

#include <algorithm>
#include <cctype>

#include "numbers/number_text.h"
#include "platform/fault.h"
#include "shell/key_table.h"
#include "tools/tool_lines.h"

namespace ohm::cli {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when the whole text is one decimal number.
bool decimalSyntax(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            ++digits;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i == t.size()) return true;
    const char letter = upperCased(t[i]);
    if (letter != 'E' && letter != 'D') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size()) return false;
    return std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(), isDigit);
}

std::string quoted(std::string_view what, std::string_view text) {
    return std::string(what) + " '" + std::string(text) + "'";
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return upperCased(text.substr(0, prefix.size())) == upperCased(prefix);
}

}  // namespace

double decimalArgument(std::string_view text, std::size_t longest, std::string_view what) {
    if (!decimalSyntax(text)) throw BadArgument{quoted(what, text) + " is not a number"};
    if (text.size() > longest)
        throw BadArgument{quoted(what, text) + " is longer than " + std::to_string(longest) + " characters"};
    try {
        return textToNumber(text);
    } catch (const Fault&) {
        throw BadArgument{quoted(what, text) + " is too large"};
    }
}

Resistance resistanceArgument(std::string_view text) {
    Resistance r;
    std::string_view number = text;
    if (!number.empty() && (number.back() == 'k' || number.back() == 'K' || number.back() == 'M')) {
        r.unit = number.back() == 'M' ? "M" : "K";
        number.remove_suffix(1);
    }
    r.value = decimalArgument(number, E12_FIELD, "VALUE");
    if (r.value < 1 || r.value > 1000)
        throw BadArgument{quoted("VALUE", text) + " is not from 1 to 1000 (add k or M for kilohms or megohms)"};
    return r;
}

Range rangeArgument(std::string_view text, std::string_view what) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
        throw BadArgument{quoted(what, text) + " is not START:STOP:STEP"};
    // The solver's range fields hold 10 characters each.
    Range r;
    r.start = decimalArgument(text.substr(0, first), 10, std::string(what) + " START");
    r.stop = decimalArgument(text.substr(first + 1, second - first - 1), 10, std::string(what) + " STOP");
    r.step = decimalArgument(text.substr(second + 1), 10, std::string(what) + " STEP");
    return r;
}

BaseNumber baseArgument(std::string_view text) {
    struct Prefix {
        std::string_view text;
        char base;
        std::string_view digits;
        std::int16_t longest;
    };
    static constexpr Prefix PREFIXES[] = {
        {"&H", 'H', "0123456789ABCDEFabcdef", HEX_FIELD}, {"0x", 'H', "0123456789ABCDEFabcdef", HEX_FIELD},
        {"&O", 'O', "01234567", OCTAL_FIELD},             {"0o", 'O', "01234567", OCTAL_FIELD},
        {"0b", 'B', "01", BINARY_FIELD},
    };
    for (const Prefix& p : PREFIXES) {
        if (!startsWithNoCase(text, p.text)) continue;
        const std::string_view digits = text.substr(p.text.size());
        if (digits.empty() || digits.find_first_not_of(p.digits) != std::string_view::npos)
            throw BadArgument{quoted("NUMBER", text) + " holds no " +
                              (p.base == 'H' ? "hexadecimal" : p.base == 'O' ? "octal" : "binary") +
                              " number after " + std::string(p.text)};
        if (digits.size() > static_cast<std::size_t>(p.longest))
            throw BadArgument{quoted("NUMBER", text) + " has more than " + std::to_string(p.longest) + " digits"};
        return {p.base, Text(digits)};
    }
    decimalArgument(text, DECIMAL_FIELD, "NUMBER");
    return {'D', Text(text)};
}

ComplexArgument complexArgument(std::string_view text, std::string_view what) {
    // The complex calculator's entry fields hold 10 characters each.
    constexpr std::size_t FIELD = 10;
    ComplexArgument z;
    const std::size_t at = text.find('@');
    if (at != std::string_view::npos) {
        z.polar = true;
        z.first = decimalArgument(text.substr(0, at), FIELD, std::string(what) + " magnitude");
        z.second = decimalArgument(text.substr(at + 1), FIELD, std::string(what) + " angle");
        return z;
    }
    const std::size_t j = text.find_first_of("jJ");
    if (j == std::string_view::npos) {
        z.first = decimalArgument(text, FIELD, what);
        return z;
    }
    if (j == 0 || (text[j - 1] != '+' && text[j - 1] != '-'))
        throw BadArgument{quoted(what, text) + " is not a+jb, a-jb or m@angle"};
    const std::string imaginary = text[j - 1] == '-' ? "-" + std::string(text.substr(j + 1)) : std::string(text.substr(j + 1));
    z.first = j == 1 ? 0 : decimalArgument(text.substr(0, j - 1), FIELD, std::string(what) + " real part");
    z.second = decimalArgument(imaginary, FIELD, std::string(what) + " imaginary part");
    return z;
}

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
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || a.size() <= 2 || !a.starts_with("--")) {
            read.words.push_back(a);
            continue;
        }
        const std::size_t equals = a.find('=');
        const std::string name = a.substr(0, equals);
        if (read.value(name) || read.flag(name)) throw BadArgument{"option " + name + " is given twice"};
        if (known(options.valued, name)) {
            if (equals != std::string::npos) {
                read.values.emplace_back(name, a.substr(equals + 1));
            } else {
                if (i + 1 == arguments.size()) throw BadArgument{"option " + name + " needs a value"};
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

bool asksForHelp(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments) {
        if (a == "--") return false;
        if (a == "-h" || a == "--help") return true;
    }
    return false;
}

}  // namespace ohm::cli
