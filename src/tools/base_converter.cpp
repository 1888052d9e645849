// The number base converter: one whole number typed in binary, octal, decimal
// or hexadecimal, shown in the three other bases on panel lines 3-5.
#include <cctype>
#include <cstdint>
#include <string_view>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "tools/tools.h"

namespace ohm {

namespace {

constexpr std::string_view OCTAL_DIGITS = "01234567";
constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

// The binary group of each digit, in digit order.
constexpr std::string_view OCTAL_GROUPS[] = {"000", "001", "010", "011", "100", "101", "110", "111"};
constexpr std::string_view HEX_GROUPS[] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};

// The value of a binary text read from its right end: each "1" adds its power
// of two, any other character counts as 0.
std::int32_t binaryValue(const Text& binary) {
    double value = 0, power = 1;
    for (auto at = binary.rbegin(); at != binary.rend(); ++at) {
        if (*at == '1') value += power;
        power *= 2;
    }
    return storeLong(value);
}

// 31 binary digits of a number, leading zeros kept; a negative number has none set.
Text thirtyOneDigits(std::int32_t number) {
    Text digits;
    std::int64_t left = number;
    for (int i = 30; i >= 0; --i) {
        const std::int64_t power = std::int64_t{1} << i;
        if (power <= left) {
            digits += '1';
            left -= power;
        } else {
            digits += '0';
        }
    }
    return digits;
}

// The binary text of octal or hexadecimal digits, group by group. A character
// that is not a digit adds nothing; each one beeps and shows "Input error.".
template <std::size_t N>
Text groupsOf(App& app, const Text& typed, std::string_view digits, const std::string_view (&groups)[N]) {
    Text binary;
    for (char c : typed) {
        const std::size_t at = digits.find(c);
        if (at == std::string_view::npos) {
            app.platform.sound.beep();
            showOutputLine(app, "Input error.", 10, 0);
        } else {
            binary += groups[at];
        }
    }
    return binary;
}

struct ResultLine {
    const char* label;
    Text value;
};

void showResults(App& app, const ResultLine (&lines)[3]) {
    std::int16_t panelLine = 3;
    for (const ResultLine& line : lines) showOutputLine(app, line.label + line.value, panelLine++, 0);
}

}  // namespace

void convertBases(App& app) {
    ErrorTrap& trap = app.toolsErrorTrap;
    clearMenuColumn(app);
    showOutputLine(app, "", 1, 1);
    showOutputLine(app, "(B)inary (O)ctal (D)ecimal or (H)ex ?", 1, 0);
    Text choice = app.platform.waitKey();
    for (char& c : choice) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    std::int32_t working = 0;
    if (choice == "D") {
        showOutputLine(app, "Decimal Number : ", 1, 0);
        const Text typed = readField(app, 10);
        trap.step([&] { working = storeLong(textToNumber(typed)); });
        showResults(app, {{"Binary : ", thirtyOneDigits(working)},
                          {"Octal  : ", longToOctalText(working)},
                          {"Hex    : ", longToHexText(working)}});
    } else if (choice == "B") {
        showOutputLine(app, "Binary Number : ", 1, 0);
        const Text typed = readField(app, 30);
        trap.step([&] { working = binaryValue(typed); });
        showResults(app, {{"Octal   : ", longToOctalText(working)},
                          {"Decimal :", longToText(working)},
                          {"Hex     : ", longToHexText(working)}});
    } else if (choice == "O") {
        showOutputLine(app, "Octal Number : ", 1, 0);
        const Text binary = groupsOf(app, readField(app, 10), OCTAL_DIGITS, OCTAL_GROUPS);
        trap.step([&] { working = binaryValue(binary); });
        showResults(app, {{"Binary  : ", binary},
                          {"Decimal :", longToText(working)},
                          {"Hex     : ", longToHexText(working)}});
    } else if (choice == "H") {
        showOutputLine(app, "Hex Number : ", 1, 0);
        Text typed = readField(app, 7);
        for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const Text binary = groupsOf(app, typed, HEX_DIGITS, HEX_GROUPS);
        trap.step([&] { working = binaryValue(binary); });
        showResults(app, {{"Binary  : ", binary},
                          {"Octal   : ", longToOctalText(working)},
                          {"Decimal : ", longToText(working)}});
    }
}

}  // namespace ohm
