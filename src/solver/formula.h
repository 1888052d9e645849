#pragma once
// The formula: a row of token texts, checked before every evaluation and
// evaluated for given X and Y by rewriting its texts.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/devices.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/text.h"
#include "shell/constants.h"
#include "shell/error_trap.h"

namespace ohm {

inline constexpr int MAX_TOKEN_ENTRIES = 501;

// Entries 0..tokenCount-1 are the formula; the entry at tokenCount and every
// one after it is the empty text.
struct Formula {
    std::array<Text, MAX_TOKEN_ENTRIES> tokens{};
    std::int16_t tokenCount = 0;
    std::int16_t cursor = 0;
};

// The token vocabulary, exactly as tokens are stored (CP437 bytes, case
// matters, no blanks). Any other text is a typed number.
namespace token {
inline constexpr std::string_view SIN = "Sin";
inline constexpr std::string_view COS = "Cos";
inline constexpr std::string_view TAN = "Tan";
inline constexpr std::string_view ARCTAN = "ArcTan";
inline constexpr std::string_view TEN_POWER = "10^";
inline constexpr std::string_view SQUARE_ROOT = "\xFB";  // √
inline constexpr std::string_view LOG = "Log";
inline constexpr std::string_view LOGE = "Loge";
inline constexpr std::string_view E_POWER = "e^";
inline constexpr std::string_view ABS = "Abs";
inline constexpr std::string_view PLUS = "+";
inline constexpr std::string_view MINUS = "-";
inline constexpr std::string_view TIMES = "*";
inline constexpr std::string_view DIVIDE = "/";
inline constexpr std::string_view PARALLEL = "\\\\";  // two backslashes; the key is one
inline constexpr std::string_view POWER = "^";
inline constexpr std::string_view OPEN_BRACKET = "(";
inline constexpr std::string_view CLOSE_BRACKET = ")";
inline constexpr std::string_view X = "X";
inline constexpr std::string_view Y = "Y";
inline constexpr std::string_view PI = "\xE3";  // π
inline constexpr std::string_view RANDOM = "Rnd#";
inline constexpr std::string_view BLANK = " ";  // the gap opened by Insert
// The key Q writes these two tokens: "^" and the number "2".
inline constexpr std::string_view SQUARE_EXPONENT = "2";
}  // namespace token

enum class TokenClass { Function, Operator, Bracket, Variable, Constant, Random, Number, Placeholder };

struct TokenKind {
    std::string_view text;
    TokenClass tokenClass;
    char key;  // the key that adds it (letters upper case; compare after upper-casing)
};

// Every token with a fixed text, with the key that adds it. Not listed: Q
// (adds "^" then "2"), N (a typed number) and Insert (the blank).
inline constexpr std::array<TokenKind, 22> TOKEN_KINDS = {{
    {token::SIN, TokenClass::Function, 'S'},
    {token::COS, TokenClass::Function, 'C'},
    {token::TAN, TokenClass::Function, 'T'},
    {token::ARCTAN, TokenClass::Function, 'A'},
    {token::TEN_POWER, TokenClass::Function, 'M'},
    {token::SQUARE_ROOT, TokenClass::Function, 'R'},
    {token::LOG, TokenClass::Function, 'L'},
    {token::LOGE, TokenClass::Function, 'H'},
    {token::E_POWER, TokenClass::Function, 'E'},
    {token::ABS, TokenClass::Function, 'B'},
    {token::PLUS, TokenClass::Operator, '+'},
    {token::MINUS, TokenClass::Operator, '-'},
    {token::TIMES, TokenClass::Operator, '*'},
    {token::DIVIDE, TokenClass::Operator, '/'},
    {token::PARALLEL, TokenClass::Operator, '\\'},
    {token::POWER, TokenClass::Operator, '^'},
    {token::OPEN_BRACKET, TokenClass::Bracket, '['},
    {token::CLOSE_BRACKET, TokenClass::Bracket, ']'},
    {token::X, TokenClass::Variable, 'X'},
    {token::Y, TokenClass::Variable, 'Y'},
    {token::PI, TokenClass::Constant, 'P'},
    {token::RANDOM, TokenClass::Random, 'D'},
}};

// The class of a stored token: one of the table above, the blank, or a number.
TokenClass tokenClass(std::string_view text);

// The settings an evaluation reads besides the formula. printerEcho is set to
// 0 when an evaluation completes.
struct EvaluationSettings {
    char solverAngleMode = 0;  // 'R': radians, anything else degrees
    std::int16_t printerEcho = 0;  // 1: the working is printed
};

struct CheckResult {
    std::int16_t checkFailed = 0;
    std::int16_t errorPosition = 0;
    // The fault's text ("Can't have blanks", ...); empty when the formula passes.
    std::string_view fault;
    // The error of an operand's number text that could not be read (it then
    // counted as 0, so the operand fault follows it); 0 when there was none.
    int unreadable = 0;
};

struct Evaluation {
    double result = 0;
    bool cancelled = false;
    // A step of the evaluation failed; the trap has reported it.
    bool faulted = false;
    // The printer failed during the echo: the evaluation ended there and
    // delivered no result (result is meaningless; keep the previous one).
    // printerEcho then stays 1.
    bool printerFailed = false;
    // A bracket's content came to a stand without its ")": it never reduces
    // to one value. The bracket then ended by Esc (cancelled), or at once
    // where the devices do not wait.
    bool neverReduces = false;
};

// The constants a formula reads: PI for the token π, DEGREES_TO_RADIANS for
// the angle functions in degrees.
using FormulaConstants = Constants;

// What an evaluation reaches besides the formula: the trap its faults go
// through, the generator of Rnd#, the key poll through which Esc cancels a
// bracket's reduction, and the printer of the echo.
struct EvaluationDevices {
    ErrorTrap& trap;
    Random& random;
    Printer& printer;
    // The key poll: its inkey (events, then a key without waiting; the
    // empty text when none). Nothing else of the platform is used.
    Platform& keys;
    // Where a bracket's content comes to a stand without its ")" (a round of
    // its reduction changes nothing, so no later one would): true waits for
    // Esc there, as the screens do; false ends the bracket at once, as Esc
    // would. Either way the evaluation says so (neverReduces).
    bool waitWhereStuck = true;
};

// What one evaluation leaves for the next: the work list and its room, the
// texts of the random numbers, and what the tokens last loaded read as. Each
// run of evaluations (the solver's, a test's, a benchmark's) owns one; two
// evaluations never use the same scratch at once. Its room (some 70 KB) is
// made at the first evaluation and then reused without allocation; a copy
// starts empty, as does one assigned to.
class EvaluationScratch {
public:
    struct Space;

    EvaluationScratch();
    EvaluationScratch(const EvaluationScratch&) : EvaluationScratch() {}
    EvaluationScratch& operator=(const EvaluationScratch&);
    ~EvaluationScratch();

    Space& space();

private:
    std::unique_ptr<Space> space_;
};

// The structural check. It tells nobody: a failed check comes back with its
// fault's text, and errorPosition changed only for a fault of one token.
CheckResult checkFormula(const Formula& formula, std::int16_t errorPosition);

// Evaluates the formula for x and y in `scratch`. Arithmetic faults go
// through the trap (and set `faulted`); Esc cancels. With the echo on, the
// working of the evaluation is one printer job, handed over when the
// evaluation ends.
Evaluation evaluateFormula(const EvaluationDevices& devices, const FormulaConstants& constants, const Formula& formula,
                           EvaluationSettings& settings, EvaluationScratch& scratch, double x, double y);

}  // namespace ohm
