// Random values of every magnitude, denormals included, against digits taken
// from the C library's exact decimal expansion and its shortest form.
#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {
namespace {

struct Decimal {
    std::string digits;  // significant digits, no trailing zeros
    int point;           // value = 0.digits x 10^point
};

// The exact expansion of a positive finite double (at most 767 significant
// digits, so 800 are exact).
Decimal exactDecimal(double value) {
    static char buf[1024];
    std::snprintf(buf, sizeof buf, "%.800e", value);
    Decimal d;
    d.digits += buf[0];
    const char* p = buf + 2;
    while (*p != 'e') d.digits += *p++;
    d.point = std::atoi(p + 1) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Half-up rounding to `count` digits looks at the next digit alone.
Decimal roundHalfUp(Decimal d, std::size_t count) {
    if (d.digits.size() > count) {
        const bool up = d.digits[count] >= '5';
        d.digits.resize(count);
        if (up) {
            std::size_t i = count;
            while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
            if (i == 0) {
                d.digits.insert(d.digits.begin(), '1');
                d.digits.pop_back();
                ++d.point;
            } else {
                ++d.digits[i - 1];
            }
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

double decimalValue(const Decimal& d) {
    const std::string text = "0." + d.digits + "e" + std::to_string(d.point);
    return std::strtod(text.c_str(), nullptr);
}

// The library's shortest decimal that reads back as a positive value.
template <typename Real>
Decimal shortestDecimal(Real value) {
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific).ptr;
    *end = '\0';  // for atoi
    Decimal d;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    // The exponent's digits end at `end`: the buffer holds no terminator.
    int exponent = 0;
    const char* digits = p + 1 < end && p[1] == '+' ? p + 2 : p + 1;
    std::from_chars(digits, end, exponent);
    d.point = exponent + 1;
    return d;
}

// The digits a text shows: the shortest decimal that reads back as the
// value when it has at most `places` digits (of two such of `places` digits,
// the rounding's), else the rounding.
template <typename Real, typename ReadsBack>
Decimal expectedDigits(Real value, const Decimal& rounded, int places, ReadsBack readsBack) {
    const Decimal shortest = shortestDecimal(value);
    const auto count = static_cast<int>(shortest.digits.size());
    if (count == places && readsBack(rounded)) return rounded;
    if (count <= places && readsBack(shortest)) return shortest;
    return rounded;
}

Decimal expectedDouble(double magnitude) {
    return expectedDigits(magnitude, roundHalfUp(exactDecimal(magnitude), 16), 16,
                          [&](const Decimal& d) { return decimalValue(d) == magnitude; });
}

// A single's text reads back as the double nearest to it, stored as a single.
bool readsBackAsSingle(const Decimal& d, float magnitude) {
    const double back = decimalValue(d);
    return back <= FLT_MAX && static_cast<float>(back) == magnitude;
}

Decimal expectedSingle(float magnitude) {
    return expectedDigits(magnitude, roundHalfUp(roundHalfUp(exactDecimal(magnitude), 16), 7), 7,
                          [&](const Decimal& d) { return readsBackAsSingle(d, magnitude); });
}

// The significant digits a number text shows, without trailing zeros.
std::string shownDigits(const Text& text, char letter) {
    std::string digits;
    for (char c : text) {
        if (c == letter) break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

TEST(NumberRoundTrip, DoublesOfEveryMagnitude) {
    std::mt19937_64 random(20240611);
    int checked = 0;
    while (checked < 20000) {
        const double v = std::bit_cast<double>(random());
        if (!std::isfinite(v) || v == 0) continue;
        ++checked;
        const Text text = doubleToText(v);
        ASSERT_LE(text.size(), MAX_DOUBLE_TEXT) << text;
        char chars[DOUBLE_TEXT_ROOM];
        ASSERT_EQ(Text(chars, doubleToChars(v, chars)), text);
        ASSERT_EQ(text[0], v < 0 ? '-' : ' ') << text;
        const Decimal expected = expectedDouble(std::fabs(v));
        ASSERT_EQ(shownDigits(text, 'D'), expected.digits) << text << " for " << exactDecimal(std::fabs(v)).digits;
        const double back = textToNumber(text);
        ASSERT_EQ(back, std::copysign(decimalValue(expected), v)) << text;
        if (shortestDecimal(std::fabs(v)).digits.size() <= 16) {
            ASSERT_EQ(back, v) << text;
        }
    }
}

TEST(NumberRoundTrip, SinglesOfEveryMagnitude) {
    std::mt19937 random(20240612);
    int checked = 0;
    while (checked < 20000) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v) || v == 0) continue;
        ++checked;
        const Text text = singleToText(v);
        ASSERT_LE(text.size(), MAX_SINGLE_TEXT) << text;
        char chars[MAX_SINGLE_TEXT];
        ASSERT_EQ(Text(chars, singleToChars(v, chars)), text);
        const Decimal expected = expectedSingle(std::fabs(v));
        ASSERT_EQ(shownDigits(text, 'E'), expected.digits) << text;
        ASSERT_EQ(textToNumber(text), std::copysign(decimalValue(expected), static_cast<double>(v))) << text;
        const Decimal shortest = shortestDecimal(std::fabs(v));
        if (shortest.digits.size() <= 7 && readsBackAsSingle(shortest, std::fabs(v))) {
            ASSERT_EQ(static_cast<float>(textToNumber(text)), v) << text;
        }
    }
}

// Values exactly halfway at the 17th digit: binary fractions m / 2^k (m odd,
// 1 <= k <= 24) whose expansion, the digits of m * 5^k, has 17 digits. Of the
// two 16-digit neighbours, equally near, the one above is shown (whether
// both read back as the value or neither does).
TEST(NumberRoundTrip, ExactTiesRoundUp) {
    std::mt19937_64 random(7);
    std::uint64_t fivePower = 1;
    for (int k = 1; k <= 24; ++k) {
        fivePower *= 5;
        const std::uint64_t low = (10000000000000000ull + fivePower - 1) / fivePower;
        const std::uint64_t high = std::min((100000000000000000ull - 1) / fivePower, (1ull << 53) - 1);
        for (int i = 0; i < 100; ++i) {
            const std::uint64_t m = (low + random() % (high - low + 1)) | 1;
            if (m > high) continue;
            const double v = std::ldexp(static_cast<double>(m), -k);
            const Decimal exact = exactDecimal(v);
            ASSERT_EQ(exact.digits.size(), 17u) << m << " / 2^" << k;
            ASSERT_EQ(exact.digits.back(), '5');
            const Decimal expected = expectedDouble(v);
            ASSERT_EQ(shownDigits(doubleToText(v), 'D'), expected.digits) << doubleToText(v);
            ASSERT_EQ(textToNumber(doubleToText(-v)), -decimalValue(expected)) << doubleToText(-v);
        }
    }
}

// The value roundDouble gives is the one its text reads back as, and its
// digits are the text's, for doubles of every magnitude, the
// subnormals, the ties, the top of the range (whose text reads back as too
// large) and the values whose exact expansion has at most 16 digits (whole
// numbers up to and past 10^16, m / 2^k on either side of 16 digits).
TEST(NumberRoundTrip, WrittenValueIsTheTextReadBack) {
    std::mt19937_64 random(11);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<double>(random()));
    for (int i = 0; i < 2000; ++i) values.push_back(std::bit_cast<double>(random() % (1ull << 52)));  // subnormals
    for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(static_cast<double>((random() % (1ull << 40)) | 1), -12));
    for (int k = 0; k <= 26; ++k) {
        for (int i = 0; i < 400; ++i) {
            const std::uint64_t m = (random() >> (11 + random() % 53)) | 1;
            values.push_back(std::ldexp(static_cast<double>(m), -k));
            values.push_back(-std::ldexp(static_cast<double>(m), k));
        }
    }
    for (std::uint64_t w = 9999999999999990; w <= 10000000000000010; ++w) values.push_back(static_cast<double>(w));
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<double>(random() % 100000) / 4);
    values.insert(values.end(), {0x1.fffffffffffffp+1023, -0x1.ffffffffffff0p+1023, 0x1p-1074, 1e16, 0.5, -3.0,
                                 0x1p53, 0x1p54, 1.5, -.75, 1e15, 0x1p-22, 0x1p-23, 0x1p-24});
    // Nearest 16 digits exactly half a unit away, 18014398509481990 halfway
    // between the two: one of them reads it back as itself, the other not.
    values.insert(values.end(), {18014398509481988.0, 18014398509481992.0});
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        char written[DOUBLE_TEXT_ROOM];
        const RoundedDouble w = roundDouble(v);
        const Text text(written, roundedToChars(w, written));
        ASSERT_EQ(text, doubleToText(v));
        if (isShortDecimal(v)) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(w.value), std::bit_cast<std::uint64_t>(v)) << text;
        }
        if (v != 0) {
            ASSERT_EQ(shownDigits(text, 'D'), expectedDouble(std::fabs(v)).digits) << text;
        }
        try {
            const double back = textToNumber(text);
            ASSERT_TRUE(w.readable) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(w.value), std::bit_cast<std::uint64_t>(back)) << text;
        } catch (const Fault& f) {
            ASSERT_EQ(f.number, ERR_OVERFLOW) << text;
            ASSERT_FALSE(w.readable) << text;
        }
    }
}

