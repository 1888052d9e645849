// The E12 resistor finder: asks for a value, its unit and a tolerance, then
// lists every series and parallel pair of E12 values inside the window,
// eight to a page; a key turns the page and Esc ends the listing.
#include <cstdint>
#include <optional>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/key_table.h"
#include "shell/screen.h"
#include "tools/resistor_pairs.h"
#include "tools/tool_lines.h"
#include "tools/tools.h"
#include "shell/type_ahead.h"

namespace ohm {

namespace {

void clearPanel(App& app) { showOutputLine(app, "", 1, 1); }

// One line of the listing at (row, 24).
void writePair(App& app, int row, const ResistorPair& pair, const Text& unit) {
    app.platform.console.locate(row, 24);
    app.platform.console.write(e12PairLine(pair, unit));
}

// A value typed with a prefix ("4k7", "1M", "470R") in the unit the finder
// searches it in: kilohms for k and M, ohms for R and the smaller prefixes;
// none when it does not come to 1..1000 there.
std::optional<Text> prefixedUnit(const EngineeringReading& reading, double& value) {
    const bool kilo = reading.prefixExponent >= 3;
    const double scaled = kilo ? reading.value / 1000 : reading.value;
    if (!(scaled >= 1 && scaled <= 1000)) return std::nullopt;
    value = scaled;
    return kilo ? Text(1, 'K') : Text();
}

// The wanted value: asked again, silently, until it lies in 1..1000, a text
// that is no value with the field's tone; false when the field was left
// empty. A value typed with a prefix comes with its unit.
bool askValue(App& app, double& value, std::optional<Text>& unit) {
    for (;;) {
        showOutputLine(app, "Enter required value from 1-1000 ", 1, 1);
        const FieldValue typed = readValueField(app, E12_FIELD);
        if (typed.typed.empty()) return false;
        double read = 0;
        if (!app.toolsErrorTrap.step([&] { read = typed.value(); })) continue;
        if (typed.reading.hasPrefix) {
            unit = prefixedUnit(typed.reading, value);
            if (unit) return true;
            continue;
        }
        value = read;
        if (value >= 1 && value <= 1000) return true;
    }
}

// The answers to the unit question; every other key is ignored.
enum class UnitAnswer { Leave, Ohms, Kilohms };

constexpr KeyRow<UnitAnswer> UNIT_KEYS[] = {
    onChar('\x1b', UnitAnswer::Leave),
    onLetter('O', UnitAnswer::Ohms),
    onLetter('K', UnitAnswer::Kilohms),
};

// The question's choices, "(O)Ω (K)Ω or ESC...", clicked.
constexpr ClickRow UNIT_CLICKS[] = {clickChar(6, 24, 27, 'O'), clickChar(6, 29, 32, 'K'), clickChar(6, 37, 42, '\x1b')};

// The unit, "" for ohms or "K" for kilohms; false on Esc.
bool askUnit(App& app, Text& unit) {
    showOutputLine(app, cp437("(O)Ω (K)Ω or ESC..."), 2, 0);
    const UnitAnswer* answer = nullptr;
    while (answer == nullptr) answer = dispatch(UNIT_KEYS, waitKeyOrClick(app, UNIT_CLICKS));
    if (*answer == UnitAnswer::Leave) return false;
    unit.clear();
    if (*answer == UnitAnswer::Kilohms) unit.assign(1, 'K');  // (not = "K": a false -Wrestrict of GCC 12)
    return true;
}

// The tolerance: an empty field reads as 0 and is taken. The field is as
// wide as the value field, so that 0.125 or 12.75 can be typed.
double askTolerance(App& app) {
    double tolerance = 0;
    for (;;) {
        showOutputLine(app, "Enter required tolerance in % (0-20) : ", 3, 0);
        const FieldValue typed = readValueField(app, E12_FIELD);
        app.toolsErrorTrap.step([&] { tolerance = typed.value(); });
        if (tolerance >= 0 && tolerance <= 20) return tolerance;
    }
}

// The pairs eight to a page on rows 7-14, a key between pages; false when
// Esc at a page's end stopped the listing.
bool listPairs(App& app, const std::vector<ResistorPair>& pairs, const Text& unit) {
    int line = 1;
    for (const ResistorPair& pair : pairs) {
        if (line > 8) {
            // A new page: the lines of the one before go, so that no tail of
            // a longer line and no line of an earlier page is left beside it.
            if (waitPageKey(app) == keys::ESC) return false;
            for (std::int16_t panelLine = 3; panelLine <= 10; ++panelLine) showOutputLine(app, "", panelLine, 0);
            line = 1;
        }
        app.toolsErrorTrap.step([&] { writePair(app, line + 6, pair, unit); });
        ++line;
    }
    return true;
}

}  // namespace

void findResistorPairs(App& app) {
    ErrorTrap& trap = app.toolsErrorTrap;
    Console& console = app.platform.console;
    clearMenuColumn(app);
    double value = 0;
    std::optional<Text> prefixUnit;
    Text unit;
    const bool answered = askValue(app, value, prefixUnit) && (prefixUnit || askUnit(app, unit));
    if (!answered) {
        clearPanel(app);
        return;
    }
    if (prefixUnit) unit = *prefixUnit;
    const double tolerance = askTolerance(app);

    clearPanel(app);
    float wanted = 0, percent = 0;
    trap.step([&] {
        const float w = storeSingle(value), p = storeSingle(tolerance);
        wanted = w;
        percent = p;
    });
    trap.step([&] {
        console.locate(5, 24);
        console.write(e12HeadingLine(wanted, unit, percent));
    });

    std::vector<ResistorPair> pairs;
    trap.step([&] { pairs = searchE12Pairs(wanted, percent); });
    if (!listPairs(app, pairs, unit)) {
        clearPanel(app);
        discardTypeAhead(app);
        return;
    }
    app.platform.sound.beep();
    if (pairs.empty()) showOutputLine(app, E12_NO_MATCH, 1, 1);
    waitPageKey(app);
    clearPanel(app);
    discardTypeAhead(app);
}

}  // namespace ohm
