/*
 * Compares the console's cells with shown_, the record of what the terminal displays, and appends
 * the bytes that remove the differences to the caller's string. paint() chooses between the size
 * notice, a full redraw and the changed rows. Both kinds of drawing go through paintRow(), which
 * finds runs of differing cells, and writeCell(), which looks up colours and glyphs in tables made
 * beforehand. firstShownRow() and gridTop() place the grid for painting and also for gridCell(),
 * which translates the other way, so a change to the placing has to suit both.
 */
#include "platform/terminal/screen_painter.h"

#include <charconv>

namespace ohm {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each PC colour looks: the luma of its usual RGB value, 0-1000.
constexpr int kLightness[16] = {0, 76, 391, 467, 199, 275, 395, 667, 333, 409, 725, 801, 533, 609, 924, 1000};

// Equal cells that are cheaper to write again than to jump over.
constexpr int JOIN_GAP = 4;

// A cell the terminal cannot be showing: what is there is not known.
constexpr Cell UNKNOWN{0, 255, 255};

struct Glyphs {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> length{};
    Glyphs() {
        for (std::size_t code = 0; code < 256; ++code) {
            std::string s;
            appendUtf8(s, cp437ToUnicode(static_cast<std::uint8_t>(code)));
            length[code] = static_cast<unsigned char>(s.size());
            for (std::size_t i = 0; i < s.size(); ++i) bytes[code][i] = s[i];
        }
    }
};

const Glyphs& glyphs() {
    static const Glyphs g;
    return g;
}

void appendNumber(std::string& out, int n) {
    char buf[12];
    // Twelve bytes hold the longest int, "-2147483648" with its 11 characters, so the conversion
    // cannot run out of room.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

// The SGR sequence that shows text colour `fg` (0-31) on `bg` (0-15).
std::string sgrFor(Palette palette, int fg, int bg) {
    // The leading 0 switches off bold, blinking and reverse video left by the cell before, so a
    // sequence does not depend on what preceded it. With Sixteen, grey (7) on blue (1) gives
    // ESC[0;37;44m.
    std::string s = "\x1b[0";
    const int colour = fg & 15;
    if (fg >= 16) s += ";5";
    if (palette == Palette::Mono) {
        // Reverse video wins over bold: white on a lighter background cannot occur, but yellow
        // (14, 924) on white (15, 1000) comes out reversed and not bold.
        if (kLightness[bg] > kLightness[colour]) s += ";7";
        else if (colour >= 8) s += ";1";
        return s + 'm';
    }
    int text = colour, back = bg;
    bool bold = false;
    if (palette == Palette::Eight) {
        text = colour & 7;
        back = bg & 7;
        bold = colour >= 8;
        // Dark grey (8) on black (0) folds to 0 on 0 and becomes 7 on 0. White (15) on grey (7)
        // folds to 7 on 7; there the background becomes 0 and the text stays bold.
        if (text == back && colour != bg) {
            // The two would look the same: move one of them away.
            if (text == 7) {
                (colour < bg ? text : back) = 0;
            } else if (colour > bg) {
                text = 7;
                bold = false;
            } else {
                back = 7;
            }
        }
    }
    if (bold) s += ";1";
    s += ';';
    appendNumber(s, (text >= 8 ? 90 : 30) + kAnsi[text & 7]);
    s += ';';
    appendNumber(s, (back >= 8 ? 100 : 40) + kAnsi[back & 7]);
    return s + 'm';
}

std::size_t index(int row, int column) { return static_cast<std::size_t>((row - 1) * Console::COLUMNS + (column - 1)); }

}  // namespace

int fewestRows(int gridRows) { return gridRows == Console::TEXT_ROWS ? gridRows - 1 : gridRows; }

int firstShownRow(int gridRows, int terminalRows) {
    // With 25 grid rows, 24 terminal rows give 25 - 24 + 1 = 2. A terminal of 20 rows also gives
    // 1, so the result does not tell whether the grid fits.
    return terminalRows < gridRows && terminalRows >= fewestRows(gridRows) ? gridRows - terminalRows + 1 : 1;
}

void appendCursorMove(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
}

Palette paletteFor(int colours) {
    if (colours >= 16) return Palette::Sixteen;
    if (colours >= 8) return Palette::Eight;
    return Palette::Mono;
}

ScreenPainter::ScreenPainter(Palette palette) {
    // The index fg * 16 + bg is also worked out in writeCell() and colours(); the three must
    // agree.
    for (int fg = 0; fg < 32; ++fg)
        for (int bg = 0; bg < 16; ++bg) sgr_[static_cast<std::size_t>(fg * 16 + bg)] = sgrFor(palette, fg, bg);
    // Makes the glyph table now, so that the first paint does not have to.
    glyphs();
}

void ScreenPainter::setSize(int rows, int columns) {
    if (rows == termRows_ && columns == termColumns_) return;
    termRows_ = rows;
    termColumns_ = columns;
    full_ = noticeDue_ = true;
}

bool ScreenPainter::fits(const Console& console) const { return showsGrid(console.rows()); }

int ScreenPainter::gridTop(int gridRows) const {
    const int first = firstShownRow(gridRows, termRows_);
    // For 25 rows shown in 24 this is 1 - 2 = -1, which puts grid row 2 on terminal row 1. In 30
    // rows it is 2, so grid row 1 lands on terminal row 3.
    return first > 1 ? 1 - first : (termRows_ - gridRows) / 2;
}

bool ScreenPainter::gridCell(int gridRows, int& row, int& column) const {
    if (!showsGrid(gridRows)) return false;
    const int r = row - gridTop(gridRows), c = column - (termColumns_ - Console::COLUMNS) / 2;
    if (r < firstShownRow(gridRows, termRows_) || r > gridRows || c < 1 || c > Console::COLUMNS) return false;
    row = r;
    column = c;
    return true;
}

std::string ScreenPainter::tooSmallMessage(int needRows, int needColumns, int rows, int columns) {
    std::string need = std::to_string(needColumns) + "x" + std::to_string(needRows);
    std::string have = std::to_string(columns) + "x" + std::to_string(rows);
    std::string line = "OHMWISE needs at least " + need + "; this one is " + have;
    if (static_cast<int>(line.size()) > columns) line = "Need " + need + ", have " + have;
    if (static_cast<int>(line.size()) > columns) line = "Need " + need;
    // The check for a positive width keeps a negative one from turning into a huge size in the
    // cast.
    if (columns > 0 && static_cast<int>(line.size()) > columns) line.resize(static_cast<std::size_t>(columns));
    return line;
}

void ScreenPainter::paintNotice(int gridRows, bool asking, std::string& out) {
    full_ = true;
    noticeDue_ = false;
    shown_.clear();  // the grid is not on the terminal at all
    out += "\x1b[0m\x1b[2J\x1b[1;1H";
    if (termRows_ <= 0 || termColumns_ <= 0) return;
    const auto fitted = [this](std::string_view line) {
        return std::string(line.substr(0, static_cast<std::size_t>(termColumns_)));
    };
    out += tooSmallMessage(fewestRows(gridRows), Console::COLUMNS, termRows_, termColumns_);
    if (termRows_ < 2) return;
    std::string_view next = asking ? NOTICE_QUIT_QUESTION : NOTICE_HOW_TO_GO_ON;
    if (!asking && static_cast<int>(next.size()) > termColumns_) next = NOTICE_HOW_TO_GO_ON_SHORT;
    out += "\x1b[2;1H" + fitted(next);
}

bool ScreenPainter::paint(Console& console, std::string& out) {
    // Taking the changed rows uses them up even if no grid is drawn below. Nothing is lost by
    // that: noticeDue_ is false only while full_ is true, so the next grid drawn is a whole one.
    const std::vector<bool> changed = console.takeChangedRows();
    if (console.rows() != paintedRows_) {
        paintedRows_ = console.rows();
        full_ = noticeDue_ = true;
    }
    if (!fits(console)) {
        if (!noticeDue_) return false;
        paintNotice(console.rows(), false, out);
        return true;
    }
    const std::size_t before = out.size();
    // Grid row r goes on terminal row top + r; rows above `first` are not shown.
    const int first = firstShownRow(console.rows(), termRows_);
    const int top = gridTop(console.rows());
    const int left = (termColumns_ - console.columns()) / 2;
    // Nothing is assumed about the colours and cursor left after the last paint. No table index is
    // -1 and no terminal row is 0, so the first cell written sends both its colours and a move.
    attribute_ = -1;
    cursorRow_ = cursorColumn_ = 0;
    if (full_ || shown_.size() != static_cast<std::size_t>(console.rows() * Console::COLUMNS)) {
        full_ = false;
        noticeDue_ = true;
        // With the record unknown throughout, paintRow() finds a difference in each cell and
        // writes the whole row.
        shown_.assign(static_cast<std::size_t>(console.rows() * Console::COLUMNS), UNKNOWN);
        out += "\x1b[0m\x1b[2J";
        for (int r = first; r <= console.rows(); ++r) paintRow(console, r, top, left, out);
        return true;
    }
    for (int r = first; r <= console.rows(); ++r)
        if (static_cast<std::size_t>(r - 1) < changed.size() && changed[static_cast<std::size_t>(r - 1)])
            paintRow(console, r, top, left, out);
    return out.size() != before;
}

void ScreenPainter::writeCell(const Cell& cell, std::string& out) {
    const Glyphs& g = glyphs();
    // The masks keep the index within the table's 512 entries, whatever the cell holds.
    const int a = (cell.fg & 31) * 16 + (cell.bg & 15);
    if (a != attribute_) {
        out += sgr_[static_cast<std::size_t>(a)];
        attribute_ = a;
    }
    out.append(g.bytes[cell.ch].data(), g.length[cell.ch]);
}

void ScreenPainter::paintRow(const Console& console, int row, int top, int left, std::string& out) {
    const int columns = console.columns();
    int c = 1;
    while (c <= columns) {
        if (console.cell(row, c) == shown_[index(row, c)]) {
            ++c;
            continue;
        }
        // A run of differing cells, taking in short gaps of equal ones.
        int last = c;
        // The gap is measured from the last differing cell. With differences in columns 10 and 14,
        // 14 - 10 = 4 joins them and columns 11 to 13 are written again; with 10 and 15 the run
        // ends at 10 and a second one starts with a cursor move.
        for (int k = c + 1; k <= columns && k - last <= JOIN_GAP; ++k)
            if (console.cell(row, k) != shown_[index(row, k)]) last = k;
        const int termRow = top + row, termColumn = left + c;
        if (cursorRow_ != termRow || cursorColumn_ != termColumn) appendCursorMove(out, termRow, termColumn);
        for (int k = c; k <= last; ++k) {
            const Cell& cell = console.cell(row, k);
            writeCell(cell, out);
            // Recorded as it is sent, so shown_ stays true only if the caller really writes `out`
            // to the terminal.
            shown_[index(row, k)] = cell;
        }
        // Without automatic margins the cursor stays on the last column.
        cursorRow_ = termRow;
        cursorColumn_ = left + last < termColumns_ ? left + last + 1 : 0;
        c = last + 1;
    }
}

}  // namespace ohm