// The values known exactly without rounding: whole numbers below 10^16 and
// fractions of at most 16 significant digits, either sign; not zero, the
// subnormals, the non-finite values or anything of more digits.
TEST(NumberRoundTrip, ShortDecimalsAreTheValuesOfAtMostSixteenDigits) {
    const struct {
        double value;
        bool isShort;
    } cases[] = {
        {1.5, true}, {-.75, true}, {3, true}, {-4096, true}, {0x1p53, true}, {9999999999999998, true},
        {0x1p-22, true}, {1234.5678, false}, {0x1p-23, false}, {0x1p54, false}, {1e16, false}, {0.1, false},
        {1.0 / 3, false}, {0.0, false}, {-0.0, false}, {0x1p-1074, false}, {0x1p-1022, false},
        {HUGE_VAL, false}, {NAN, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isShortDecimal(c.value), c.isShort) << c.value;
}

// decimalToDouble against fast_float's reading of the same digits, over
// mantissas of every length up to 19 digits and every exponent the double
// range spans, and over the decimals that lie exactly half-way between two
// doubles (odd multiples of half a unit: w x 10^q whose w x 5^q, or w / 5^-q,
// is a 54-bit odd number) and their neighbours.
TEST(NumberRoundTrip, DecimalToDoubleIsTheNearestDouble) {
    std::mt19937_64 random(12);
    const auto expectNearest = [](std::uint64_t mantissa, int exponent) {
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
        double expected = 0;
        const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        if (std::isinf(expected)) {
            EXPECT_THROW(decimalToDouble(mantissa, exponent), Fault) << text;
        } else {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(decimalToDouble(mantissa, exponent)),
                      std::bit_cast<std::uint64_t>(expected))
                << text;
        }
    };
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t mantissa = random() % 10000000000000000000ull;
        mantissa >>= random() % 64;
        if (mantissa == 0) continue;
        expectNearest(mantissa, static_cast<int>(random() % 720) - 370);
    }
    std::uint64_t five = 1;
    for (int q = 1; q <= 23; ++q) {
        five *= 5;
        // odd = w x 5^q from 2^53 to below 2^54, w odd
        const std::uint64_t low = ((1ull << 53) + five - 1) / five, high = ((1ull << 54) - 1) / five;
        for (int i = 0; i < 500; ++i) {
            const std::uint64_t w = (low + random() % (high - low + 1)) | 1;
            if (w > high) continue;
            for (std::uint64_t n : {w - 1, w, w + 1}) expectNearest(n, q);  // w x 10^q = odd x 2^q
            if (q <= 4) {
                const std::uint64_t m = w * five * five;  // m x 10^-q = odd / 2^q
                for (std::uint64_t n : {m - 1, m, m + 1}) expectNearest(n, -q);
            }
        }
    }
    for (int k = 53; k <= 63; ++k) {
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t unit = 1ull << (k - 53);
            const std::uint64_t halfway = (1ull << k) + (random() % (1ull << 52)) * 2 * unit + unit;
            for (int exponent : {0, -1, -5, -20, -300, 1, 5, 200}) expectNearest(halfway, exponent);
        }
    }
}

