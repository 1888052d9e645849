#include "platform/console.h"

#include "platform/fault.h"

namespace ohm {

Console::Console(int rows) : rows_(rows), bottom_(rows) { setRows(rows); }

void Console::setRows(int rows) {
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(rows) * COLUMNS,
                  Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    changed_.assign(rows, true);
    top_ = 1;
    bottom_ = rows;
    row_ = col_ = 1;
    ++version_;
}

void Console::setColour(int foreground, int background) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) throw Fault{ERR_NOT_SOLVEABLE};
    fg_ = foreground;
    bg_ = background;
}

void Console::touch(int row) {
    changed_[row - 1] = true;
    ++version_;
}

void Console::clear() {
    const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = 1; c <= COLUMNS; ++c) cells_[(r - 1) * COLUMNS + (c - 1)] = blank;
        touch(r);
    }
    row_ = top_;
    col_ = 1;
}

void Console::locate(int row, int column) {
    if (row < 1 || row > rows_ || column < 1 || column > COLUMNS) throw Fault{ERR_NOT_SOLVEABLE};
    row_ = row;
    col_ = column;
}

void Console::scrollViewport() {
    for (int r = top_; r < bottom_; ++r)
        for (int c = 0; c < COLUMNS; ++c) cells_[(r - 1) * COLUMNS + c] = cells_[r * COLUMNS + c];
    const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    for (int c = 0; c < COLUMNS; ++c) cells_[(bottom_ - 1) * COLUMNS + c] = blank;
    for (int r = top_; r <= bottom_; ++r) touch(r);
}

void Console::newLine() {
    col_ = 1;
    if (row_ == rows_) return;  // the last row never scrolls
    if (row_ == bottom_) {
        scrollViewport();
    } else {
        ++row_;
    }
}

void Console::put(std::uint8_t ch) {
    cells_[(row_ - 1) * COLUMNS + (col_ - 1)] =
        Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    touch(row_);
    if (col_ < COLUMNS) {
        ++col_;
    } else if (row_ != rows_) {
        newLine();
    }
}

void Console::write(const Text& text) {
    for (unsigned char ch : text) put(ch);
}

void Console::writeLine(const Text& text) {
    write(text);
    newLine();
}

std::uint8_t Console::charAt(int row, int column) const { return cell(row, column).ch; }

const Cell& Console::cell(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > COLUMNS) throw Fault{ERR_NOT_SOLVEABLE};
    return cells_[(row - 1) * COLUMNS + (column - 1)];
}

void Console::setViewport(int top, int bottom) {
    if (top < 1 || bottom > rows_ || top > bottom) throw Fault{ERR_NOT_SOLVEABLE};
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    col_ = 1;
}

void Console::liftViewport() {
    top_ = 1;
    bottom_ = rows_;
}

std::vector<bool> Console::takeChangedRows() {
    std::vector<bool> rows(rows_, false);
    rows.swap(changed_);
    return rows;
}

void Console::markAllChanged() {
    changed_.assign(rows_, true);
    ++version_;
}

}  // namespace ohm
