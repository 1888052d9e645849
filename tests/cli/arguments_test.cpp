// The argument readers: numbers the program writes read back to the value
// the program reads from them, and random texts are either refused with a
// reason or read exactly as the number rule reads them; never anything else.
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm::cli {
namespace {

// The number text the program writes, as a user would type it.
std::string typedForm(double value) {
    std::string text = doubleToText(value);
    if (text.front() == ' ') text.erase(0, 1);
    return text;
}

TEST(ArgumentReaders, NumbersTheProgramWritesReadBackAsTheProgramReadsThem) {
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random) / 10);
        const std::string text = typedForm(value);
        ASSERT_EQ(valueArgument(text, "N"), textToNumber(text)) << text;
        const Range r = rangeArgument(text + ":" + text + ":" + text, "--x");  // of any length
        ASSERT_EQ(r.step, textToNumber(text));
        if (std::fabs(value) > 1E38 || std::fabs(value) < 1E-38) continue;
        const std::string single = typedForm(static_cast<double>(static_cast<float>(value)));
        {
            const ComplexArgument z = complexArgument(single + "@" + single, "Z");
            ASSERT_TRUE(z.polar);
            ASSERT_EQ(z.first, textToNumber(single));
            const std::string rect = single + (single.front() == '-' ? "-j" + single.substr(1) : "+j" + single);
            const ComplexArgument w = complexArgument(rect, "Z");
            ASSERT_EQ(w.first, z.first) << rect;
            ASSERT_EQ(w.second, z.first) << rect;
        }
    }
}

// Random short texts from the characters numbers are made of (and a few
// others): every one is refused, or reads as textToNumber reads it and holds
// nothing the rule would ignore; a prefix letter only as engineers write it.
TEST(ArgumentReaders, RandomTextsAreRefusedOrReadWhole) {
    std::mt19937 random(21);
    const std::string alphabet = "0123456789.+-eEdDjJ@:xXkKM& ,";
    std::uniform_int_distribution<std::size_t> length(0, 12), pick(0, alphabet.size() - 1);
    int read = 0, refused = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
        try {
            const double value = valueArgument(text, "N");
            ++read;
            ASSERT_EQ(text.find_first_of(" ,jJ@:xX&"), std::string::npos) << text;
            ASSERT_NE(text.find_first_of("0123456789"), std::string::npos) << text;
            const std::size_t prefix = text.find_first_of("kKM");
            if (prefix == std::string::npos) {
                ASSERT_EQ(value, textToNumber(text)) << text;
                continue;
            }
            // One letter, no exponent, and the value the digits around it say.
            ASSERT_EQ(text.find_first_of("kKMeEdD", prefix + 1), std::string::npos) << text;
            ASSERT_EQ(text.find_first_of("eEdD"), std::string::npos) << text;
            const std::string digits = text.substr(0, prefix) + (prefix + 1 < text.size() ? "." + text.substr(prefix + 1) : "");
            ASSERT_EQ(value, textToNumber(digits + (text[prefix] == 'M' ? "E6" : "E3"))) << text;
        } catch (const BadArgument& bad) {
            ++refused;
            ASSERT_NE(bad.message.find("N '" + text + "'"), std::string::npos) << bad.message;
            ASSERT_EQ(bad.message.find('\n'), std::string::npos);
        }
        // The other readers refuse or read; they never fail otherwise.
        for (auto reader : {+[](const std::string& t) { rangeArgument(t, "--x"); },
                            +[](const std::string& t) { complexArgument(t, "Z"); },
                            +[](const std::string& t) { baseArgument(t); },
                            +[](const std::string& t) { resistanceArgument(t); }}) {
            try {
                reader(text);
            } catch (const BadArgument&) {
            }
        }
    }
    EXPECT_GT(read, 1000);
    EXPECT_GT(refused, 1000);
}

