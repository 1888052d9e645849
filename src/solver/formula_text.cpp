/*
 * Joins a formula's tokens into one text and splits a text back into tokens. Reading runs left to
 * right: at each position a number and the table of spellings compete, and the longest match
 * becomes the next token. What has been stored so far feeds back into the reading, because the
 * last token decides whether a sign belongs to a number or is an operator.
 */
#include "solver/formula_text.h"

#include <array>

namespace ohm {

Text formulaText(const Formula& formula) {
    Text text;
    for (int i = 0; i < formula.tokenCount && i < MAX_TOKEN_ENTRIES; ++i) text += formula.tokens[static_cast<std::size_t>(i)];
    return text;
}

namespace {

// Input in any case ends up as the one stored text, so "sin" becomes "Sin"; tokenClass and
// checkFormula compare exactly and depend on this.
struct Spelling {
    std::string_view written;
    std::string_view stored;
};

// Every way a token may be written. Names are matched in any case; the
// longest spelling that matches wins.
constexpr std::array<Spelling, 27> SPELLINGS = {{
    {"Sin", token::SIN},       {"Cos", token::COS},       {"Tan", token::TAN},
    {"ArcTan", token::ARCTAN}, {"10^", token::TEN_POWER}, {token::SQUARE_ROOT, token::SQUARE_ROOT},
    {"sqrt", token::SQUARE_ROOT}, {"Log", token::LOG},    {"Loge", token::LOGE},
    {"e^", token::E_POWER},    {"Abs", token::ABS},       {"+", token::PLUS},
    {"-", token::MINUS},       {"*", token::TIMES},       {"/", token::DIVIDE},
    {"\\\\", token::PARALLEL}, {"\\", token::PARALLEL},   {"^", token::POWER},
    {"(", token::OPEN_BRACKET}, {"[", token::OPEN_BRACKET}, {")", token::CLOSE_BRACKET},
    {"]", token::CLOSE_BRACKET}, {"X", token::X},         {"Y", token::Y},
    {token::PI, token::PI},    {"pi", token::PI},         {"Rnd#", token::RANDOM},
}};

// Needs at <= text.size(), since the unsigned subtraction would wrap otherwise. Only ASCII letters
// are folded; the bytes of √ and π must match exactly.
bool sameIgnoringCase(std::string_view text, std::size_t at, std::string_view spelling) {
    if (text.size() - at < spelling.size()) return false;
    for (std::size_t i = 0; i < spelling.size(); ++i) {
        char a = text[at + i], b = spelling[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number written at `at`, 0 when none is. A sign is read
// only when signAllowed.
std::size_t numberLength(std::string_view text, std::size_t at, bool signAllowed) {
    std::size_t i = at;
    if (signAllowed && i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) ++digits;
        else if (text[i] == '.' && !point) point = true;
        else break;
    }
    // A lone sign or point is no number, so a "-" before "X" is left for the spelling table to
    // take as the operator.
    if (digits == 0) return 0;
    // The exponent letter counts only when digits follow. In "2e^3" the number ends after "2",
    // which leaves "e^" to be read as a token.
    if (i < text.size() && (text[i] == 'D' || text[i] == 'd' || text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        std::size_t exponentDigits = 0;
        while (j < text.size() && isDigit(text[j])) ++j, ++exponentDigits;
        if (exponentDigits > 0) i = j;
    }
    return i - at;
}

// A sign may start a number at the start and after anything that wants an
// operand on its right.
bool operandWanted(const Formula& f) {
    if (f.tokenCount == 0) return true;
    const TokenClass c = tokenClass(f.tokens[static_cast<std::size_t>(f.tokenCount - 1)]);
    // After a number, a variable or a closing bracket a sign is an operator: "X-3" gives X, -, 3,
    // while "X*-3" gives X, *, -3.
    return c == TokenClass::Operator || c == TokenClass::Function ||
           f.tokens[static_cast<std::size_t>(f.tokenCount - 1)] == token::OPEN_BRACKET;
}

}  // namespace

FormulaReading readFormulaText(std::string_view text) {
    FormulaReading reading;
    Formula& f = reading.formula;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t length = numberLength(text, at, operandWanted(f));
        Text stored(text.substr(at, length));
        for (const Spelling& s : SPELLINGS) {
            // A spelling must be strictly longer than the best match so far. "10^2" reads as "10^"
            // and "2", since three characters beat the number "10"; "Loge" likewise beats "Log".
            if (s.written.size() <= length) continue;
            if (sameIgnoringCase(text, at, s.written)) {
                length = s.written.size();
                stored = Text(s.stored);
            }
        }
        // The last table entry stays empty as the end mark, so at most 500 tokens fit. On a stop,
        // the tokens already read remain in the formula.
        if (length == 0 || f.tokenCount >= MAX_TOKEN_ENTRIES - 1) {
            reading.badAt = at;
            break;
        }
        f.tokens[static_cast<std::size_t>(f.tokenCount)] = stored;
        ++f.tokenCount;
        at += length;
    }
    f.cursor = f.tokenCount;
    return reading;
}

}  // namespace ohm
