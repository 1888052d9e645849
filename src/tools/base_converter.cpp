// The number base converter: one whole number typed in binary, octal, decimal
// or hexadecimal, shown in the three other bases on panel lines 3-5. Every
// field takes the whole 32-bit range of its base.
#include <array>
#include <cstdint>

#include "numbers/engineering_value.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/console.h"
#include "shell/app.h"
#include "shell/key_table.h"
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

// Only a number that fits 32 bits has result lines (one outside the range is
// reported as an overflow, and the panel shows nothing after the prompt); the
// main menu's Alt-W copies their four forms while they stay in view.
void showResults(App& app, char base, std::int32_t working, const Text& binary, const Text& typed) {
    std::int16_t panelLine = 3;
    for (const Text& line : baseResultLines(base, working, binary)) showOutputLine(app, line, panelLine++, 0);
    app.panelCopy = baseCopyText(base, working, binary, typed);
}

// The decimal field takes a value as every value field does ("4k7" is 4700)
// and the &H and &O forms of the number texts ("&HFF"); any other text
// ("4,7", "12abc") gets the field's tone and the field again, so it is never
// read as its leading digits. An empty field converts 0.
void fromDecimal(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, basePrompt('D'), 1, 0);
    Console& console = app.platform.console;
    const int row = console.cursorRow(), column = console.cursorColumn();
    for (;;) {
        const Text typed = readField(app, DECIMAL_FIELD);
        const std::size_t first = typed.find_first_not_of(' ');
        const bool numberText = first == Text::npos || typed[first] == '&';
        FieldValue field{typed, {}};
        if (!numberText) {
            field.reading = readEngineeringValue(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
            if (field.reading.fault == EngineeringFault::NotANumber) {
                app.platform.sound.tone(FIELD_FULL_TONE.hertz, FIELD_FULL_TONE.ticks);
                writeAt(app, row, column, Text(typed.size() + 1, ' '));
                console.locate(row, column);
                continue;
            }
        }
        if (app.toolsErrorTrap.step(
                [&] { working = storeLong(numberText ? textToNumber(typed) : field.value()); }))
            showResults(app, 'D', working, {}, typed);
        return;
    }
}

void fromBinary(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, basePrompt('B'), 1, 0);
    const Text typed = readField(app, BINARY_FIELD);
    if (app.toolsErrorTrap.step([&] { working = binaryValue(typed); })) showResults(app, 'B', working, {}, typed);
}

// Octal or hexadecimal: the typed digits become binary groups, which the
// result lines show too.
template <char Base, BinaryGroups (*Groups)(const Text&), std::int16_t Field>
void fromGroups(App& app) {
    std::int32_t working = 0;
    showOutputLine(app, basePrompt(Base), 1, 0);
    const Text typed = readField(app, Field);
    const Text binary = groupsShown(app, Groups(typed));
    if (app.toolsErrorTrap.step([&] { working = binaryValue(binary); })) showResults(app, Base, working, binary, typed);
}

// The base of the input, by its letter in either case; any other key ends the tool.
constexpr KeyRow<void (*)(App&)> BASES[] = {
    onLetter('D', &fromDecimal),
    onLetter('B', &fromBinary),
    onLetter('O', &fromGroups<'O', octalGroups, OCTAL_FIELD>),
    onLetter('H', &fromGroups<'H', hexGroups, HEX_FIELD>),
};

// The question's choices, "(B)inary (O)ctal (D)ecimal or (H)ex ?", clicked;
// a click elsewhere is waited past, as it is no key.
constexpr ClickRow BASE_CLICKS[] = {
    clickChar(5, 24, 31, 'B'), clickChar(5, 33, 39, 'O'), clickChar(5, 41, 49, 'D'), clickChar(5, 54, 58, 'H'),
};

}  // namespace

void convertBases(App& app) {
    clearMenuColumn(app);
    showOutputLine(app, "", 1, 1);
    showOutputLine(app, "(B)inary (O)ctal (D)ecimal or (H)ex ?", 1, 0);
    if (const auto convert = dispatch(BASES, waitKeyOrClick(app, BASE_CLICKS))) (*convert)(app);
    discardTypeAhead(app);
}

}  // namespace ohm
