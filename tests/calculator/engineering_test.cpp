// Engineering notation and the texts' fit in their fields, as pure functions
// of register texts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "calculator/calculator_parts.h"
#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {
namespace {

// Takes each value through the whole chain: doubleToText, engineeringText, splitEngineering and
// prefixLabel. A wrong label can therefore come from an earlier step, and the text and mantissa
// checks show which.
TEST(EngineeringText, RewritesEachValueAsTheTableSays) {
    struct Case {
        double value;
        const char* text;
        const char* mantissa;
        const char* label;
    };
    // The exponent becomes a multiple of three and the point moves to match: 1.5E+17 turns into
    // 150D15. A plain number gets a blank before a positive exponent, as in " 4.7D 3", while "
    // 1.5D+18" already has a fitting exponent and keeps its plus. 2E+25 becomes " 20D24", but 24
    // has no label, so the split hands back the whole text as mantissa.
    const Case cases[] = {
        {0, " 0", " 0", "None "},
        {47, " 47", " 47", "None "},
        {999.5, " 999.5", " 999.5", "None "},
        {1000, " 1D 3", " 1", "Kilo "},
        {4700, " 4.7D 3", " 4.7", "Kilo "},
        {-4700, "-4.7D 3", "-4.7", "Kilo "},
        {0.5, " 500D-3", " 500", "mili "},
        {0.0000047, " 4.7D-6", " 4.7", "micro"},
        {1.5E+17, " 150D15", " 150", "Peta "},
        {1.5E-17, " 15D-18", " 15", "atto "},
        {1E-16, " 100D-18", " 100", "atto "},
        {1.5E+20, " 150D18", " 150", "Exa  "},
        {2E+25, " 20D24", " 20D24", "None "},
        {1.5E+18, " 1.5D+18", " 1.5", "Exa  "},
        {1.5E+12, " 1.5D 12", " 1.5", "Tera "},
        {-2.2E-12, "-2.2D-12", "-2.2", "pico "},
        {1E+16, " 10D15", " 10", "Peta "},
        {-1.5E-16, "-150D-18", "-150", "atto "},
        // The mantissa is the value's own digits with the point moved.
        {8200, " 8.2D 3", " 8.2", "Kilo "},
        {0.07, " 70D-3", " 70", "mili "},
        {8.2E-9, " 8.2D-9", " 8.2", "nano "},
        {0.56, " 560D-3", " 560", "mili "},
        {1234567890123456, " 1.234567890123456D 15", " 1.234567890123456", "Peta "},
        {0.001234567890123456, " 1.234567890123456D-03", " 1.234567890123456", "mili "},
        {1.234567890123456E+20, " 123.4567890123456D18", " 123.4567890123456", "Exa  "},
        {-4.7E-17, "-47D-18", "-47", "atto "},
    };
    for (const Case& c : cases) {
        const Text text = engineeringText(doubleToText(c.value));
        EXPECT_EQ(text, c.text) << c.value;
        const RegisterParts parts = splitEngineering(text);
        EXPECT_EQ(parts.mantissa, c.mantissa) << c.value;
        // Both sides are C strings, so STREQ is needed to compare their characters; EXPECT_EQ
        // would compare addresses.
        EXPECT_STREQ(prefixLabel(parts.exponent), c.label) << c.value;
    }
}

// The inputs are texts as a user may type them, not as doubleToText writes them: leading zeros go,
// "47D2" is read as 4700 before it is rewritten, and a blank inside the exponent is skipped.
TEST(EngineeringText, FirstRewritesTheTextAsItsOwnValue) {
    EXPECT_EQ(engineeringText("0"), " 0");
    EXPECT_EQ(engineeringText("007"), " 7");
    EXPECT_EQ(engineeringText("-05"), "-5");
    EXPECT_EQ(engineeringText("1D-3"), " 1D-3");
    EXPECT_EQ(engineeringText("47D2"), " 4.7D 3");
    EXPECT_EQ(engineeringText(" 1D- 3"), " 1D-3");
}

// 1D999 is beyond the range of a double. Without the ADD_FAILURE after the call, a version that
// raised nothing would pass.
TEST(EngineeringText, AnUnreadableTextRaisesOverflow) {
    try {
        engineeringText("1D999");
        ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
        EXPECT_EQ(f.number, ERR_OVERFLOW);
    }
}

// Over values of every size and kind: the rewritten text reads back as
// exactly the value the text with engineering notation off reads as, fits
// the X field, and where it shows a label its mantissa lies from 1 to below
// 1000.
TEST(EngineeringText, ReadsBackAsTheValueOfThePlainTextAndFitsTheField) {
    // The fixed seed repeats the same values on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    // The upper end keeps the product finite: a mantissa below 10 times 1E307 stays below 1E308.
    std::uniform_int_distribution<int> exponent(-299, 307);
    for (int i = 0; i < 40000; ++i) {
        double value;
        // The remainder keeps the sign of the exponent, so case 0 spans 1E-24 to 1E24, where plain
        // digits and exponents meet. Case 2 makes numbers with few digits, and the last case takes
        // any bit pattern, very small values included.
        switch (i % 4) {
            case 0: value = mantissa(random) * std::pow(10.0, exponent(random) % 25); break;
            case 1: value = mantissa(random) * std::pow(10.0, exponent(random)); break;
            case 2: value = std::round(mantissa(random) * 1000) * std::pow(10.0, exponent(random) % 20); break;
            default: value = std::bit_cast<double>(random()); break;
        }
        // Random bits can also be an infinity or not a number, and the rounding in case 2 can give
        // 0; none of these has a mantissa to check.
        if (value == 0 || !std::isfinite(value)) continue;
        const Text plain = doubleToText(value);
        const Text text = engineeringText(plain);
        ASSERT_LE(text.size(), X_FIELD_WIDTH) << text;
        // Comparing bits demands the same double, not just a close one. The yardstick is the plain
        // text and not `value`, because a double can need 17 digits and the text may already have
        // rounded it.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(textToNumber(text)), std::bit_cast<std::uint64_t>(textToNumber(plain)))
            << plain << " became " << text;
        const RegisterParts parts = splitEngineering(text);
        // An exponent of 0 means that no label applies, and the mantissa may then carry its own
        // exponent, as " 20D24" does, so the range holds only for the others.
        if (parts.exponent != 0) {
            const double m = std::fabs(textToNumber(parts.mantissa));
            EXPECT_GE(m, 1) << text;
            EXPECT_LT(m, 1000) << text;
        }
    }
}

// A label needs a whole exponent that is a multiple of three and no larger than 18. For 16, 21,
// "3.5" or a bare "D" the text comes back uncut with exponent 0.
TEST(SplitEngineering, TakesOnlyTheExponentsOfTheLabels) {
    struct Case {
        const char* text;
        const char* mantissa;
        int exponent;
    };
    const Case cases[] = {
        {" 4.7D-6", " 4.7", -6}, {" 12.5", " 12.5", 0},     {" 1D21", " 1D21", 0},
        {" 1.5D+16", " 1.5D+16", 0}, {"1D3", "1", 3},       {"1D 3", "1", 3},
        {"1D+3", "1", 3},        {"1D3.5", "1D3.5", 0},     {"1D- 3", "1", -3},
        {"2D", "2D", 0},         {" 150D18", " 150", 18},   {" 15D-18", " 15", -18},
    };
    for (const Case& c : cases) {
        const RegisterParts parts = splitEngineering(c.text);
        EXPECT_EQ(parts.mantissa, c.mantissa) << c.text;
        EXPECT_EQ(parts.exponent, c.exponent) << c.text;
    }
}

// Signs, blanks and the point do not count towards the sixteen digits, but a leading zero does:
// "0." keeps only fifteen digits after it, "-." sixteen. The exponent keeps three digits and ends
// at a point, and an unfinished "1D" or "1D-" stays as typed.
TEST(LimitXText, KeepsSixteenDigitsAndAShortExponent) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"12345678901234567", "1234567890123456"},
        {"1234567890123456", "1234567890123456"},
        {" 1234567890123456", " 1234567890123456"},  // a sixteen-digit result keeps its last digit
        {"-1234567890123456", "-1234567890123456"},
        {"- 1234567890123456", "- 1234567890123456"},
        {" .3333333333333333", " .3333333333333333"},
        {"-.12345678901234567", "-.1234567890123456"},
        {"0.12345678901234567", "0.123456789012345"},
        {"- 12.5", "- 12.5"},
        {"1D1234", "1D123"},
        {"1D-1234", "1D-123"},
        {"1D3.5", "1D3"},
        {"1D.", "1D"},
        {"1D", "1D"},
        {"1D-", "1D-"},
        {" 1D- 3", " 1D- 3"},
        {" 1.5D+18", " 1.5D+18"},
        {"-1234567890123456D-308", "-1234567890123456D-308"},
        {"-1.234567890123456D-308", "-1.234567890123456D-308"},
    };
    for (const Case& c : cases) EXPECT_EQ(limitXText(c.typed), c.kept) << c.typed;
}

