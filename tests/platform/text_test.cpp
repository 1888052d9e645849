// Code page 437 texts.
#include <gtest/gtest.h>

#include "platform/text.h"

namespace ohm {
namespace {

TEST(Cp437, SourceGlyphsBecomeTheirCodes) {
    const std::pair<const char*, std::string> table[] = {
        {"═", "\xCD"}, {"╡ Message ╞", "\xB5 Message \xC6"}, {"█", "\xDB"}, {"π", "\xE3"},
        {"√", "\xFB"}, {"²", "\xFD"}, {"Ω", "\xEA"}, {"µ", "\xE6"}, {"ⁿ", "\xFC"}, {"plain", "plain"},
    };
    for (const auto& [utf8, code] : table) EXPECT_EQ(utf8ToCp437(utf8), code) << utf8;
    EXPECT_EQ(utf8ToCp437("€"), "?");
    // Each stray byte gives its own question mark, whereas a valid start cut short, two bytes in
    // the next check, gives a single one.
    EXPECT_EQ(utf8ToCp437("\xFF\xFE"), "??") << "broken UTF-8 never stops the conversion";
    EXPECT_EQ(utf8ToCp437("\xE2\x94"), "?") << "a sequence cut short at the end";
}

TEST(Cp437, LiteralsAreConvertedWhileCompiling) {
    static constexpr Cp437Literal frame("╔═╡ π√²Ω ☺⌂");
    // Glyphs are counted, not UTF-8 bytes: eleven including the two spaces. A wrong count fails
    // the build, not the test run.
    static_assert(frame.size == 11);
    EXPECT_EQ(cp437("╔═╡ π√²Ω ☺⌂"), utf8ToCp437("╔═╡ π√²Ω ☺⌂"));
    EXPECT_EQ(cp437("Ω"), cp437("Ω")) << "the ohm sign shares capital omega";
}

TEST(Cp437, EveryCodeHasAGlyphThatComesBack) {
    // Code 0 is left out because it shows as a blank, which converts back to 32 rather than 0.
    for (int code = 1; code < 256; ++code) {
        const std::string utf8 = toUtf8(std::string(1, static_cast<char>(code)));
        EXPECT_EQ(utf8ToCp437(utf8), std::string(1, static_cast<char>(code))) << code;
    }
    EXPECT_EQ(toUtf8(std::string(1, '\0')), " ");
    EXPECT_EQ(toUtf8("\x01\x1B"), "☺←");
}

TEST(Cp437, UpperCasingTouchesOnlyAsciiLetters) {
    // Codes from 128 up pass unchanged, accented letters included: 0x81, a small u with diaeresis,
    // does not become its capital 0x9A.
    EXPECT_EQ(upperCased(std::string_view("abz09[\x82\xE3 ")), "ABZ09[\x82\xE3 ");
    EXPECT_EQ(upperCased('m'), 'M');
    EXPECT_EQ(upperCased('\x81'), '\x81');
}

}  // namespace
}  // namespace ohm