// The quick rounding (one 128-bit product) against the general one (the
// library's 15-digit form and the tie rule) on the values each family holds:
// bit patterns of every magnitude, subnormals, every kind of exact tie, the
// doubles nearest to 17-digit decimals ending in 5 and their neighbours (the
// values closest to a tie without being one), and the powers of two and of
// ten with their neighbours. Each value is checked with its text both ways: the
// digits agree, and the text of the value and of its negative reads back as
// the value itself when a decimal of at most 16 digits does, else as the
// rounded digits, the value roundDouble gives with them.
class SixteenDigitFamilies {
public:
    explicit SixteenDigitFamilies(std::uint64_t seed) : random_(seed) {}

    double anyPattern() {
        for (;;) {
            const double v = std::fabs(std::bit_cast<double>(random_()));
            if (std::isfinite(v) && v != 0) return v;
        }
    }
    double subnormal() { return std::bit_cast<double>(random_() % ((1ull << 52) - 1) + 1); }
    // m / 2^k with m odd and a 17-digit expansion ending in 5.
    double tie() {
        for (;;) {
            const int k = 1 + static_cast<int>(random_() % 24);
            std::uint64_t five = 1;
            for (int i = 0; i < k; ++i) five *= 5;
            const std::uint64_t low = (10000000000000000ull + five - 1) / five;
            const std::uint64_t high = std::min((100000000000000000ull - 1) / five, (1ull << 53) - 1);
            if (low > high) continue;
            const std::uint64_t m = (low + random_() % (high - low + 1)) | 1;
            if (m <= high) return std::ldexp(static_cast<double>(m), -k);
        }
    }
    // The double nearest to d.ddddddddddddddd5 x 10^e, e anywhere in range.
    double nearTie() {
        const std::uint64_t digits = 1000000000000000ull + random_() % 9000000000000000ull;
        const int exponent = static_cast<int>(random_() % 630) - 323;
        const std::string text = std::to_string(digits) + "5e" + std::to_string(exponent - 16);
        const double v = std::strtod(text.c_str(), nullptr);
        return std::isfinite(v) && v != 0 ? v : 1.5;
    }
    double powerOfTen() {
        const int exponent = static_cast<int>(random_() % 632) - 323;
        const double v = std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr);
        return std::isfinite(v) && v != 0 ? v : 1.0;
    }
    double powerOfTwo() { return std::ldexp(1.0, static_cast<int>(random_() % 2098) - 1074); }
    double neighbour(double v) {
        const double n = std::nextafter(v, random_() % 2 ? HUGE_VAL : 0.0);
        return std::isfinite(n) && n != 0 ? n : v;
    }

    // Each family in turn, and every second value a neighbour of one.
    double next() {
        double v = 0;
        switch (turn_++ % 6) {
            case 0: v = anyPattern(); break;
            case 1: v = subnormal(); break;
            case 2: v = tie(); break;
            case 3: v = nearTie(); break;
            case 4: v = powerOfTwo(); break;
            default: v = powerOfTen(); break;
        }
        return random_() % 2 ? neighbour(v) : v;
    }

