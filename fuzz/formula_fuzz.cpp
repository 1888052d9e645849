// Token lists of the formula vocabulary and typed numbers, up to 500 entries,
// through checkFormula and evaluateFormula with X and Y from the input and a
// keyboard that presses Esc after a bounded number of reads. Every evaluation
// must return, and must agree with the plain array-shifting evaluation in
// result, flags, printed echo and keyboard reads.
//
// Input: byte 0 settings (bit 0 radians, bit 1 echo, bit 2 printer failure),
// byte 1 printer calls before the failure, byte 2 the Esc period, bytes 3-18
// X and Y, then one token per byte (a typed number takes further bytes).
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "solver/evaluation_rig.h"
#include "solver/formula.h"

namespace {

using namespace ohm;

constexpr std::string_view FIXED_NUMBERS[] = {"2", "0", "-1.5", "1E400", "&HFF", "5%", "1D-320", ".5"};
constexpr char NUMBER_CHARACTERS[] = "0123456789.-+EDed&H%#! ,";

double numberAt(const std::uint8_t* data) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const double d = std::bit_cast<double>(bits);
    return std::isfinite(d) ? d : static_cast<double>(static_cast<std::int16_t>(bits & 0xFFFF)) / 8;
}

Formula formulaFrom(const std::uint8_t* data, std::size_t size) {
    Formula f;
    std::size_t at = 0;
    while (at < size && f.tokenCount < MAX_TOKEN_ENTRIES - 1) {
        const std::uint8_t b = data[at++];
        Text t;
        if (b < TOKEN_KINDS.size()) {
            t = Text(TOKEN_KINDS[b].text);
        } else if (b == TOKEN_KINDS.size()) {
            t = Text(token::BLANK);
        } else if (b < 32) {
            t = Text(FIXED_NUMBERS[b % std::size(FIXED_NUMBERS)]);
        } else {
            for (std::size_t length = b % 8 + 1; length > 0 && at < size; --length)
                t += NUMBER_CHARACTERS[data[at++] % (sizeof NUMBER_CHARACTERS - 1)];
        }
        f.tokens[static_cast<std::size_t>(f.tokenCount++)] = t;
    }
    return f;
}

bool same(const rig::Observed& a, const rig::Observed& b) {
    const bool results = a.outcome.printerFailed ||
                         std::bit_cast<std::uint64_t>(a.outcome.result) == std::bit_cast<std::uint64_t>(b.outcome.result);
    return results && a.outcome.cancelled == b.outcome.cancelled &&
           a.outcome.printerFailed == b.outcome.printerFailed && a.errorFlag == b.errorFlag &&
           a.printerEcho == b.printerEcho && a.printed == b.printed && a.reads == b.reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 19) return 0;
    const EvaluationSettings settings{(data[0] & 1) ? 'R' : 'D', static_cast<std::int16_t>((data[0] & 2) ? 1 : 0)};
    const long printerCalls = (data[0] & 4) ? data[1] : -1;
    const int escPeriod = 1 + data[2] % 16;
    const double x = numberAt(data + 3), y = numberAt(data + 11);
    const Formula formula = formulaFrom(data + 19, size - 19);

    const CheckResult check = checkFormula(formula, formula.cursor);
    if (check.checkFailed != 0 && check.checkFailed != 1) std::abort();
    if ((check.checkFailed == 1) != !check.fault.empty()) std::abort();
    if (check.errorPosition < 0 || check.errorPosition > formula.tokenCount) std::abort();
    // Checked or not, every token list evaluates to the end the same way.
    EvaluationScratch scratch;
    const rig::Observed fast = rig::observe(formula, settings, escPeriod, printerCalls, x, y, scratch, rig::evaluate);
    const rig::Observed plain =
        rig::observe(formula, settings, escPeriod, printerCalls, x, y, scratch, rig::modelEvaluation);
    if (!same(fast, plain)) std::abort();
    // A formula the check passes comes down to one value, unless Esc broke
    // out of a bracket.
    if (check.checkFailed == 0 && !plain.outcome.cancelled && !plain.outcome.printerFailed && rig::modelLeftOver)
        std::abort();
    return 0;
}
