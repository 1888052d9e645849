#pragma once
// The formula: a row of token texts, checked before every evaluation and
// evaluated for given X and Y by rewriting its texts.
#include <array>
#include <cstdint>

#include "platform/text.h"

namespace ohm {

struct App;

inline constexpr int MAX_TOKEN_ENTRIES = 501;

// Entries 0..tokenCount-1 are the formula; the entry at tokenCount and every
// one after it is the empty text.
struct Formula {
    std::array<Text, MAX_TOKEN_ENTRIES> tokens{};
    std::int16_t tokenCount = 0;
    std::int16_t cursor = 0;
};

// The settings an evaluation reads besides the formula. printerEcho is set to
// 0 when an evaluation completes.
struct EvaluationSettings {
    char solverAngleMode = 0;  // character 0: degrees, anything else radians
    std::int16_t printerEcho = 0;
};

struct CheckResult {
    std::int16_t checkFailed = 0;
    std::int16_t errorPosition = 0;
};

struct Evaluation {
    double result = 0;
    bool cancelled = false;
};

// The structural check. On failure it has told the user (message, beep, key)
// before it returns; errorPosition comes back changed only for a fault of one token.
CheckResult checkFormula(App& app, const Formula& formula, std::int16_t errorPosition);

// Evaluates the formula for x and y. Arithmetic faults go through the solver's
// error trap (which sets the solver's error flag); Esc cancels.
Evaluation evaluateFormula(App& app, const Formula& formula, EvaluationSettings& settings, double x, double y);

}  // namespace ohm
