#include "platform/terminal/screen_painter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

namespace ohm {
namespace {

// A terminal emulator that shows what the painter wrote.
class Emulator {
public:
    Emulator(int rows, int columns) : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns), vterm_free) {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
    }
    void resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        vterm_set_size(vt_.get(), rows, columns);
    }
    void write(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

    VTermScreenCell cell(int row, int column) const {  // from 1
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    char32_t ch(int row, int column) const { return cell(row, column).chars[0]; }
    // The palette index of a colour, -1 for the default colour, -2 for RGB.
    static int index(const VTermColor& c) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
        return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
    }
    std::string rowText(int row) const {
        std::string s;
        for (int c = 1; c <= columns_; ++c) appendUtf8(s, ch(row, c) == 0 ? U' ' : ch(row, c));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

private:
    int rows_, columns_;
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    VTermScreen* screen_;
};

// The ANSI palette index a PC colour must show as.
int ansi(int pc) {
    static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[pc & 7] + (pc & 8);
}

// Every parameter of every SGR sequence in `bytes`.
std::vector<int> sgrParameters(const std::string& bytes) {
    std::vector<int> out;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        std::string body = bytes.substr(at + 2, end - at - 2) + ";";
        for (std::size_t p = 0, q; (q = body.find(';', p)) != std::string::npos; p = q + 1)
            out.push_back(q > p ? std::stoi(body.substr(p, q - p)) : 0);
    }
    return out;
}

void fillPattern(Console& console) {
    for (int r = 1; r <= 25; ++r) {
        console.locate(r, 1);
        for (int c = 1; c <= 80; ++c) {
            const int i = (r - 1) * 80 + (c - 1);
            console.setColour(i % 32, (i / 32) % 16);
            console.write(Text(1, static_cast<char>(i % 256)));
        }
    }
}

TEST(ScreenPainter, EveryGlyphAndColourShowsAsOnThePc) {
    Console console;
    fillPattern(console);
    ScreenPainter painter(true);
    std::string out;
    ASSERT_TRUE(painter.paint(console, out));
    Emulator term(25, 80);
    term.write(out);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const Cell& want = console.cell(r, c);
            const VTermScreenCell got = term.cell(r, c);
            const char32_t glyph = cp437ToUnicode(want.ch);
            ASSERT_EQ(got.chars[0] == 0 ? U' ' : got.chars[0], glyph) << r << "," << c;
            ASSERT_EQ(Emulator::index(got.fg), ansi(want.fg & 15)) << "fg " << int(want.fg);
            ASSERT_EQ(Emulator::index(got.bg), ansi(want.bg)) << "bg " << int(want.bg);
            ASSERT_EQ(got.attrs.blink, want.fg >= 16 ? 1u : 0u);
            ASSERT_EQ(got.attrs.bold, 0u);
        }
    }
}

TEST(ScreenPainter, EightColourTerminalShowsBrightTextBold) {
    Console console;
    console.setColour(14, 9);  // yellow on light blue
    console.write("Y");
    console.setColour(4, 1);
    console.write("r");
    ScreenPainter painter(false);
    std::string out;
    painter.paint(console, out);
    for (int p : sgrParameters(out)) EXPECT_TRUE(p < 90) << p;
    Emulator term(25, 80);
    term.write(out);
    EXPECT_EQ(term.cell(1, 1).attrs.bold, 1u);
    EXPECT_EQ(Emulator::index(term.cell(1, 1).fg), 3);  // brown/yellow
    EXPECT_EQ(Emulator::index(term.cell(1, 1).bg), 4);  // blue
    EXPECT_EQ(term.cell(1, 2).attrs.bold, 0u);
    EXPECT_EQ(Emulator::index(term.cell(1, 2).fg), 1);  // red
}

TEST(ScreenPainter, OnlyChangedRowsAreSentAgain) {
    Console console;
    fillPattern(console);
    ScreenPainter painter;
    Emulator term(25, 80);
    std::string out;
    painter.paint(console, out);
    term.write(out);

    out.clear();
    EXPECT_FALSE(painter.paint(console, out));
    EXPECT_TRUE(out.empty());

    console.setColour(15, 4);
    console.locate(7, 10);
    console.write("CHANGED");
    out.clear();
    ASSERT_TRUE(painter.paint(console, out));
    EXPECT_NE(out.find("\x1b[7;1H"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_LT(out.size(), 1500u);  // one row, not the screen
    term.write(out);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const char32_t got = term.ch(r, c);
            ASSERT_EQ(got == 0 ? U' ' : got, cp437ToUnicode(console.charAt(r, c))) << r << "," << c;
        }
    EXPECT_EQ(Emulator::index(term.cell(7, 10).fg), 15);
    EXPECT_EQ(Emulator::index(term.cell(7, 10).bg), 1);
}

TEST(ScreenPainter, ScreenSitsInTheMiddleOfALargerTerminal) {
    Console console;
    console.setColour(7, 0);
    console.clear();
    console.locate(1, 1);
    console.write("TOP-LEFT");
    console.locate(25, 73);
    console.write("BOTTOM-R");
    ScreenPainter painter;
    painter.setSize(31, 101);
    std::string out;
    painter.paint(console, out);
    Emulator term(31, 101);
    term.write("leftover text everywhere");
    term.write(out);
    EXPECT_EQ(term.rowText(1), "");  // cleared margin
    EXPECT_EQ(term.rowText(4), std::string(10, ' ') + "TOP-LEFT");
    EXPECT_EQ(term.rowText(28), std::string(10 + 72, ' ') + "BOTTOM-R");
    EXPECT_EQ(term.rowText(29), "");
}

TEST(ScreenPainter, TooSmallTerminalShowsOneLineUntilItGrows) {
    Console console;
    console.write("HELLO");
    ScreenPainter painter;
    painter.setSize(20, 70);
    Emulator term(20, 70);
    std::string out;
    painter.paint(console, out);
    term.write(out);
    EXPECT_EQ(term.rowText(1), "OHMWISE needs a terminal of at least 80x25; this one is 70x20");
    EXPECT_EQ(term.rowText(2), "");

    console.write(" AGAIN");  // changes while too small are not drawn...
    out.clear();
    EXPECT_FALSE(painter.paint(console, out));

    painter.setSize(25, 80);  // ...but all of them come with the resize
    term.resize(25, 80);
    out.clear();
    painter.paint(console, out);
    term.write(out);
    EXPECT_EQ(term.rowText(1), "HELLO AGAIN");
    EXPECT_EQ(term.rowText(2), "");
}

TEST(ScreenPainter, TooSmallMessageFitsANarrowTerminal) {
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 20, 60), "OHMWISE needs at least 80x25; this one is 60x20");
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 10, 40), "Need 80x25, have 40x10");
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 10, 12), "Need 80x25");
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 10, 5), "Need ");
}

}  // namespace
}  // namespace ohm