private:
    std::mt19937_64 random_;
    long turn_ = 0;
};

void checkSixteenDigits(SixteenDigitFamilies& families, long count) {
    for (long i = 0; i < count; ++i) {
        const double v = families.next();
        const SixteenDigits quick = sixteenDigits(v);
        const SixteenDigits general = sixteenDigitsInGeneral(v);
        ASSERT_EQ(quick.whole, general.whole) << std::hexfloat << v;
        ASSERT_EQ(quick.point, general.point) << std::hexfloat << v;
        ASSERT_GE(quick.whole, 1000000000000000ull);
        ASSERT_LT(quick.whole, 10000000000000000ull);
        double rounded = std::strtod((std::to_string(general.whole) + "e" + std::to_string(general.point - 16)).c_str(), nullptr);
        if (shortestDecimal(v).digits.size() <= 16) rounded = v;  // the text is the value itself
        if (std::isinf(rounded)) continue;  // the very top: its text reads as too large
        ASSERT_EQ(textToNumber(doubleToText(v)), rounded) << doubleToText(v);
        ASSERT_EQ(roundDouble(v).value, rounded) << doubleToText(v);
        ASSERT_EQ(roundDouble(-v).value, -rounded) << doubleToText(-v);
        ASSERT_EQ(textToNumber(doubleToText(-v)), -rounded) << doubleToText(-v);
    }
}

TEST(NumberRoundTrip, QuickSixteenDigitsAgreeWithTheGeneralRounding) {
    SixteenDigitFamilies families(20261224);
    checkSixteenDigits(families, 300000);
}

// The same over many millions of values: run by hand with
// --gtest_also_run_disabled_tests (about a minute).
TEST(NumberRoundTrip, DISABLED_QuickSixteenDigitsOverManyMillions) {
    SixteenDigitFamilies families(1);
    checkSixteenDigits(families, 50000000);
}

}  // namespace
}  // namespace ohm
