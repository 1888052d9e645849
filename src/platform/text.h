#pragma once
// Every text inside the program is a byte string in code page 437: one byte,
// one screen column. Source code writes texts in UTF-8 through cp437(), which
// converts a literal at compile time (a character with no CP437 form does not
// compile); only the terminal front end (and output handed to other programs)
// turns them back into Unicode.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ohm {

using Text = std::string;

namespace text_detail {

// The glyph of every code page 437 byte as the PC screen shows it.
inline constexpr std::array<char32_t, 256> GLYPHS = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;  // 0: not a well-formed UTF-8 sequence
    bool cutShort = false;   // the text ends inside the sequence
};

constexpr Decoded decodeUtf8(std::string_view utf8, std::size_t at) {
    const auto b = static_cast<unsigned char>(utf8[at]);
    char32_t c = 0;
    std::size_t len = 0;
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1Fu; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0Fu; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07u; len = 4; }
    else return {};
    if (at + len > utf8.size()) return {0, 0, true};
    for (std::size_t k = 1; k < len; ++k) {
        const auto cb = static_cast<unsigned char>(utf8[at + k]);
        if ((cb & 0xC0) != 0x80) return {};
        c = (c << 6) | (cb & 0x3Fu);
    }
    return {c, len};
}

// The CP437 byte for a Unicode character, -1 when it has none. Plain ASCII
// and the control characters map to themselves; a few look-alikes share a glyph.
constexpr int fromUnicode(char32_t c) {
    if (c < 128) return static_cast<int>(c);
    if (c == U'\u03B2') return 225;  // Greek beta shares the German sharp s
    if (c == U'\u2126') return 234;  // ohm sign shares capital omega
    if (c == U'\u2208') return 238;  // element-of shares epsilon
    for (std::size_t code = 0; code < 256; ++code)
        if (GLYPHS[code] == c) return static_cast<int>(code);
    return -1;
}

}  // namespace text_detail

// A UTF-8 literal turned into CP437 while compiling.
struct Cp437Literal {
    static constexpr std::size_t CAPACITY = 400;

    template <std::size_t N>
    consteval Cp437Literal(const char (&utf8)[N]) {  // NOLINT: implicit on purpose
        static_assert(N - 1 <= CAPACITY, "text literal too long");
        const std::string_view in(utf8, N - 1);
        for (std::size_t i = 0; i < in.size();) {
            const text_detail::Decoded d = text_detail::decodeUtf8(in, i);
            if (d.length == 0) throw "malformed UTF-8 in a text literal";
            const int code = text_detail::fromUnicode(d.character);
            if (code < 0) throw "a character of this text literal has no code page 437 form";
            bytes[size++] = static_cast<char>(code);
            i += d.length;
        }
    }

    char bytes[CAPACITY] = {};
    std::size_t size = 0;
};

inline Text cp437(const Cp437Literal& literal) { return Text(literal.bytes, literal.size); }

// UTF-8 to code page 437 at run time. A character with no CP437 form becomes '?'.
Text utf8ToCp437(std::string_view utf8);

// The Unicode character that code page 437 byte `code` shows as.
// Codes 1-31 and 127 are the glyphs the PC screen shows for them (☺, ♥, ⌂ ...);
// code 0 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t code);

// Code page 437 to UTF-8, each byte by its glyph.
std::string toUtf8(std::string_view cp437Text);

// Appends the UTF-8 form of one Unicode character.
void appendUtf8(std::string& out, char32_t c);

// A letter of the ASCII range in upper case; every other byte (code page 437
// letters among them) as it is.
constexpr char upperCased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline Text upperCased(std::string_view text) {
    Text upper(text);
    for (char& c : upper) c = upperCased(c);
    return upper;
}

}  // namespace ohm
