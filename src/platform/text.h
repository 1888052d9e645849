#pragma once
// Every text inside the program is a byte string in code page 437: one byte,
// one screen column. Source code writes texts in UTF-8 through cp437(); only
// the terminal front end (and output handed to other programs) turns them
// back into Unicode.
#include <cstdint>
#include <string>
#include <string_view>

namespace ohm {

using Text = std::string;

// UTF-8 to code page 437. A character with no CP437 form becomes '?'.
Text cp437(std::string_view utf8);

// The Unicode character that code page 437 byte `code` shows as.
// Codes 1-31 and 127 are the glyphs the PC screen shows for them (☺, ♥, ⌂ ...);
// code 0 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t code);

// Code page 437 to UTF-8, each byte by its glyph.
std::string toUtf8(std::string_view cp437Text);

// Appends the UTF-8 form of one Unicode character.
void appendUtf8(std::string& out, char32_t c);

}  // namespace ohm
