#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {
namespace {

struct ReadCase {
    std::string text;
    double value;
};

TEST(TextToNumber, ReadsTheNumberATextBeginsWith) {
    const ReadCase cases[] = {
        {" 12.5", 12.5},
        {"-3E2", -300},
        {"2d-3", 0.002},
        {"1 2", 12},
        {"", 0},
        {"12abc", 12},
        {".5.5", 0.5},
        {"&HFF", 255},
        {"&17", 15},
        {" .3", 0.3},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"1,000", 1},
        {"+7", 7},
        {"\t\n 5", 5},
        {"1\r2\n3", 123},
        {"- 1 . 5 e + 2", -150},
        {"1E", 1},
        {"1e+", 1},
        {"1.5D+20", 1.5e20},
        {"0.000123", 0.000123},
        {"-.5", -0.5},
        {"1E-400", 0},
        {"0E99999999999999999999", 0},
        {"4.940656458412465D-324", std::numeric_limits<double>::denorm_min()},
        {"1.797693134862315D+308", 1.797693134862315e308},
        {"&hff", 255},
        {"&o17", 15},
        {"&O", 0},
        {"&H7FFF", 32767},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H80000000", -2147483648.0},
        {"&37777777777", -1},
        {"&H1G", 1},
        {"&O78", 7},
        {"&H 1", 0},  // no blanks inside a hexadecimal text
        {"12#", 12},
        {"12!", 12},
        {"32767%", 32767},
        {"-32768%", -32768},
        {"1.0%", 1},
        {"2147483647&", 2147483647},
        {"-2147483648&", -2147483648.0},
        {"&HFFFF%", -1},
        // Only 18 significant digits are taken; later ones only move the
        // point. 576460752303423552 is halfway between two doubles, so the
        // dropped ".1" would otherwise have rounded up.
        {"576460752303423552.1", 576460752303423488.0},
        {"1234567890123456789012", 1.23456789012345678e21},
        {"0.0000000000001234567890123456789", 1.23456789012345678e-13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// Texts of every shape the digits can take (leading zeros, the point
// anywhere, runs that cross eight-character boundaries, more than 18
// significant digits, blanks among them, something after them) read as the
// nearest double to their first 18 significant digits.
TEST(TextToNumber, ReadsDigitsOfEveryLengthAsTheirFirstEighteen) {
    std::mt19937_64 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200000; ++round) {
        const int zeros = pick(4), significant = 1 + pick(24), point = pick(zeros + significant + 2) - 1;
        std::string digits(static_cast<std::size_t>(zeros), '0');
        for (int k = 0; k < significant; ++k) digits += static_cast<char>('0' + (k == 0 ? 1 + pick(9) : pick(10)));
        // The expected value: 18 digits at most, the rest only moving the point.
        const int kept = std::min(significant, 18);
        const int digitsBeforePoint = point < 0 ? zeros + significant : point;
        std::string plain = digits.substr(static_cast<std::size_t>(zeros), static_cast<std::size_t>(kept)) + "e" +
                            std::to_string(digitsBeforePoint - zeros - kept);
        double expected = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);

        std::string text = digits;
        if (point >= 0) text.insert(static_cast<std::size_t>(point), ".");
        if (pick(4) == 0) text.insert(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)), " ");
        // A second point, a letter, a blank, or (once 18 digits are in) more
        // digits that only stand after the point.
        const char* const after[] = {"", "x", "D", " ", ".5", "12345678"};
        const int a = pick(6);
        if (a == 4 && point < 0) continue;
        if (a == 5) {
            if (significant < 18) continue;
            if (point < 0) text += ".";
        }
        text += after[a];
        ASSERT_EQ(textToNumber(text), expected) << '"' << text << '"';
        ASSERT_EQ(textToNumber("-" + text), -expected) << "\"-" << text << '"';
    }
}

struct FaultCase {
    std::string text;
    int number;
};

TEST(TextToNumber, RaisesOverflowAndTypeMismatch) {
    const FaultCase cases[] = {
        {"1E400", ERR_OVERFLOW},
        {"-1E400", ERR_OVERFLOW},
        // The text of the largest double is already beyond the range.
        {"1.797693134862316D+308", ERR_OVERFLOW},
        {"1.7976931348623159e308", ERR_OVERFLOW},
        {"1E99999999999999999999", ERR_OVERFLOW},
        {"&H100000000", ERR_OVERFLOW},
        {"&777777777777", ERR_OVERFLOW},
        {"1.5%", ERR_TYPE_MISMATCH},
        {"32768%", ERR_TYPE_MISMATCH},
        {"-32769%", ERR_TYPE_MISMATCH},
        {"1.0&", ERR_TYPE_MISMATCH},
        {"1E2&", ERR_TYPE_MISMATCH},
        {"2147483648&", ERR_TYPE_MISMATCH},
        {"1.5 %", ERR_TYPE_MISMATCH},  // blanks inside a decimal text are ignored
    };
    for (const auto& c : cases) {
        try {
            const double v = textToNumber(c.text);
            ADD_FAILURE() << '"' << c.text << "\" gave " << v;
        } catch (const Fault& f) {
            EXPECT_EQ(f.number, c.number) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace ohm
