// The number base converter: one whole number typed in binary, octal, decimal
// or hexadecimal, shown in the three other bases on panel lines 3-5. Every
// field takes the whole 32-bit range of its base.
#include <cstdint>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "shell/app.h"
#include "shell/key_table.h"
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

void fromDecimal(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, "Decimal Number : ", 1, 0);
    const Text typed = readField(app, DECIMAL_FIELD);
    app.toolsErrorTrap.step([&] { working = storeLong(textToNumber(typed)); });
    showResults(app, {{"Binary : ", binaryDigits(working)},
                      {"Octal  : ", longToOctalText(working)},
                      {"Hex    : ", longToHexText(working)}});
}

void fromBinary(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, "Binary Number : ", 1, 0);
    const Text typed = readField(app, BINARY_FIELD);
    app.toolsErrorTrap.step([&] { working = binaryValue(typed); });
    showResults(app, {{"Octal   : ", longToOctalText(working)},
                      {"Decimal :", longToText(working)},
                      {"Hex     : ", longToHexText(working)}});
}

void fromOctal(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, "Octal Number : ", 1, 0);
    const Text binary = groupsShown(app, octalGroups(readField(app, OCTAL_FIELD)));
    app.toolsErrorTrap.step([&] { working = binaryValue(binary); });
    showResults(app, {{"Binary  : ", binary},
                      {"Decimal :", longToText(working)},
                      {"Hex     : ", longToHexText(working)}});
}

void fromHex(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, "Hex Number : ", 1, 0);
    const Text binary = groupsShown(app, hexGroups(readField(app, HEX_FIELD)));
    app.toolsErrorTrap.step([&] { working = binaryValue(binary); });
    showResults(app, {{"Binary  : ", binary},
                      {"Octal   : ", longToOctalText(working)},
                      {"Decimal : ", longToText(working)}});
}

// The base of the input, by its letter in either case; any other key ends the tool.
constexpr KeyRow<void (*)(App&)> BASES[] = {
    onLetter('D', &fromDecimal),
    onLetter('B', &fromBinary),
    onLetter('O', &fromOctal),
    onLetter('H', &fromHex),
};

}  // namespace

void convertBases(App& app) {
    clearMenuColumn(app);
    showOutputLine(app, "", 1, 1);
    showOutputLine(app, "(B)inary (O)ctal (D)ecimal or (H)ex ?", 1, 0);
    if (const auto convert = dispatch(BASES, app.platform.waitKey())) (*convert)(app);
    discardTypeAhead(app);
}

}  // namespace ohm
