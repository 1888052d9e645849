// The register texts in their fields: the limits of what is typed into X,
// the fit of a text that is longer than its field, and what every key's
// action leaves in the register row.
#include "calculator/calculator_core.h"
#include "numbers/number_text.h"

namespace ohm {

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

Text limitXText(const Text& x) {
    const auto d = x.find('D');
    if (d == Text::npos) {
        // At most sixteen digits: the sign position, blanks and the point do
        // not count, so every plain result keeps all the digits it was given.
        std::size_t digits = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (isDigit(x[i]) && ++digits > X_TEXT_LIMIT) return x.substr(0, i);
        return x;
    }
    // After "D": blanks and a sign, then at most three digits; anything else
    // (a point typed into the exponent) ends the exponent.
    std::size_t end = d + 1, digits = 0;
    bool signSeen = false;
    while (end < x.size()) {
        const char ch = x[end];
        if (isDigit(ch)) {
            if (digits == EXPONENT_DIGIT_LIMIT) break;
            ++digits;
        } else if (ch == ' ') {
            if (digits > 0) break;
        } else if ((ch == '-' || ch == '+') && !signSeen && digits == 0) {
            signSeen = true;
        } else {
            break;
        }
        ++end;
    }
    return fitText(x.substr(0, end), X_FIELD_WIDTH);
}

Text fitText(const Text& original, std::size_t width) {
    Text t = original;
    if (t.size() <= width) return t;
    // Characters that change nothing in the value go first.
    if (t[0] == ' ') t.erase(0, 1);
    auto d = t.find('D');
    if (t.size() > width && d != Text::npos && d + 1 < t.size() && t[d + 1] == '+') t.erase(d + 1, 1);
    // Then the last digits of the mantissa.
    while (t.size() > width) {
        d = t.find('D');
        const std::size_t mantissaEnd = d == Text::npos ? t.size() : d;
        if (mantissaEnd == 0) {
            t.resize(width);
            break;
        }
        t.erase(mantissaEnd - 1, 1);
    }
    return t;
}

void controlXLength(CalculatorState& s, ErrorTrap& trap) {
    s.xText = limitXText(s.xText);
    if (s.xText.find('D') == Text::npos) return;
    // A typed exponent beyond the double range: reported, and its last digit dropped.
    while (!trap.step([&] { textToNumber(s.xText); })) {
        const auto d = s.xText.find('D');
        const auto last = s.xText.find_last_of("0123456789");
        if (last == Text::npos || last < d) {
            s.xText.resize(d);
            break;
        }
        s.xText.erase(last, 1);
    }
}

void fitRegisters(CalculatorState& s) {
    Text& z = shownZ(s);
    s.yText = fitText(s.yText, Y_FIELD_WIDTH);
    z = fitText(z, Z_FIELD_WIDTH);
    Text& zOperator = shownZOperator(s);
    if ((z.empty() || z == "0") && !(zOperator.size() > 1 && zOperator[0] == 'y')) zOperator.clear();
}

}  // namespace ohm
