// The token classes and the structural check of a formula.
#include "solver/formula.h"

#include <algorithm>
#include <cstdint>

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
constexpr std::string_view OPERATOR_FAULT = "Operator expected";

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

// The reduction of the evaluator, walked on the kinds of the tokens alone:
// where it would stop with tokens left over, an operand stands where an
// operator is expected ("3" "4", "2" "Sin" "30"). Each cell remembers the
// token it started as.
class ReductionWalk {
public:
    explicit ReductionWalk(const Formula& formula) {
        n_ = std::clamp<int>(formula.tokenCount, 0, MAX_TOKEN_ENTRIES - 1);
        for (int k = 0; k <= n_; ++k) {
            const std::string_view t = formula.tokens[static_cast<std::size_t>(k)];
            cells_[static_cast<std::size_t>(k)] = {kindOf(t), static_cast<std::int16_t>(k)};
        }
    }

    // The index of the token where an operator is expected, or -1 when the
    // reduction comes down to one value (or, for a bracket that can never
    // close, waits for Esc as it always has).
    int operatorExpected() {
        for (int i = n_; i >= 0; --i) {
            if (cell(i).kind != Kind::Open) continue;
            while (true) {
                const bool changed = reduceOnce(i);
                if (cell(i + 2).kind == Kind::Close) break;
                if (changed) continue;
                const Kind first = cell(i + 1).kind, second = cell(i + 2).kind;
                if (first != Kind::Open && first != Kind::Close && (second == Kind::Value || second == Kind::Function))
                    return cell(i + 2).origin;
                return -1;
            }
            remove(i);
            remove(i + 1);
        }
        for (int r = 0, m = n_; r <= m && reduceOnce(-1); ++r) {
        }
        bool leftOver = false;
        for (int k = 1; k <= n_; ++k) leftOver = leftOver || cell(k).kind != Kind::Empty;
        if (!leftOver) return -1;
        // Where the operator would stand: the first entry after the value.
        for (int k = 1; k <= n_; ++k)
            if (cell(k).origin >= 0) return cell(k).origin;
        return -1;
    }

private:
    // Value: a number, a variable, a constant or Rnd#; Empty: the empty text.
    enum class Kind : std::uint8_t { Empty, Value, Function, Operator, Open, Close };
    struct Cell {
        Kind kind = Kind::Empty;
        std::int16_t origin = -1;
    };

    static Kind kindOf(std::string_view t) {
        if (t.empty()) return Kind::Empty;
        if (t == token::OPEN_BRACKET) return Kind::Open;
        if (t == token::CLOSE_BRACKET) return Kind::Close;
        switch (tokenClass(t)) {
            case TokenClass::Function: return Kind::Function;
            case TokenClass::Operator: return Kind::Operator;
            default: return Kind::Value;
        }
    }

    Cell& cell(int p) { return cells_[static_cast<std::size_t>(p)]; }

    // Every later entry moves down by one, up to the one just past the end.
    void remove(int p) {
        for (int j = p; j <= n_; ++j) cell(j) = cell(j + 1);
        --n_;
    }

    // A function takes the entry after it; one that fails stays a value too.
    bool applyFunction(int q) {
        if (cell(q).kind != Kind::Function) return false;
        cell(q).kind = Kind::Value;
        remove(q + 1);
        return true;
    }

    bool reduceOnce(int i) {
        bool changed = applyFunction(i + 1);
        changed = applyFunction(i + 3) || changed;
        if (cell(i + 2).kind != Kind::Operator) return changed;
        cell(i + 1).kind = Kind::Value;
        remove(i + 2);
        remove(i + 2);
        return true;
    }

    // The table, and room past it for what a reduction reads beyond the end.
    std::array<Cell, MAX_TOKEN_ENTRIES + 6> cells_{};
    int n_ = 0;
};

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
    if (const int k = ReductionWalk(formula).operatorExpected(); k >= 0)
        return {1, static_cast<std::int16_t>(k), OPERATOR_FAULT, 0};
    return {0, errorPosition, {}, 0};
}

}  // namespace ohm
