// The number base converter: one whole number typed in binary, octal, decimal
// or hexadecimal, shown in the three other bases on panel lines 3-5. Every
// field takes the whole 32-bit range of its base.
#include <array>
#include <cctype>
#include <cstdint>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "tools/base_digits.h"
#include "tools/tool_lines.h"
#include "tools/tools.h"
#include "shell/type_ahead.h"

namespace ohm {

namespace {

// The binary groups of the typed digits; each character that is no digit
// beeps, and "Input error." shows on panel line 10.
Text groupsShown(App& app, const BinaryGroups& groups) {
    for (int i = 0; i < groups.refused; ++i) {
        app.platform.sound.beep();
        showOutputLine(app, "Input error.", 10, 0);
    }
    return groups.binary;
}

void showResults(App& app, const std::array<Text, 3>& lines) {
    std::int16_t panelLine = 3;
    for (const Text& line : lines) showOutputLine(app, line, panelLine++, 0);
}

void convert(App& app, const Text& choice) {
    ErrorTrap& trap = app.toolsErrorTrap;
    std::int32_t working = 0;
    if (choice == "D") {
        showOutputLine(app, basePrompt('D'), 1, 0);
        const Text typed = readField(app, DECIMAL_FIELD);
        trap.step([&] { working = storeLong(textToNumber(typed)); });
        showResults(app, baseResultLines('D', working, {}));
    } else if (choice == "B") {
        showOutputLine(app, basePrompt('B'), 1, 0);
        const Text typed = readField(app, BINARY_FIELD);
        trap.step([&] { working = binaryValue(typed); });
        showResults(app, baseResultLines('B', working, {}));
    } else if (choice == "O") {
        showOutputLine(app, basePrompt('O'), 1, 0);
        const Text binary = groupsShown(app, octalGroups(readField(app, OCTAL_FIELD)));
        trap.step([&] { working = binaryValue(binary); });
        showResults(app, baseResultLines('O', working, binary));
    } else if (choice == "H") {
        showOutputLine(app, basePrompt('H'), 1, 0);
        const Text binary = groupsShown(app, hexGroups(readField(app, HEX_FIELD)));
        trap.step([&] { working = binaryValue(binary); });
        showResults(app, baseResultLines('H', working, binary));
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
