// The number base converter: one whole number typed in binary, octal, decimal
// or hexadecimal, shown in the three other bases on panel lines 3-5. Every
// field takes the whole 32-bit range of its base.
#include <cctype>
#include <cstdint>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "tools/base_digits.h"
#include "tools/tools.h"
#include "shell/type_ahead.h"

namespace ohm {

namespace {

// Field widths: "-2147483648", 32 binary digits, "37777777777", "FFFFFFFF".
constexpr std::int16_t DECIMAL_FIELD = 11;
constexpr std::int16_t BINARY_FIELD = 32;
constexpr std::int16_t OCTAL_FIELD = 11;
constexpr std::int16_t HEX_FIELD = 8;

// The binary groups of the typed digits; each character that is no digit
// beeps, and "Input error." shows on panel line 10.
Text groupsShown(App& app, const BinaryGroups& groups) {
    for (int i = 0; i < groups.refused; ++i) {
        app.platform.sound.beep();
        showOutputLine(app, "Input error.", 10, 0);
    }
    return groups.binary;
}

struct ResultLine {
    const char* label;
    Text value;
};

void showResults(App& app, const ResultLine (&lines)[3]) {
    std::int16_t panelLine = 3;
    for (const ResultLine& line : lines) showOutputLine(app, line.label + line.value, panelLine++, 0);
}

void convert(App& app, const Text& choice) {
    ErrorTrap& trap = app.toolsErrorTrap;
    std::int32_t working = 0;
    if (choice == "D") {
        showOutputLine(app, "Decimal Number : ", 1, 0);
        const Text typed = readField(app, DECIMAL_FIELD);
        trap.step([&] { working = storeLong(textToNumber(typed)); });
        showResults(app, {{"Binary : ", binaryDigits(working)},
                          {"Octal  : ", longToOctalText(working)},
                          {"Hex    : ", longToHexText(working)}});
    } else if (choice == "B") {
        showOutputLine(app, "Binary Number : ", 1, 0);
        const Text typed = readField(app, BINARY_FIELD);
        trap.step([&] { working = binaryValue(typed); });
        showResults(app, {{"Octal   : ", longToOctalText(working)},
                          {"Decimal :", longToText(working)},
                          {"Hex     : ", longToHexText(working)}});
    } else if (choice == "O") {
        showOutputLine(app, "Octal Number : ", 1, 0);
        const Text binary = groupsShown(app, octalGroups(readField(app, OCTAL_FIELD)));
        trap.step([&] { working = binaryValue(binary); });
        showResults(app, {{"Binary  : ", binary},
                          {"Decimal :", longToText(working)},
                          {"Hex     : ", longToHexText(working)}});
    } else if (choice == "H") {
        showOutputLine(app, "Hex Number : ", 1, 0);
        const Text binary = groupsShown(app, hexGroups(readField(app, HEX_FIELD)));
        trap.step([&] { working = binaryValue(binary); });
        showResults(app, {{"Binary  : ", binary},
                          {"Octal   : ", longToOctalText(working)},
                          {"Decimal : ", longToText(working)}});
    }
}

}  // namespace

void convertBases(App& app) {
    clearMenuColumn(app);
    showOutputLine(app, "", 1, 1);
    showOutputLine(app, "(B)inary (O)ctal (D)ecimal or (H)ex ?", 1, 0);
    Text choice = app.platform.waitKey();
    for (char& c : choice) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    convert(app, choice);
    discardTypeAhead(app);
}

}  // namespace ohm
