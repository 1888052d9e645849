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
#include "shell/screen.h"
#include "tools/tools.h"

namespace ohm {

namespace {

// Raised for a tap count below 0: there is no chain of that many resistors.
constexpr int ERR_SUBSCRIPT_OUT_OF_RANGE = 9;

void clearPanel(App& app) { showOutputLine(app, "", 1, 1); }

// Asks for the voltage at tap `tap` until it lies above the tap below it and
// below 1; false when the field was left empty.
bool askTapVoltage(App& app, std::int16_t tap, std::vector<double>& volts, double& typedVolts) {
    const std::size_t t = static_cast<std::size_t>(tap);
    for (;;) {
        clearPanel(app);
        showOutputLine(app, "Assuming input voltage is 1 :-", 1, 0);
        showOutputLine(app, "Bottom tap is #1", 2, 0);
        showOutputLine(app, "Enter required voltage at tap #" + integerToText(tap) + " : ", 4, 0);
        const Text typed = readField(app, 12);
        if (typed.empty()) return false;
        app.toolsErrorTrap.step([&] { typedVolts = checkedAbs(textToNumber(typed)); });
        if (volts[t - 1] >= typedVolts || typedVolts >= 1) {
            showOutputLine(app, "Must be greater than " + doubleToText(volts[t - 1]) + " and less than 1", 10, 0);
            app.platform.setClockEvent(false);
            app.platform.pause(2);
            app.platform.setClockEvent(true);
            continue;
        }
        volts[t] = typedVolts;
        return true;
    }
}

}  // namespace

void designVoltageDivider(App& app) {
    ErrorTrap& trap = app.toolsErrorTrap;
    clearPanel(app);
    clearMenuColumn(app);

    showOutputLine(app, "Enter required number of voltage taps : ", 1, 0);
    const Text typedTaps = readField(app, 2);
    if (typedTaps.empty()) {
        clearPanel(app);
        return;
    }
    double taps = 0;
    trap.step([&] { taps = textToNumber(typedTaps); });
    if (taps < 0) {
        trap.report(ERR_SUBSCRIPT_OUT_OF_RANGE);
        clearPanel(app);
        return;
    }
    // Two typed characters hold at most 99 taps.
    const std::int16_t resistors = static_cast<std::int16_t>(std::floor(taps) + 1);
    const std::size_t n = static_cast<std::size_t>(resistors);

    // Voltages from the bottom of the chain (0) to the input (1).
    std::vector<double> volts(n + 2, 0.0);
    double typedVolts = 0;
    for (std::int16_t tap = 1; tap <= resistors - 1; ++tap) {
        if (!askTapVoltage(app, tap, volts, typedVolts)) {
            clearPanel(app);
            return;
        }
    }

    clearPanel(app);
    showOutputLine(app, cp437("Enter required total resistance in Ω : "), 1, 0);
    const Text typedTotal = readField(app, 5);
    if (typedTotal.empty()) {
        clearPanel(app);
        return;
    }

    double total = 0, current = 0;
    trap.step([&] { total = textToNumber(typedTotal); });
    trap.step([&] { current = checkedDivide(1, total); });
    std::vector<double> ohms(n + 2, 0.0);
    double sum = 0;
    trap.step([&] { ohms[1] = checkedDivide(volts[1], current); });
    sum = ohms[1];
    volts[n] = 1;
    for (std::size_t j = 2; j <= n; ++j) {
        trap.step([&] { ohms[j] = checkedAbs(checkedSubtract(checkedDivide(volts[j], current), sum)); });
        trap.step([&] { sum = checkedAdd(sum, ohms[j]); });
    }

    std::int16_t line = 3;
    for (std::int16_t j = resistors; j >= 1; --j) {
        showOutputLine(app, "R1 is at the bottom of the divider chain", 1, 0);
        trap.step([&] {
            const Text shown = singleToText(storeSingle(ohms[static_cast<std::size_t>(j)]));
            showOutputLine(app, "R" + integerToText(j) + " =" + shown + cp437("Ω"), line, 0);
        });
        ++line;
        if (line == 11) {
            app.platform.waitKey();
            line = 3;
            clearPanel(app);
        }
    }
    app.platform.waitKey();
    clearPanel(app);
}

}  // namespace ohm
