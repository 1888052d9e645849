#pragma once
// Turns the console grid into the bytes that show it on an ANSI terminal:
// cursor moves, colour changes (SGR) and each cell's CP437 glyph in UTF-8.
// The painter remembers what the terminal shows and sends only the cells
// that differ from it, except after a resize or invalidate(), when the whole
// screen is cleared and redrawn. The grid sits in the middle of a larger
// terminal. A 25-row grid also shows in 24 rows, without its first row (on
// every screen of the program only the top edge of the title box); a
// terminal too small for it shows what size is needed instead.
//
// The painter writes into a string and never touches a terminal itself.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace ohm {

// Appends the sequence that puts the terminal's cursor at `row`, `column` (from 1).
void appendCursorMove(std::string& out, int row, int column);

// The fewest terminal rows that show a grid of `gridRows` rows: a 25-row
// grid shows in 24, any other in as many rows as it has.
int fewestRows(int gridRows);
// The first of a grid's rows that a terminal of `terminalRows` shows (2 when
// a 25-row grid is shown in 24 rows, else 1).
int firstShownRow(int gridRows, int terminalRows);

// The two lines of the size notice below its first: how to go on, and the
// question asked once Esc has been pressed there (the main menu's own).
inline constexpr std::string_view NOTICE_HOW_TO_GO_ON = "Make the terminal larger, or press Esc to quit.";
inline constexpr std::string_view NOTICE_HOW_TO_GO_ON_SHORT = "Esc quits";
inline constexpr std::string_view NOTICE_QUIT_QUESTION = "Press ENTER to Quit or ESC to continue...";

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
    void invalidate() { full_ = noticeDue_ = true; }

    // Whether the terminal can show the console (in one row fewer, for 25 rows).
    bool fits(const Console& console) const;

    // Appends to `out` what brings the terminal up to date with the console:
    // the cells of the console's changed rows that differ from what the
    // terminal shows. Returns false when nothing was due.
    bool paint(Console& console, std::string& out);

    // The first line shown instead of the screen when the terminal is too
    // small: what size is needed, in as few words as the width takes.
    static std::string tooSmallMessage(int needRows, int needColumns, int rows, int columns);
    // What is shown instead of a grid of `gridRows` rows while the terminal
    // is too small for it: the size needed, and that Esc quits or, once it
    // has been pressed (`asking`), the question whether to quit. The whole
    // terminal is cleared first; the next paint of the grid is a full one.
    void paintNotice(int gridRows, bool asking, std::string& out);
    // Whether the terminal shows a grid of `gridRows` rows (in one row fewer, for 25).
    bool showsGrid(int gridRows) const {
        return termRows_ >= fewestRows(gridRows) && termColumns_ >= Console::COLUMNS;
    }

    // The cell of a grid of `gridRows` rows that the terminal's cell (`row`,
    // `column`, from 1) shows, as the grid counts them (with the 25-row grid
    // in 24 rows, terminal row 1 is grid row 2); false, and both left as they
    // are, where the terminal shows no cell of the grid there.
    bool gridCell(int gridRows, int& row, int& column) const;

    // The SGR sequence that selects a cell's colours (PC colours 0-15, 16-31 blinking).
    const std::string& colours(int fg, int bg) const {
        return sgr_[static_cast<std::size_t>((fg & 31) * 16 + (bg & 15))];
    }

private:
    int gridTop(int gridRows) const;  // the terminal row above the grid's row 1
    void paintRow(const Console& console, int row, int top, int left, std::string& out);
    void writeCell(const Cell& cell, std::string& out);

    int termRows_ = 25;
    int termColumns_ = 80;
    int paintedRows_ = -1;
    bool full_ = true;
    std::array<std::string, 32 * 16> sgr_;
    std::vector<Cell> shown_;  // what the terminal shows of the grid, row by row
    bool noticeDue_ = true;       // the size notice is to be painted (again) while the grid does not fit
    // Within one paint: the colours in force and where the cursor is (0: not known).
    int attribute_ = -1;
    int cursorRow_ = 0, cursorColumn_ = 0;
};

}  // namespace ohm
