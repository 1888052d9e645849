#pragma once
// The bitmap fonts of the graphics screen: every code page 437 character in
// cells 8 pixels wide and 16, 14 or 8 rows high, one byte a row, the
// leftmost pixel in the top bit. They are made at build time from the
// Linux console fonts.
#include <cstdint>

namespace ohm {

namespace font_data {
extern const std::uint8_t GLYPHS_8X16[256][16];
extern const std::uint8_t GLYPHS_8X14[256][14];
extern const std::uint8_t GLYPHS_8X8[256][8];
}  // namespace font_data

// Row `row` (from 0) of character `code` in the font `height` rows high
// (16, 14 or 8; any other height gives blank rows).
inline std::uint8_t glyphRow(int height, std::uint8_t code, int row) {
    if (row < 0 || row >= height) return 0;
    const auto r = static_cast<unsigned>(row);
    switch (height) {
        case 16: return font_data::GLYPHS_8X16[code][r];
        case 14: return font_data::GLYPHS_8X14[code][r];
        case 8: return font_data::GLYPHS_8X8[code][r];
        default: return 0;
    }
}

}  // namespace ohm
