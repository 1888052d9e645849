#pragma once
// Calculator stories on the in-memory screen: keys in, registers, memories
// and screen rows out.
#include <functional>
#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "calculator/calculator_parts.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm::test {

// Runs the calculator inside the main frame, after start-up's settings and
// then `setUp`, until the scripted keys run out. True when it was left by Esc.
inline bool runCalculator(Harness& h, const std::function<void(App&)>& setUp = {}) {
    return h.run([&](App& app) {
        if (setUp) setUp(app);
        drawMainFrame(app);
        runScientificCalculator(app, h.program.calculator);
    });
}

// The settings a story opens the calculator with.
struct Modes {
    bool engineering = false;
    bool rpn = false;
    bool radians = false;
};

// Scripts key parts: an extended key (NUL and scan code) as one key, any other
// text character by character.
inline void script(Harness& h, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (keys::isExtended(part)) h.press(part);
        else h.type(part);
    }
}

// Opens the calculator with `modes` and presses `parts`; true when the
// calculator was left.
inline bool story(Harness& h, const std::vector<std::string>& parts, Modes modes = {}) {
    script(h, parts);
    return runCalculator(h, [modes](App& app) {
        app.settings.engineeringMode = modes.engineering ? std::int16_t{1} : std::int16_t{0};
        app.settings.logicMode = modes.rpn ? std::int16_t{0} : std::int16_t{1};
        app.settings.angleMode = modes.radians ? 'R' : 'D';
    });
}

inline const CalculatorState& state(const Harness& h) { return h.program.calculator.state; }
inline const std::array<double, RESULT_MEMORY_SIZE>& results(const Harness& h) {
    return h.program.calculator.resultMemory;
}

// The newest `n` results.
inline std::vector<double> newest(const Harness& h, std::size_t n) {
    return std::vector<double>(results(h).begin(), results(h).begin() + static_cast<std::ptrdiff_t>(n));
}

// The register fields of row 17 as shown (UTF-8).
inline std::string zField(const Harness& h) { return h.text(17, 2, 23); }
inline std::string yField(const Harness& h) { return h.text(17, 29, 51); }
inline std::string xField(const Harness& h) { return h.text(17, 57, 79); }
// A field's text without its leading blanks.
inline std::string shown(const std::string& field) {
    const auto first = field.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : field.substr(first);
}

}  // namespace ohm::test
