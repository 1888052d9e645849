/*
 * Pins the exact characters that the conversions produce for chosen values: singles, doubles,
 * integers, and hexadecimal and octal patterns. The tables pair a value with its literal text, and
 * a loop converts the value and compares the two. The remaining tests call the conversions
 * directly, covering the lengths written into caller-supplied buffers and the Fault raised when a
 * value has no text. The tests share no state, so they can run in any order.
 */
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/fault.h"

namespace ohm {
namespace {

// The value is stored as a float, so a literal is already rounded to a single before it is
// converted. The text includes the sign position: a blank for zero and positive values, a minus
// for negative ones.
struct SingleCase {
    float value;
    const char* text;
};

struct DoubleCase {
    double value;
    const char* text;
};

// Plain notation holds while the text needs at most seven digits on either side of the point. So
// 1234567 stays plain but 10000000 becomes 1E+07, and .0000001 stays plain but .00000015, with
// eight decimals, becomes 1.5E-07. Negative zero shows the blank, not a minus.
TEST(SingleToText, FormsAndRounding) {
    const float third = 1.0f / 3.0f;
    const float twoThirds = 2.0f / 3.0f;
    const SingleCase cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {-0.5f, "-.5"},
        {0.5f, " .5"},
        {third, " .3333333"},
        {twoThirds, " .6666667"},
        {1234567.0f, " 1234567"},
        {12345678.0f, " 1.234568E+07"},
        {10000000.0f, " 1E+07"},
        {0.0000001f, " .0000001"},
        {0.00000015f, " 1.5E-07"},
        {0.00000001f, " 1E-08"},  // 9.99999993922529E-09: a carry through seven 9s
        {123.456f, " 123.456"},
        {1200.0f, " 1200"},
        {-2.5f, "-2.5"},
        {0.1234567f, " .1234567"},
        {0.01234567f, " 1.234567E-02"},
        {0.1f, " .1"},
        // The shortest text that reads back as the same single.
        {8.2f, " 8.2"},
        {0.07f, " .07"},
        {3.3e-9f, " 3.3E-09"},
        // 0.99999994039535..., the largest single below 1.
        {0.99999994f, " .9999999"},
        // The eighth digit is exactly 5 followed by zeros: it rounds up
        // (rounding to even would keep 1234568).
        {1234568.5f, " 1234569"},
        {1234567.5f, " 1234568"},
        {FLT_MAX, " 3.402823E+38"},
        {-1.234568e-38f, "-1.234568E-38"},
        // 1.40129846...E-45: no other single is nearer to 1E-45.
        {std::numeric_limits<float>::denorm_min(), " 1E-45"},
        {1e30f, " 1E+30"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all the wrong rows, with the
    // value identifying the row.
    for (const auto& c : cases) {
        EXPECT_EQ(singleToText(c.value), c.text) << "single " << c.value;
    }
}

// The limit here is sixteen digits and the exponent letter is D. 1e-16 just fits as sixteen
// decimals, while .01234567890123456 needs seventeen and moves to the D form. Two thirds is stored
// as 0.66666666666666662966..., whose 17th digit is 2, so the text ends in 6 where the single's
// ends in 7.
TEST(DoubleToText, FormsAndRounding) {
    const DoubleCase cases[] = {
        {0.0, " 0"},
        {-0.0, " 0"},
        {1.0 / 3.0, " .3333333333333333"},
        {2.0 / 3.0, " .6666666666666666"},
        {0.1 + 0.2, " .3"},
        {1234567890123456.0, " 1234567890123456"},
        {1e16, " 1D+16"},
        {1e-16, " .0000000000000001"},
        {1e-17, " 1D-17"},
        {1.5e20, " 1.5D+20"},
        {1.5e-300, " 1.5D-300"},
        {std::sqrt(2.0), " 1.414213562373095"},
        {-0.5, "-.5"},
        {5.0, " 5"},
        // The shortest text that reads back as the same double, rather than
        // 8.199999999999999, .07000000000000001 and .5600000000000001.
        {8.2, " 8.2"},
        {0.07, " .07"},
        {0.56, " .56"},
        {8200.0 / 1000, " 8.2"},
        {4.7e-6, " .0000047"},
        {0.1 * 3, " .3"},  // .30000000000000004 needs 17 digits: rounded to 16
        {-100000.0, "-100000"},
        {1e100, " 1D+100"},
        {1e-100, " 1D-100"},
        {12345678901234567.0, " 1.234567890123457D+16"},
        {0.1234567890123456, " .1234567890123456"},
        {0.01234567890123456, " 1.234567890123456D-02"},
        {1e15 + 0.5, " 1000000000000001"},
        // Exact ties at the 17th digit round up, whatever the 16th digit.
        {1234567890123456.5, " 1234567890123457"},
        {1234567890123457.5, " 1234567890123458"},
        {0x1p-23, " 1.192092895507813D-07"},               // 1.1920928955078125E-07
        {0x1p-24, " 5.960464477539063D-08"},               // 5.9604644775390625E-08
        {DBL_MAX, " 1.797693134862316D+308"},
        {-1.234567890123456e-300, "-1.234567890123456D-300"},
        {-1.234567890123456e+300, "-1.234567890123456D+300"},
        {std::numeric_limits<double>::denorm_min(), " 5D-324"},
        {-DBL_MIN, "-2.225073858507201D-308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doubleToText(c.value), c.text) << "double " << c.value;
    }
}

// Plain notation has the same reach as in the spaced form: -1.5e-7 takes eight decimals and stays
// plain, while -1.5e-17 would take eighteen and gets an exponent.
TEST(MachineNumberText, NoSignBlankALeadingZeroAndAnEExponent) {
    const std::pair<double, const char*> doubles[] = {
        {0, "0"},         {0.5, "0.5"},     {-0.5, "-0.5"}, {8200, "8200"}, {-1.5e-7, "-0.00000015"}, {-1.5e-17, "-1.5E-17"},
        {1e30, "1E+30"},  {-.25e-300, "-2.5E-301"},         {3.141592653589793, "3.141592653589793"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(machineNumberText(value), text) << value;
    // The pairs must hold floats: widened to double, 0.1f is 0.10000000149011612 and would no
    // longer show as 0.1.
    const std::pair<float, const char*> singles[] = {{0.1f, "0.1"}, {-4.7e20f, "-4.7E+20"}, {12345.67f, "12345.67"}};
    for (const auto& [value, text] : singles) EXPECT_EQ(machineNumberText(value), text) << value;
}

// The functions return the number of characters written. The longest double takes a sign, sixteen
// digits, a point and the five characters of D-300, 23 in all.
TEST(RealToText, LongestTextsFitTheirBuffers) {
    char buf[DOUBLE_TEXT_ROOM];
    EXPECT_EQ(doubleToChars(-1.234567890123456e-300, buf), MAX_DOUBLE_TEXT);
    EXPECT_EQ(Text(buf, MAX_DOUBLE_TEXT), "-1.234567890123456D-300");
    // Without an exponent the length is a sign, a point and sixteen digits.
    EXPECT_EQ(doubleToChars(-0.1234567890123456, buf), 18u);
    // This array has exactly the longest length, leaving no room for a terminator, so the text is
    // built from pointer and count.
    char single[MAX_SINGLE_TEXT];
    EXPECT_EQ(singleToChars(-1.234568e-38f, single), MAX_SINGLE_TEXT);
    EXPECT_EQ(Text(single, MAX_SINGLE_TEXT), "-1.234568E-38");
}

TEST(RealToText, NonFiniteValuesRaiseOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan}) {
        try {
            doubleToText(v);
            // Reached only when the conversion returns normally; without it a missing fault would
            // pass unnoticed.
            ADD_FAILURE() << "no fault for double " << v;
        } catch (const Fault& f) {
            EXPECT_EQ(f.number, ERR_OVERFLOW);
        }
        try {
            // Narrowing keeps infinities infinite and NaN a NaN, so one list serves both types.
            singleToText(static_cast<float>(v));
            ADD_FAILURE() << "no fault for single " << v;
        } catch (const Fault& f) {
            EXPECT_EQ(f.number, ERR_OVERFLOW);
        }
    }
}

TEST(IntegerToText, SignPositionAndDigits) {
    EXPECT_EQ(integerToText(0), " 0");
    EXPECT_EQ(integerToText(5), " 5");
    EXPECT_EQ(integerToText(-32768), "-32768");
    EXPECT_EQ(integerToText(32767), " 32767");
    EXPECT_EQ(longToText(100000), " 100000");
    EXPECT_EQ(longToText(-1), "-1");
    // The magnitude 2147483648 does not fit a signed 32-bit integer, so a conversion that simply
    // negates its argument would overflow here.
    EXPECT_EQ(longToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(longToText(std::numeric_limits<std::int32_t>::max()), " 2147483647");
}

// These texts have no sign position and no leading zeros, though zero still gives one digit.
// Negative values show their 32-bit pattern: -1 is eight Fs, or in octal a 3 and ten 7s, because
// 32 bits make ten groups of three with two bits left on top.
TEST(PatternText, HexadecimalAndOctalOfTheUnsignedPattern) {
    EXPECT_EQ(longToHexText(0), "0");
    EXPECT_EQ(longToOctalText(0), "0");
    EXPECT_EQ(longToHexText(255), "FF");
    EXPECT_EQ(longToOctalText(255), "377");
    EXPECT_EQ(longToHexText(-1), "FFFFFFFF");
    EXPECT_EQ(longToOctalText(-1), "37777777777");
    EXPECT_EQ(longToHexText(std::numeric_limits<std::int32_t>::min()), "80000000");
    EXPECT_EQ(longToOctalText(std::numeric_limits<std::int32_t>::min()), "20000000000");
    EXPECT_EQ(longToHexText(0x0ABCDEF9), "ABCDEF9");
    EXPECT_EQ(longToOctalText(8), "10");
}

}  // namespace
}  // namespace ohm
