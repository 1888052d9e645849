// The voltage divider designer: the number of taps, the voltage at each tap
// as a fraction of the input, the total resistance, then the resistor chain
// from the top down to R1 at the bottom, eight to a page.
#include <cmath>
#include <cstdint>
#include <vector>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/checked_math.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/screen.h"
#include "tools/divider_chain.h"
#include "tools/tool_lines.h"
#include "tools/tools.h"
#include "shell/type_ahead.h"

namespace ohm {

namespace {

void clearPanel(App& app) { showOutputLine(app, "", 1, 1); }

// Says on panel line 10 why an answer was refused, for two seconds with the
// clock stopped; the question is then asked again on a cleared panel.
void refuse(App& app, const Text& why) {
    showOutputLine(app, why, 10, 0);
    const ClockOffGuard clockOff(app.platform);
    app.platform.pause(2);
}

// Asks for the number of taps until it is 0 or more (a text that is no number,
// "2x", is refused by the field and never read as its leading digits); false
// when the field was left empty.
bool askTapCount(App& app, double& taps) {
    for (;;) {
        clearPanel(app);
        showOutputLine(app, "Enter required number of voltage taps : ", 1, 0);
        const FieldValue typed = readValueField(app, TAP_COUNT_FIELD);
        if (typed.typed.empty()) return false;
        // A count is a plain number: its two characters then hold at most 99
        // ("1k" would be a thousand taps).
        if (typed.reading.hasPrefix) {
            app.platform.sound.tone(FIELD_FULL_TONE.hertz, FIELD_FULL_TONE.ticks);
            continue;
        }
        double count = 0;
        app.toolsErrorTrap.step([&] { count = typed.value(); });
        if (count < 0) {
            refuse(app, "Must be 0 or more");
            continue;
        }
        taps = count;
        return true;
    }
}

// Asks for the voltage at tap `tap` until it lies above the tap below it and
// below 1; false when the field was left empty.
bool askTapVoltage(App& app, std::int16_t tap, std::vector<double>& volts) {
    const double below = volts.empty() ? 0 : volts.back();
    for (;;) {
        clearPanel(app);
        showOutputLine(app, "Assuming input voltage is 1 :-", 1, 0);
        showOutputLine(app, "Bottom tap is #1", 2, 0);
        showOutputLine(app, "Enter required voltage at tap #" + integerToText(tap) + " : ", 4, 0);
        const FieldValue typed = readValueField(app, TAP_VOLTAGE_FIELD);
        if (typed.typed.empty()) return false;
        double typedVolts = 0;
        app.toolsErrorTrap.step([&] { typedVolts = checkedAbs(typed.value()); });
        if (below >= typedVolts || typedVolts >= 1) {
            refuse(app, tapVoltageRefusal(below));
            continue;
        }
        volts.push_back(typedVolts);
        return true;
    }
}

// Asks for the total resistance until it is above 0; false when the field was
// left empty.
bool askTotal(App& app, double& total) {
    for (;;) {
        clearPanel(app);
        showOutputLine(app, cp437("Enter required total resistance in Ω : "), 1, 0);
        const FieldValue typed = readValueField(app, TOTAL_FIELD);
        if (typed.typed.empty()) return false;
        double ohms = 0;
        app.toolsErrorTrap.step([&] { ohms = typed.value(); });
        if (!(ohms > 0)) {
            refuse(app, TOTAL_REFUSAL);
            continue;
        }
        total = ohms;
        return true;
    }
}

}  // namespace

void designVoltageDivider(App& app) {
    ErrorTrap& trap = app.toolsErrorTrap;
    clearPanel(app);
    clearMenuColumn(app);

    double taps = 0;
    if (!askTapCount(app, taps)) {
        clearPanel(app);
        return;
    }
    // Two typed characters hold at most 99 taps.
    const std::int16_t resistors = static_cast<std::int16_t>(std::floor(taps) + 1);

    // The tap voltages from the bottom up.
    std::vector<double> volts;
    for (std::int16_t tap = 1; tap <= resistors - 1; ++tap) {
        if (!askTapVoltage(app, tap, volts)) {
            clearPanel(app);
            return;
        }
    }

    double total = 0;
    if (!askTotal(app, total)) {
        clearPanel(app);
        return;
    }
    std::vector<double> chain(static_cast<std::size_t>(resistors), 0.0);
    trap.step([&] { chain = dividerChain(volts, total); });

    std::int16_t line = 3;
    for (std::int16_t j = resistors; j >= 1; --j) {
        showOutputLine(app, DIVIDER_HEADING, 1, 0);
        trap.step([&] {
            showOutputLine(app, dividerResistorLine(j, chain[static_cast<std::size_t>(j - 1)]), line, 0);
        });
        ++line;
        if (line == 11) {
            waitPageKey(app);
            line = 3;
            clearPanel(app);
        }
    }
    waitPageKey(app);
    clearPanel(app);
    discardTypeAhead(app);
}

}  // namespace ohm
