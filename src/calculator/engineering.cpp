// Engineering notation: register texts with an exponent that is a multiple
// of 3, so that the register row can show the mantissa and an SI prefix label.
#include <cmath>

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

}  // namespace

Text engineeringText(const Text& original) {
    Text t = doubleToText(textToNumber(original));
    const double value = textToNumber(t);
    if (value == 0) return t;

    const auto d = t.find('D');
    if (d == Text::npos) {
        // A plain text: scale by thousands, one step at a time in double precision.
        const bool negative = value < 0;
        double m = std::fabs(value);
        std::int16_t e = 0;
        auto rewrite = [&] { t = doubleToText(negative ? -m : m) + "D" + integerToText(e); };
        if (m >= 1000) {
            while (m >= 1000) {
                m = m / 1000;
                e = static_cast<std::int16_t>(e + 3);
            }
            rewrite();
        }
        if (m < 1) {
            while (m < 1) {
                m = m * 1000;
                e = static_cast<std::int16_t>(e - 3);
            }
            rewrite();
        }
        return t;
    }

    // Already in exponent form: move the point so the exponent divides by 3.
    double mantissa = textToNumber(t.substr(0, d));
    std::int16_t e = storeInteger(textToNumber(t.substr(d + 1)));
    const int r = e % 3;  // with the sign of e
    if (r == 1 || r == -2) {
        mantissa = mantissa * 10;
        e = static_cast<std::int16_t>(e - 1);
    } else if (r == 2 || r == -1) {
        mantissa = mantissa * 100;
        e = static_cast<std::int16_t>(e - 2);
    }
    if (r != 0) t = doubleToText(mantissa) + "D" + withoutLeadingBlanks(integerToText(e));
    return t;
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
