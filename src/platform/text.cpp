/*
 * Converts text between code page 437 and Unicode at run time. Going out, each byte picks its
 * glyph from GLYPHS and is appended as UTF-8. Coming in, decodeUtf8() takes one sequence at a time
 * and a hash map, built from GLYPHS on first use and then kept, gives the byte.
 */
#include "platform/text.h"

#include <array>
#include <unordered_map>

namespace ohm {
namespace {


const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, std::uint8_t> t;
        // Counting down lets the lowest code win a glyph listed twice, as the search in
        // fromUnicode() does.
        for (int code = 255; code >= 0; --code) t[text_detail::GLYPHS[static_cast<std::size_t>(code)]] = static_cast<std::uint8_t>(code);
        // Must follow the glyph pass: the blank stands at 0 and 32, so that pass leaves it at 0,
        // and this one makes it 32.
        for (int code = 0; code < 128; ++code) t[static_cast<char32_t>(code)] = static_cast<std::uint8_t>(code);
        t[U'\u03B2'] = 225;
        t[U'\u2126'] = 234;
        t[U'\u2208'] = 238;
        return t;
    }();
    return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) { return text_detail::GLYPHS[code]; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toUtf8(std::string_view cp437Text) {
    std::string out;
    out.reserve(cp437Text.size());
    // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
    for (const char b : cp437Text) appendUtf8(out, text_detail::GLYPHS[static_cast<unsigned char>(b)]);
    return out;
}

Text utf8ToCp437(std::string_view utf8) {
    Text out;
    out.reserve(utf8.size());
    const auto& table = reverseTable();
    for (std::size_t i = 0; i < utf8.size();) {
        const text_detail::Decoded d = text_detail::decodeUtf8(utf8, i);
        if (d.length == 0) {
            // A sequence running past the end of the text gives one '?' and ends the conversion;
            // otherwise only the first byte is replaced and decoding resumes at the next.
            out += '?';
            if (d.cutShort) break;
            ++i;
            continue;
        }
        i += d.length;
        auto it = table.find(d.character);
        out += it == table.end() ? '?' : static_cast<char>(it->second);
    }
    return out;
}

}  // namespace ohm
