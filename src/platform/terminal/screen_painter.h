#pragma once
// Turns the console grid into the bytes that show it on an ANSI terminal:
// cursor moves, colour changes (SGR) and each cell's CP437 glyph in UTF-8.
// The painter remembers what the terminal shows and sends only the cells
// that differ from it, except after a resize or invalidate(), when the whole
// screen is cleared and redrawn. The grid sits in the middle of a larger
// terminal; a terminal too small for it shows one line saying what size is
// needed.
//
// The painter writes into a string and never touches a terminal itself.
#include <array>
#include <string>
#include <vector>

#include "platform/console.h"

namespace ohm {

// Appends the sequence that puts the terminal's cursor at `row`, `column` (from 1).
void appendCursorMove(std::string& out, int row, int column);

// The colours a terminal can show.
//  - Sixteen: the PC's sixteen, the bright ones as SGR 90-97 and 100-107.
//  - Eight: a bright text colour is its dark form in bold, a bright
//    background its dark form. Where that would make the text and the
//    background look the same although they differ (dark grey on black, the
//    highlight black on dark grey), the brighter one is shown light grey, or
//    for grey and white the darker one black, so every pair stays readable.
//    A pair of one colour stays invisible, as on the PC.
//  - Mono: no colours; bright text is bold, and a cell whose background is
//    lighter than its text (a highlight) is in reverse video.
enum class Palette { Sixteen, Eight, Mono };

// The palette of a terminal that shows `colours` colours.
Palette paletteFor(int colours);

class ScreenPainter {
public:
    explicit ScreenPainter(Palette palette = Palette::Sixteen);

    // The terminal's size; a change makes the next paint a full one.
    void setSize(int rows, int columns);
    int terminalRows() const { return termRows_; }
    int terminalColumns() const { return termColumns_; }

    // The next paint clears the terminal and draws everything.
    void invalidate() { full_ = true; }

    // Whether the terminal can show the whole console.
    bool fits(const Console& console) const;

    // Appends to `out` what brings the terminal up to date with the console:
    // the cells of the console's changed rows that differ from what the
    // terminal shows. Returns false when nothing was due.
    bool paint(Console& console, std::string& out);

    // The line shown instead of the screen when the terminal is too small.
    static std::string tooSmallMessage(int needRows, int needColumns, int rows, int columns);

    // The SGR sequence that selects a cell's colours (PC colours 0-15, 16-31 blinking).
    const std::string& colours(int fg, int bg) const {
        return sgr_[static_cast<std::size_t>((fg & 31) * 16 + (bg & 15))];
    }

private:
    void paintRow(const Console& console, int row, int top, int left, std::string& out);
    void writeCell(const Cell& cell, std::string& out);

    int termRows_ = 25;
    int termColumns_ = 80;
    int paintedRows_ = -1;
    bool full_ = true;
    std::array<std::string, 32 * 16> sgr_;
    std::vector<Cell> shown_;  // what the terminal shows of the grid, row by row
    // Within one paint: the colours in force and where the cursor is (0: not known).
    int attribute_ = -1;
    int cursorRow_ = 0, cursorColumn_ = 0;
};

}  // namespace ohm
