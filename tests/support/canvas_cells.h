#pragma once
// The cells of a graphics screen as a terminal without images shows them.
#include <cstdint>

#include "platform/canvas.h"
#include "platform/text.h"

namespace ohm::test {

// What a terminal without images should show in a cell of a graphics
// screen: the character written there, else the braille symbol whose raised
// dots are the parts of the cell (2 across, 4 down) that hold a lit pixel,
// else a blank.
inline char32_t canvasCell(const Canvas& canvas, int row, int column) {
    if (const std::uint8_t code = canvas.charAt(row, column)) return cp437ToUnicode(code);
    // Braille dots 1, 2, 3, 7 down the left and 4, 5, 6, 8 down the right.
    constexpr int DOT_NUMBER[2][4] = {{1, 2, 3, 7}, {4, 5, 6, 8}};
    const GraphicsMode& m = canvas.mode();
    const int left = (column - 1) * m.cellWidth, top = (row - 1) * m.cellHeight;
    char32_t dots = 0;
    for (int across = 0; across < 2; ++across)
        for (int down = 0; down < 4; ++down)
            for (int y = top + down * m.cellHeight / 4; y < top + (down + 1) * m.cellHeight / 4; ++y)
                for (int x = left + across * m.cellWidth / 2; x < left + (across + 1) * m.cellWidth / 2; ++x)
                    if (canvas.pixel(x, y) != 0) dots |= char32_t{1} << (DOT_NUMBER[across][down] - 1);
    return dots == 0 ? U' ' : U'\u2800' + dots;
}

}  // namespace ohm::test
