#pragma once
// Turns the console grid into the bytes that show it on an ANSI terminal:
// cursor moves, colour changes (SGR) and each cell's CP437 glyph in UTF-8.
// Only the rows the console marks as changed are sent again, except after a
// resize or invalidate(), when the whole screen is cleared and redrawn. The
// grid sits in the middle of a larger terminal; a terminal too small for it
// shows one line saying what size is needed.
//
// The painter writes into a string and never touches a terminal itself.
#include <array>
#include <string>

#include "platform/console.h"

namespace ohm {

class ScreenPainter {
public:
    // `sixteenColours`: the terminal has the bright colours (SGR 90-97,
    // 100-107); without them a bright text colour is shown bold and a bright
    // background as its dark form.
    explicit ScreenPainter(bool sixteenColours = true);

    // The terminal's size; a change makes the next paint a full one.
    void setSize(int rows, int columns);
    int terminalRows() const { return termRows_; }
    int terminalColumns() const { return termColumns_; }

    // The next paint clears the terminal and draws everything.
    void invalidate() { full_ = true; }

    // Whether the terminal can show the whole console.
    bool fits(const Console& console) const;

    // Appends to `out` what brings the terminal up to date with the console,
    // taking the console's changed rows. Returns false when nothing was due.
    bool paint(Console& console, std::string& out);

    // The line shown instead of the screen when the terminal is too small.
    static std::string tooSmallMessage(int needRows, int needColumns, int rows, int columns);

    // The SGR sequence that selects a cell's colours (PC colours 0-15, 16-31 blinking).
    const std::string& colours(int fg, int bg) const { return sgr_[(fg & 31) * 16 + (bg & 15)]; }

private:
    void paintRow(const Console& console, int row, int top, int left, int& attribute, std::string& out) const;

    int termRows_ = 25;
    int termColumns_ = 80;
    int paintedRows_ = -1;
    bool full_ = true;
    std::array<std::string, 32 * 16> sgr_;
};

}  // namespace ohm
