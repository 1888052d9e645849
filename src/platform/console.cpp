/*
 * Keeps the screen as one row-by-row array of cells and moves a cursor over it as text is written.
 * Text runs through put, which stores a cell, marks its row and advances, calling newLine at the
 * right edge; newLine scrolls when the cursor is on the viewport's bottom row. Changes to cells
 * also raise the version, so a presenter can tell when to redraw and which rows.
 */
#include "platform/console.h"

#include "platform/fault.h"

namespace ohm {

namespace {
// The place of (row, column) in the grid; both count from 1 and are in range.
std::size_t at(int row, int column) {
    // Row 2, column 1 is index 80, and row 25, column 80 is index 1999.
    return static_cast<std::size_t>((row - 1) * Console::COLUMNS + (column - 1));
}
}  // namespace

Console::Console(int rows) : rows_(rows), bottom_(rows) { setRows(rows); }

void Console::setRows(int rows) {
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(rows) * COLUMNS,
                  Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    changed_.assign(static_cast<std::size_t>(rows), true);
    top_ = 1;
    bottom_ = rows;
    row_ = col_ = 1;
    atLastCell_ = false;
    ++version_;
}

void Console::setColour(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) throw Fault{ERR_NOT_SOLVEABLE};
    fg_ = foreground;
    bg_ = background;
}

void Console::touch(int row) {
    changed_[static_cast<std::size_t>(row - 1)] = true;
    ++version_;
}

void Console::clear() {
    const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = 1; c <= COLUMNS; ++c) cells_[at(r, c)] = blank;
        touch(r);
    }
    row_ = top_;
    col_ = 1;
    atLastCell_ = false;
}

void Console::locate(int row, int column) {
    // Checked against the whole screen and not the viewport, so the cursor can be placed on rows
    // the viewport leaves out.
    if (row < 1 || row > rows_ || column < 1 || column > COLUMNS) throw Fault{ERR_NOT_SOLVEABLE};
    row_ = row;
    col_ = column;
    atLastCell_ = false;
}

void Console::scrollViewport() {
    // Copying from the top down reads each row before it is overwritten. A viewport of one row
    // copies nothing and is only blanked.
    for (int r = top_; r < bottom_; ++r)
        for (int c = 1; c <= COLUMNS; ++c) cells_[at(r, c)] = cells_[at(r + 1, c)];
    const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (int c = 1; c <= COLUMNS; ++c) cells_[at(bottom_, c)] = blank;
    for (int r = top_; r <= bottom_; ++r) touch(r);
}

void Console::newLine() {
    col_ = 1;
    atLastCell_ = false;
    if (row_ == rows_) return;  // the last row never scrolls
    if (row_ == bottom_) {
        scrollViewport();
    } else {
        ++row_;
    }
}

void Console::put(std::uint8_t ch) {
    // Filling column 80 of the last row leaves the cursor there and sets the flag; the next
    // character replaces that cell and is counted. With 82 characters written from column 1 of the
    // last row, overflowed_ grows by 2.
    if (atLastCell_) ++overflowed_;
    cells_[at(row_, col_)] = Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    touch(row_);
    if (col_ < COLUMNS) {
        ++col_;
    } else if (row_ != rows_) {
        newLine();
    } else {
        atLastCell_ = true;
    }
}

void Console::write(const Text& text) {
    for (const char ch : text) put(static_cast<std::uint8_t>(ch));
}

void Console::writeLine(const Text& text) {
    write(text);
    newLine();
}

std::uint8_t Console::charAt(int row, int column) const { return cell(row, column).ch; }

const Cell& Console::cell(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > COLUMNS) throw Fault{ERR_NOT_SOLVEABLE};
    return cells_[at(row, column)];
}

void Console::setViewport(int top, int bottom) {
    if (top < 1 || bottom > rows_ || top > bottom) throw Fault{ERR_NOT_SOLVEABLE};
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    col_ = 1;
    atLastCell_ = false;
}

void Console::liftViewport() {
    top_ = 1;
    bottom_ = rows_;
}

std::vector<bool> Console::takeChangedRows() {
    std::vector<bool> rows(static_cast<std::size_t>(rows_), false);
    // After the swap changed_ is all false, so a change is handed out once; version_ keeps its
    // value.
    rows.swap(changed_);
    return rows;
}

void Console::markAllChanged() {
    changed_.assign(static_cast<std::size_t>(rows_), true);
    ++version_;
}

}  // namespace ohm
