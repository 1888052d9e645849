// The E12 resistor finder: asks for a value, its unit and a tolerance, then
// lists every series and parallel pair of E12 values inside the window,
// eight to a page; a key turns the page and Esc ends the listing.
#include <cctype>
#include <cstdint>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "tools/resistor_pairs.h"
#include "tools/tool_lines.h"
#include "tools/tools.h"
#include "shell/type_ahead.h"

namespace ohm {

namespace {

void clearPanel(App& app) { showOutputLine(app, "", 1, 1); }

Text upper(Text key) {
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// One line of the listing at (row, 24).
void writePair(App& app, int row, const ResistorPair& pair, const Text& unit) {
    app.platform.console.locate(row, 24);
    app.platform.console.write(e12PairLine(pair, unit));
}

}  // namespace

void findResistorPairs(App& app) {
    ErrorTrap& trap = app.toolsErrorTrap;
    Console& console = app.platform.console;
    clearMenuColumn(app);

    // The wanted value: asked again, silently, until it lies in 1..1000.
    double value = 0;
    for (;;) {
        showOutputLine(app, "Enter required value from 1-1000 ", 1, 1);
        const Text typed = readField(app, E12_FIELD);
        if (typed.empty()) {
            clearPanel(app);
            return;
        }
        trap.step([&] { value = textToNumber(typed); });
        if (value >= 1 && value <= 1000) break;
    }

    showOutputLine(app, cp437("(O)Ω (K)Ω or ESC..."), 2, 0);
    Text unit;
    for (;;) {
        const Text key = upper(app.platform.waitKey());
        if (key == keys::ESC) {
            clearPanel(app);
            return;
        }
        if (key == "O") break;
        if (key == "K") {
            unit.assign(1, 'K');  // (not = "K": a false -Wrestrict of GCC 12)
            break;
        }
    }

    // The tolerance: an empty field reads as 0 and is taken. The field is as
    // wide as the value field, so that 0.125 or 12.75 can be typed.
    double tolerance = 0;
    for (;;) {
        showOutputLine(app, "Enter required tolerance in % (0-20) : ", 3, 0);
        const Text typed = readField(app, E12_FIELD);
        trap.step([&] { tolerance = textToNumber(typed); });
        if (tolerance >= 0 && tolerance <= 20) break;
    }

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
    int line = 1;
    for (const ResistorPair& pair : pairs) {
        if (line > 8) {
            // A new page: the lines of the one before go, so that no tail of
            // a longer line and no line of an earlier page is left beside it.
            if (app.platform.waitKey() == keys::ESC) {
                clearPanel(app);
                discardTypeAhead(app);
                return;
            }
            for (std::int16_t panelLine = 3; panelLine <= 10; ++panelLine) showOutputLine(app, "", panelLine, 0);
            line = 1;
        }
        trap.step([&] { writePair(app, line + 6, pair, unit); });
        ++line;
    }
    app.platform.sound.beep();
    if (pairs.empty()) showOutputLine(app, E12_NO_MATCH, 1, 1);
    app.platform.waitKey();
    clearPanel(app);
    discardTypeAhead(app);
}

}  // namespace ohm