// Characters are given up in order of cost: first the sign blank, then the "+" of the exponent,
// and only then digits from the end of the mantissa. Those digits are cut, not rounded: a mantissa
// ending in 456 ends in 45, not 46.
TEST(FitText, ShortensOnlyWhatDoesNotFitAndKeepsTheExponent) {
    struct Case {
        const char* text;
        std::size_t width;
        const char* fitted;
    };
    const Case cases[] = {
        {" 12.5", 22, " 12.5"},
        {" 1.234567890123456D-308", 23, " 1.234567890123456D-308"},
        {" 1.234567890123456D-308", 22, "1.234567890123456D-308"},
        {"-1.234567890123456D+308", 22, "-1.234567890123456D308"},
        {"-1.234567890123456D-308", 22, "-1.23456789012345D-308"},
        {"-123.4567890123456D-309", 22, "-123.456789012345D-309"},
        {"-1.234567890123456D-308", 20, "-1.234567890123D-308"},
    };
    for (const Case& c : cases) {
        const Text fitted = fitText(c.text, c.width);
        EXPECT_EQ(fitted, c.fitted) << c.text;
        EXPECT_LE(fitted.size(), c.width);
    }
    // Dropping the sign blank or the "+" changes nothing in the value.
    EXPECT_EQ(textToNumber(fitText(" 1.234567890123456D-308", 22)), textToNumber(" 1.234567890123456D-308"));
    EXPECT_EQ(textToNumber(fitText("-1.234567890123456D+308", 22)), textToNumber("-1.234567890123456D+308"));
}

}  // namespace
}  // namespace ohm
