#include "platform/terminal/screen_painter.h"

#include <charconv>

namespace ohm {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Glyphs {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> length{};
    Glyphs() {
        for (int code = 0; code < 256; ++code) {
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
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

void moveTo(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
}

}  // namespace

ScreenPainter::ScreenPainter(bool sixteenColours) {
    for (int fg = 0; fg < 32; ++fg) {
        for (int bg = 0; bg < 16; ++bg) {
            std::string s = "\x1b[0";
            const int colour = fg & 15;
            if (fg >= 16) s += ";5";
            if (colour >= 8 && !sixteenColours) s += ";1";
            s += ';';
            appendNumber(s, (colour >= 8 && sixteenColours ? 90 : 30) + kAnsi[colour & 7]);
            s += ';';
            appendNumber(s, (bg >= 8 && sixteenColours ? 100 : 40) + kAnsi[bg & 7]);
            s += 'm';
            sgr_[fg * 16 + bg] = std::move(s);
        }
    }
    glyphs();
}

void ScreenPainter::setSize(int rows, int columns) {
    if (rows == termRows_ && columns == termColumns_) return;
    termRows_ = rows;
    termColumns_ = columns;
    full_ = true;
}

bool ScreenPainter::fits(const Console& console) const {
    return termRows_ >= console.rows() && termColumns_ >= console.columns();
}

std::string ScreenPainter::tooSmallMessage(int needRows, int needColumns, int rows, int columns) {
    std::string need = std::to_string(needColumns) + "x" + std::to_string(needRows);
    std::string have = std::to_string(columns) + "x" + std::to_string(rows);
    std::string line = "OHMWISE needs a terminal of at least " + need + "; this one is " + have;
    if (static_cast<int>(line.size()) > columns) line = "OHMWISE needs at least " + need + "; this one is " + have;
    if (static_cast<int>(line.size()) > columns) line = "Need " + need + ", have " + have;
    if (static_cast<int>(line.size()) > columns) line = "Need " + need;
    if (columns > 0 && static_cast<int>(line.size()) > columns) line.resize(columns);
    return line;
}

bool ScreenPainter::paint(Console& console, std::string& out) {
    const std::vector<bool> changed = console.takeChangedRows();
    if (console.rows() != paintedRows_) {
        paintedRows_ = console.rows();
        full_ = true;
    }
    if (!fits(console)) {
        if (!full_) return false;
        full_ = false;
        out += "\x1b[0m\x1b[2J\x1b[1;1H";
        if (termRows_ > 0) out += tooSmallMessage(console.rows(), console.columns(), termRows_, termColumns_);
        return true;
    }
    const int top = (termRows_ - console.rows()) / 2;
    const int left = (termColumns_ - console.columns()) / 2;
    int attribute = -1;
    if (full_) {
        full_ = false;
        out += "\x1b[0m\x1b[2J";
        for (int r = 1; r <= console.rows(); ++r) paintRow(console, r, top, left, attribute, out);
        return true;
    }
    bool any = false;
    for (int r = 1; r <= console.rows(); ++r) {
        if (static_cast<std::size_t>(r - 1) < changed.size() && changed[r - 1]) {
            paintRow(console, r, top, left, attribute, out);
            any = true;
        }
    }
    return any;
}

void ScreenPainter::paintRow(const Console& console, int row, int top, int left, int& attribute,
                             std::string& out) const {
    const Glyphs& g = glyphs();
    moveTo(out, top + row, left + 1);
    for (int c = 1; c <= console.columns(); ++c) {
        const Cell& cell = console.cell(row, c);
        const int a = (cell.fg & 31) * 16 + (cell.bg & 15);
        if (a != attribute) {
            out += sgr_[a];
            attribute = a;
        }
        out.append(g.bytes[cell.ch].data(), g.length[cell.ch]);
    }
}

}  // namespace ohm
