#pragma once
// The text console: an in-memory grid of cells (code page 437 byte plus colours),
// 80 columns by 25 rows in text mode. Everything the program shows is written
// here; the terminal front end presents the grid. Rows and columns count from 1.
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace ohm {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;  // 0-15, 16-31 the blinking forms
    std::uint8_t bg = 0;  // 0-15
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Console {
public:
    static constexpr int COLUMNS = 80;
    static constexpr int TEXT_ROWS = 25;

    explicit Console(int rows = TEXT_ROWS);

    int rows() const { return rows_; }
    int columns() const { return COLUMNS; }

    // Back to the text grid of `rows` rows, cleared in the colour pair in force.
    void setRows(int rows);

    // Colour pair: foreground 0-31, background 0-15; anything else raises
    // error 5 and changes nothing.
    void setColour(int foreground, int background);
    int foreground() const { return fg_; }
    int background() const { return bg_; }

    // Clears the text viewport (the whole screen when none is set) in the
    // colour pair in force and puts the cursor on its first row, column 1.
    void clear();

    // Cursor placement; a position outside the screen raises error 5.
    void locate(int row, int column);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return col_; }

    // Writes a text at the cursor in the colour pair in force. Past column 80
    // the output goes on at column 1 of the next row. A line end moves to
    // column 1 of the next row. Passing the bottom of the viewport scrolls the
    // viewport up one row, except on the screen's last row, which never scrolls:
    // the cursor stays on it.
    void write(const Text& text);
    void writeLine(const Text& text);

    // The character code shown at (row, column); error 5 outside the screen.
    std::uint8_t charAt(int row, int column) const;
    const Cell& cell(int row, int column) const;

    // Text viewport: confines writing, line ends, scrolling and clearing to
    // rows top..bottom. liftViewport() gives the whole screen back.
    void setViewport(int top, int bottom);
    void liftViewport();
    int viewportTop() const { return top_; }
    int viewportBottom() const { return bottom_; }

    // Change tracking for the presenter: a counter that grows with every
    // change, and the rows changed since the last takeChangedRows().
    std::uint64_t version() const { return version_; }
    std::vector<bool> takeChangedRows();
    void markAllChanged();

    // Characters written after the output had reached the screen's last
    // cell, each over that cell: text that did not fit on the screen.
    std::uint64_t overflowedCharacters() const { return overflowed_; }

private:
    void put(std::uint8_t ch);
    void newLine();
    void scrollViewport();
    void touch(int row);

    int rows_;
    std::vector<Cell> cells_;
    std::vector<bool> changed_;
    std::uint64_t version_ = 0;
    int fg_ = 7, bg_ = 0;
    int row_ = 1, col_ = 1;
    int top_ = 1, bottom_;
    bool atLastCell_ = false;  // the last character went into the last cell and the cursor stayed there
    std::uint64_t overflowed_ = 0;
};

}  // namespace ohm
