// Engineering notation: register texts with an exponent that is a multiple
// of 3, so that the register row can show the mantissa and an SI prefix label.
#include "calculator/calculator_core.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {

namespace {

Text withoutLeadingBlanks(const Text& t) {
    const auto first = t.find_first_not_of(' ');
    return first == Text::npos ? Text() : t.substr(first);
}

// A number text's own digits: value = 0.digits x 10^point, the sign apart.
struct TextDigits {
    bool negative = false;
    Text digits;  // significant digits, no leading or trailing zeros
    int point = 0;
};

// The digits of a text as doubleToText writes it (a sign position, digits
// with at most one point, perhaps "D" and a signed exponent).
TextDigits digitsOf(const Text& t) {
    TextDigits d;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == ' ')) d.negative = t[i++] == '-';
    int beforePoint = 0;
    bool point = false;
    for (; i < t.size() && t[i] != 'D'; ++i) {
        if (t[i] == '.') {
            point = true;
        } else if (d.digits.empty() && t[i] == '0') {
            if (point) --d.point;  // a zero between the point and the first digit
        } else {
            d.digits += t[i];
            if (!point) ++beforePoint;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    d.point += beforePoint;
    if (i < t.size()) d.point += static_cast<int>(textToNumber(std::string_view(t).substr(i + 1)));
    return d;
}

// The digits written with the point `at` places after the first digit (1 to
// 3): the mantissa, in the form doubleToText gives a number from 1 to below
// 1000.
Text mantissaText(const TextDigits& d, int at) {
    Text m(1, d.negative ? '-' : ' ');
    const auto places = static_cast<std::size_t>(at);
    if (d.digits.size() <= places) {
        m += d.digits;
        m.append(places - d.digits.size(), '0');
    } else {
        m += d.digits.substr(0, places);
        m += '.';
        m += d.digits.substr(places);
    }
    return m;
}

}  // namespace

// The exponent is chosen as the value's own decimal digits stand, and the
// mantissa is those digits with the point moved, so the rewritten text is the
// same decimal number as the text it rewrites.
Text engineeringText(const Text& original) {
    Text t = doubleToText(textToNumber(original));
    if (textToNumber(t) == 0) return t;
    const TextDigits d = digitsOf(t);
    const int exponent = d.point - 1;  // of the first digit

    if (t.find('D') == Text::npos) {
        // A plain text: from 1 to below 1000 it stays, else the exponent
        // becomes the multiple of 3 at or below the first digit's.
        if (exponent >= 0 && exponent < 3) return t;
        const int e = exponent >= 0 ? exponent / 3 * 3 : -((2 - exponent) / 3 * 3);
        return mantissaText(d, exponent - e + 1) + "D" + integerToText(static_cast<std::int16_t>(e));
    }

    // Already in exponent form: move the point so the exponent divides by 3.
    const std::int16_t written = storeInteger(textToNumber(t.substr(t.find('D') + 1)));
    const int r = written % 3;  // with the sign of the exponent
    int shift = 0;
    if (r == 1 || r == -2) shift = 1;
    if (r == 2 || r == -1) shift = 2;
    if (shift == 0) return t;
    const auto e = static_cast<std::int16_t>(written - shift);
    return mantissaText(d, 1 + shift) + "D" + withoutLeadingBlanks(integerToText(e));
}

void formatEngineering(const CalculatorCore& c) {
    if (c.modes.engineeringMode != 1) return;
    CalculatorState& s = c.state;
    for (Text* t : {&s.xText, &s.yText, &shownZ(s)}) {
        c.step([&] {
            Text rewritten = engineeringText(*t);
            *t = std::move(rewritten);
        });
    }
}

const char* prefixLabel(int exponent) {
    for (const PrefixLabel& p : PREFIX_LABELS)
        if (p.exponent == exponent) return p.label;
    return NO_PREFIX_LABEL;
}

RegisterParts splitEngineering(const Text& t) {
    const auto d = t.find('D');
    if (d == Text::npos) return {t, 0};
    double exponent = 0;
    try {
        exponent = textToNumber(std::string_view(t).substr(d + 1));
    } catch (const Fault&) {
        return {t, 0};  // an exponent that cannot be read has no label
    }
    for (const PrefixLabel& p : PREFIX_LABELS)
        if (exponent == p.exponent) return {t.substr(0, d), p.exponent};
    return {t, 0};
}

}  // namespace ohm
