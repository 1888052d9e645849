// Values as engineers write them: every form against the value its plain
// decimal text reads as, the prefix each says, and the texts refused.
#include "numbers/engineering_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "numbers/number_text.h"

namespace ohm {
namespace {

// prefixExponent is the power of ten of the prefix letter alone: 33p gives -12, while 1E3 gives 0
// because its exponent is part of the number.
struct Case {
    const char* text;
    const char* same;  // the decimal text that reads as the same double
    int prefixExponent;
};

TEST(EngineeringValue, EveryFormReadsAsItsDecimalText) {
    // A letter between digits also marks the decimal point: 4k7 is 4.7 × 1000, 2R2 is 2.2 with
    // exponent 0, and k5 is .5 × 1000 = 500. One literal is split before its 7 because a
    // hexadecimal escape would otherwise take that digit in.
    const Case table[] = {
        {"470", "470", 0},          {"-2.5", "-2.5", 0},         {"+.5", ".5", 0},
        {"5.", "5", 0},             {"1E3", "1000", 0},          {"1d-3", ".001", 0},
        {"2.2e+6", "2200000", 0},   {"4.7k", "4700", 3},         {"4.7K", "4700", 3},
        {"4k7", "4700", 3},         {"2R2", "2.2", 0},           {"R47", ".47", 0},
        {"100R", "100", 0},         {"4u7", ".0000047", -6},     {"1M5", "1500000", 6},
        {"100n", "1E-7", -9},       {"33p", "3.3E-11", -12},     {"1m5", ".0015", -3},
        {"2.2M", "2200000", 6},     {"3G", "3E9", 9},            {"-4k7", "-4700", 3},
        {"1\xC2\xB5", ".000001", -6}, {"4\xCE\xBC""7", ".0000047", -6}, {"10\xE6", ".00001", -6},
        {"0.1u", "1E-7", -6},       {"k5", "500", 3},            {"12345678901234567890k", "1.234567890123456789E22", 3},
        {".1", ".1", 0},            {"-0.00164583", "-.00164583", 0},
    };
    for (const Case& k : table) {
        const EngineeringReading r = readEngineeringValue(k.text);
        ASSERT_TRUE(r.ok()) << k.text;
        // The comparison is exact to the last bit. Reading 4.7 and then multiplying by a rounded
        // 1E-6 rounds more than once and may miss the double nearest to .0000047.
        EXPECT_EQ(r.value, textToNumber(k.same)) << k.text;
        EXPECT_EQ(r.prefixExponent, k.prefixExponent) << k.text;
    }
    // "m" and "M" are three decades and a factor of a thousand million apart.
    EXPECT_EQ(readEngineeringValue("1M").value / readEngineeringValue("1m").value, 1E9);
}

TEST(EngineeringValue, ATextWithAnythingLeftOverIsRefused) {
    // Blanks are refused here although textToNumber skips them. An exponent and a prefix exclude
    // each other, as in 1E3k, and a second letter or a unit such as F is left over.
    for (const char* text : {"", "-", "+", ".", "k", "4.7kk", "4k7k", "4k7.1", "4.7k7", "1E3k", "1k E3", " 1",
                             "1 ", "1,5", "4x7", "1e", "1e+", "E3", "0x10", "1..2", "--1", "4 k7", "47Ω", "1\xC2",
                             "1F", "5%", "1/2", "inf", "nan"}) {
        const EngineeringReading r = readEngineeringValue(text);
        EXPECT_EQ(r.fault, EngineeringFault::NotANumber) << text;
    }
    EXPECT_EQ(readEngineeringValue("1E400").fault, EngineeringFault::TooLarge);
    // The range can be passed without an E as well, here by a long run of digits with the prefix
    // G.
    EXPECT_EQ(readEngineeringValue("1000000000000000000000000000000000000000000000000000000000000000000000000000"
                                   "000000000000000000000000000000000000000000000000000000000000000000000000000"
                                   "000000000000000000000000000000000000000000000000000000000000000000000000000"
                                   "00000000000000000000000000000000000000000000000000000000000000000000000000000"
                                   "G").fault,
              EngineeringFault::TooLarge);
}

// The plain numbers the program writes read back as the program reads them.
TEST(EngineeringValue, TheProgramsOwnTextsReadAsTextToNumberReadsThem) {
    // The fixed seed makes each run try the same 20000 texts, so a failure can be repeated.
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        // The product stays below 1E301 in size, well inside the range of a double.
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        std::string text = doubleToText(value);
        // A number that is not negative is written with a blank in front, which
        // readEngineeringValue would refuse.
        if (text.front() == ' ') text.erase(0, 1);
        const EngineeringReading r = readEngineeringValue(text);
        ASSERT_TRUE(r.ok()) << text;
        // The text may carry fewer digits than the double it came from, so the reading is compared
        // with textToNumber of the same text and not with value.
        ASSERT_EQ(r.value, textToNumber(text)) << text;
    }
}

}  // namespace
}  // namespace ohm
