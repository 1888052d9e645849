// The token classes and the structural check of a formula.
#include "solver/formula.h"

#include <algorithm>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {

TokenClass tokenClass(std::string_view text) {
    for (const TokenKind& kind : TOKEN_KINDS)
        if (kind.text == text) return kind.tokenClass;
    return text == token::BLANK ? TokenClass::Placeholder : TokenClass::Number;
}

namespace {

// The tokens whose right neighbour must be an operand, in the order they are tested.
constexpr std::array<std::string_view, 11> OPERAND_TAKERS = {
    token::SIN, token::COS, token::TAN, token::ARCTAN, token::SQUARE_ROOT, token::LOG,
    token::LOGE, token::E_POWER, token::POWER, token::ABS, token::TEN_POWER,
};

constexpr std::string_view BLANKS_FAULT = "Can't have blanks";
constexpr std::string_view OPERAND_FAULT = "Operand must be a number, variable, bracket or Rnd#";
constexpr std::string_view BRACKETS_FAULT = "Brackets don't match";

// Entry k of the table; the end entry (or past the table) is the empty text.
std::string_view entry(const Formula& formula, int k) {
    return k < MAX_TOKEN_ENTRIES ? std::string_view(formula.tokens[static_cast<std::size_t>(k)]) : std::string_view();
}

// A text that cannot be read (too large, a clashing type character) has no
// value and counts as zero; `unreadable` takes its error.
bool acceptableOperand(std::string_view next, int& unreadable) {
    if (next == token::OPEN_BRACKET || next == token::X || next == token::Y || next == token::RANDOM ||
        next == token::PI)
        return true;
    try {
        return textToNumber(next) != 0;
    } catch (const Fault& f) {
        unreadable = f.number;
        return false;
    }
}

}  // namespace

CheckResult checkFormula(const Formula& formula, std::int16_t errorPosition) {
    int opening = 0, closing = 0;
    const int last = std::clamp<int>(formula.tokenCount, 0, MAX_TOKEN_ENTRIES - 1);
    for (int k = 0; k <= last; ++k) {
        const std::string_view t = entry(formula, k);
        if (t == token::OPEN_BRACKET) {
            ++opening;
        } else if (t == token::CLOSE_BRACKET) {
            ++closing;
        } else if (t == token::BLANK) {
            return {1, static_cast<std::int16_t>(k), BLANKS_FAULT, 0};
        } else if (std::find(OPERAND_TAKERS.begin(), OPERAND_TAKERS.end(), t) != OPERAND_TAKERS.end()) {
            int unreadable = 0;
            if (!acceptableOperand(entry(formula, k + 1), unreadable))
                return {1, static_cast<std::int16_t>(k + 1), OPERAND_FAULT, unreadable};
        }
    }
    if (opening != closing) return {1, errorPosition, BRACKETS_FAULT, 0};
    return {0, errorPosition, {}, 0};
}

}  // namespace ohm
