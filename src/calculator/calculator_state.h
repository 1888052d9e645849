#pragma once
// The scientific calculator's records: the register state set up at every
// opening, and the two memories that live for the whole run.
//
// The registers hold number texts, not numbers: every operation reads a
// register with textToNumber, computes in double precision and stores the
// result back as doubleToText writes it (rewritten into engineering notation
// when that is on). What the user sees is exactly the stored text.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/text.h"
#include "shell/screen.h"

namespace ohm {

inline constexpr std::size_t RESULT_MEMORY_SIZE = 100;
// The first row of the result box shows results resultsTop .. resultsTop + 3.
inline constexpr std::int16_t RESULTS_TOP_MAX = 96;
inline constexpr std::int16_t MAX_LEVEL = 9;
// An X text without "D" keeps at most this many digits.
inline constexpr std::size_t X_TEXT_LIMIT = 16;
// An exponent typed after "D" keeps at most this many digits.
inline constexpr std::size_t EXPONENT_DIGIT_LIMIT = 3;
// Register fields on row 17: Z columns 2-23, Y 29-51, X 57-79.
inline constexpr std::size_t Z_FIELD_WIDTH = 22;
inline constexpr std::size_t Y_FIELD_WIDTH = 23;
inline constexpr std::size_t X_FIELD_WIDTH = 23;

// Sounded once for every key while the key sound is on: 1100 Hz for a tenth
// of a clock tick.
inline constexpr Tone KEY_TICK{1100, 0.1};

struct PrefixLabel {
    int exponent;
    const char* label;  // five characters
};
inline constexpr PrefixLabel PREFIX_LABELS[] = {
    {3, "Kilo "},  {6, "Mega "},  {9, "Giga "},   {12, "Tera "},  {15, "Peta "},  {18, "Exa  "},
    {-3, "mili "}, {-6, "micro"}, {-9, "nano "},  {-12, "pico "}, {-15, "femto"}, {-18, "atto "},
};
inline constexpr const char* NO_PREFIX_LABEL = "None ";

// A "+" or "-" held back by algebraic precedence, with its left operand.
struct DeferredPair {
    Text operand = "0";
    Text op;
    std::int16_t active = 0;
};

struct CalculatorState {
    Text xText = "0";            // the number being entered, or the last result
    Text yText = "0";            // left operand of pendingOperator
    Text pendingOperator;        // "+ ", "- ", "* ", "/ ", "\\\\", "yⁿ", or after "]" a mark and a blank
    std::int16_t level = 0;      // open parentheses, 0 to MAX_LEVEL
    std::array<Text, 11> zTexts{"0"};  // Z register of each level; entry `level` is shown
    std::array<Text, 11> zOperators;   // "+ " / "- " deferred at level 0, or an opening mark such as "*(2"
    Text deferredOperand = "0";  // left operand of a "+" or "-" held back by precedence
    Text deferredOperator;       // its operator, "+ " or "- "
    std::int16_t deferralActive = 0;
    // Entry n: the pair deferred at level n - 1 when level n was opened, given
    // back when it closes; each level defers its own "+" or "-".
    std::array<DeferredPair, 11> outerDeferrals;
    Text powerBase;              // base saved by the power key
    Text savedOperator;          // operator put aside by the power and percentage keys
    std::int16_t newEntry = 0;   // 1: the next digit or point starts a new X
    std::int16_t soundOn = 0;    // key tick
    std::int16_t resultsTop = 1; // number of the result in the first result row
};

// The Z text of the level shown, and the operator waiting on it.
inline Text& shownZ(CalculatorState& s) { return s.zTexts[static_cast<std::size_t>(s.level)]; }
inline const Text& shownZ(const CalculatorState& s) { return s.zTexts[static_cast<std::size_t>(s.level)]; }
inline Text& shownZOperator(CalculatorState& s) { return s.zOperators[static_cast<std::size_t>(s.level)]; }
inline const Text& shownZOperator(const CalculatorState& s) { return s.zOperators[static_cast<std::size_t>(s.level)]; }

}  // namespace ohm