TEST(ArgumentReaders, TheToolsLimitsAndForms) {
    const struct {
        const char* text;
        double value;
        const char* unit;
    } resistances[] = {{"470k", 470, "K"}, {"4k7", 4.7, "K"},   {"4700", 4.7, "K"},  {"2.2M", 2.2, "M"},
                       {"1000", 1000, ""}, {"1000k", 1000, "K"}, {"1M", 1, "M"},     {"1000.5", 1.0005, "K"},
                       {"2R2", 2.2, ""},   {"1G", 1000, "M"}, {"470E3", 470, "K"}, {"1E9", 1000, "M"}};
    for (const auto& k : resistances) {
        const Resistance r = resistanceArgument(k.text);
        EXPECT_EQ(r.value, k.value) << k.text;
        EXPECT_EQ(r.unit, k.unit) << k.text;
    }
    for (const char* bad : {"470m", "0.5", "1001M", "2G", "-470", "47x"})
        EXPECT_THROW(resistanceArgument(bad), BadArgument) << bad;
    EXPECT_THROW(valueArgument("1E400", "N"), BadArgument);
    EXPECT_EQ(valueArgument("12345678901", "N"), 12345678901.0);
    EXPECT_EQ(valueArgument("1d-3", "N"), 0.001);

    const struct {
        const char* text;
        char base;
        const char* digits;
    } bases[] = {{"255", 'D', "255"}, {"-2147483648", 'D', "-2147483648"}, {"&Hff", 'H', "ff"},
                 {"0XFF", 'H', "FF"}, {"&o17", 'O', "17"},                 {"0o17", 'O', "17"},
                 {"0b101", 'B', "101"}};
    for (const auto& b : bases) {
        const BaseNumber n = baseArgument(b.text);
        EXPECT_EQ(n.base, b.base) << b.text;
        EXPECT_EQ(n.digits, b.digits) << b.text;
    }
    for (const char* bad : {"&HFFFFFFFFF", "0b", "0o8", "&", "12.5.1", "0b111111111111111111111111111111111"})
        EXPECT_THROW(baseArgument(bad), BadArgument) << bad;

    const ComplexArgument z = complexArgument("-j2", "Z");
    EXPECT_EQ(z.first, 0);
    EXPECT_EQ(z.second, -2);
    EXPECT_EQ(complexArgument("1E-3+j2", "Z").first, 0.001);
    for (const char* bad : {"j2", "3j4", "3+j", "@5", "3+j4+j5", "1@2@3"})
        EXPECT_THROW(complexArgument(bad, "Z"), BadArgument) << bad;

}

TEST(ArgumentReaders, OptionsAreReadAsScriptsWriteThem) {
    const OptionSet options{{"--x", "--y"}, {"--csv"}};
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> words;
        std::string x;  // the value of --x; "" when not given
        bool csv;
    };
    const Case table[] = {
        {{"X*2", "--x", "-1:1:.5", "--csv"}, {"X*2"}, "-1:1:.5", true},
        {{"--x=-1:1:.5", "X*2"}, {"X*2"}, "-1:1:.5", false},
        {{"--x=", "X"}, {"X"}, "", false},
        {{"--", "--x", "-"}, {"--x", "-"}, "", false},  // after "--" every argument is a word
        {{"-3", "-", "--csv", "--", "--csv"}, {"-3", "-", "--csv"}, "", true},
        {{"--x", "--csv"}, {}, "--csv", false},  // a value may look like an option
    };
    for (const Case& k : table) {
        const Arguments a = readArguments(k.given, options);
        EXPECT_EQ(a.words, k.words) << testing::PrintToString(k.given);
        EXPECT_EQ(a.value("--x") ? *a.value("--x") : "", k.x) << testing::PrintToString(k.given);
        EXPECT_EQ(a.flag("--csv"), k.csv) << testing::PrintToString(k.given);
        EXPECT_EQ(a.value("--y"), nullptr);
    }
    const std::vector<std::vector<std::string>> refused = {
        {"--x", "1:2:1", "--x=1:2:1"}, {"--x"}, {"--csv=1"}, {"--csv", "--csv"}, {"--wide"}, {"--png", "a.png"}};
    for (const auto& given : refused) EXPECT_THROW(readArguments(given, options), BadArgument) << given[0];

    EXPECT_TRUE(asksForHelp({"X", "-h"}, options));
    EXPECT_TRUE(asksForHelp({"--help", "--wide"}, options));
    EXPECT_TRUE(asksForHelp({"--x=-h", "--help"}, options));
    EXPECT_FALSE(asksForHelp({"--", "-h"}, options));
    EXPECT_FALSE(asksForHelp({"-hx", "--helpful"}, options));
    EXPECT_FALSE(asksForHelp({"--x", "-h"}, options));  // the value of an option, as readArguments reads it
    EXPECT_FALSE(asksForHelp({"X", "--y", "--help"}, options));
}

}  // namespace
}  // namespace ohm::cli
