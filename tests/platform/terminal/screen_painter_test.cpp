/*
 * Checks the byte stream that ScreenPainter produces for a Console, mainly by feeding it to an
 * emulated terminal and comparing the cells shown there with the console's own. The usual path is
 * to draw on a Console, paint into a string, write the string to an Emulator and then read back
 * glyphs, colours or row text. Where the amount sent matters, the tests compare the bytes
 * themselves. A painter remembers what it has sent, so later paints in a test depend on the
 * earlier ones, and the emulator must get those bytes in the same order and have the size the
 * painter was given.
 */
#include "platform/terminal/screen_painter.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>
#include <vector>

#include "emulator.h"
#include "platform/canvas.h"
#include "platform/terminal/terminal_picture.h"

namespace ohm {
namespace {

using test::Emulator;

// The ANSI palette index a PC colour must show as.
int ansi(int pc) {
    // PC colours keep blue in bit 0 and red in bit 2, ANSI the other way round, so the table swaps
    // these two bits. Bit 3, the brightness, passes through unchanged: PC 12 gives order[4] + 8 =
    // 9.
    static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[pc & 7] + (pc & 8);
}

// Every parameter of every SGR sequence in `bytes`.
std::vector<int> sgrParameters(const std::string& bytes) {
    std::vector<int> out;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        // A sequence that ends in another letter, such as a cursor move ending in H, is no SGR
        // sequence and is skipped.
        if (end == std::string::npos || bytes[end] != 'm') continue;
        // The added semicolon closes the last parameter, so the loop needs no special case for it.
        // An empty parameter counts as 0, as in SGR: "\x1b[m" leaves the body ";" and yields a
        // single 0.
        std::string body = bytes.substr(at + 2, end - at - 2) + ";";
        for (std::size_t p = 0, q; (q = body.find(';', p)) != std::string::npos; p = q + 1)
            out.push_back(q > p ? std::stoi(body.substr(p, q - p)) : 0);
    }
    return out;
}

// Fills 25 by 80 cells so that neighbours differ in glyph and text colour. The text colour runs
// through 0 to 31 and the background moves on after every 32 cells, so all 512 pairs come up
// within the first 512 cells. Cell i = 37, for example, gets glyph 37 in colour 5 on 1.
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

// A console row as a terminal shows it: each cell's glyph, trailing blanks removed.
std::string rowOf(const Console& console, int row) {
    // Built from the console alone, so it can serve as the expected value for the emulator's
    // rowText. Glyph 0 becomes a space, and colours play no part.
    std::string s;
    for (int c = 1; c <= Console::COLUMNS; ++c) {
        const char32_t glyph = cp437ToUnicode(console.charAt(row, c));
        appendUtf8(s, glyph == 0 ? U' ' : glyph);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(ScreenPainter, EveryGlyphAndColourShowsAsOnThePc) {
    Console console;
    fillPattern(console);
    ScreenPainter painter(Palette::Sixteen);
    std::string out;
    ASSERT_TRUE(painter.paint(console, out));
    Emulator term(25, 80);
    term.write(out);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const Cell& want = console.cell(r, c);
            const VTermScreenCell got = term.cell(r, c);
            const char32_t glyph = cp437ToUnicode(want.ch);
            // The emulator reports 0 for a cell that holds no character, which looks the same as a
            // space.
            ASSERT_EQ(got.chars[0] == 0 ? U' ' : got.chars[0], glyph) << r << "," << c;
            ASSERT_EQ(Emulator::index(got.fg), ansi(want.fg & 15)) << "fg " << int(want.fg);
            ASSERT_EQ(Emulator::index(got.bg), ansi(want.bg)) << "bg " << int(want.bg);
            // Text colours 16 to 31 are colours 0 to 15 with blinking, hence the mask with 15
            // above and the blink test here.
            ASSERT_EQ(got.attrs.blink, want.fg >= 16 ? 1u : 0u);
            // With sixteen colours brightness must come from the palette index; bold on top of it
            // would be a second, unwanted effect.
            ASSERT_EQ(got.attrs.bold, 0u);
        }
    }
}

// What a cell of every pair (text 0-15 on 0-15) looks like on a terminal
// of the palette: its ANSI colours and attributes as libvterm shows them.
struct Look {
    int fg, bg;
    bool bold, reverse;
};

// Draws text colour fg on console row fg + 1 and background bg in column bg + 1, then reads the
// cells back in the same order. The look of a pair is therefore at index fg * 16 + bg: white on
// grey, 15 on 7, is at 247. The raw output goes to `bytes` if the caller passes a string.
std::vector<Look> everyPair(Palette palette, std::string* bytes = nullptr) {
    Console console;
    for (int fg = 0; fg < 16; ++fg) {
        console.locate(fg + 1, 1);
        for (int bg = 0; bg < 16; ++bg) {
            console.setColour(fg, bg);
            console.write("X");
        }
    }
    ScreenPainter painter(palette);
    std::string out;
    painter.paint(console, out);
    if (bytes) *bytes = out;
    Emulator term(25, 80);
    term.write(out);
    std::vector<Look> looks;
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg) {
            const VTermScreenCell c = term.cell(fg + 1, bg + 1);
            looks.push_back({Emulator::index(c.fg), Emulator::index(c.bg), c.attrs.bold != 0, c.attrs.reverse != 0});
        }
    return looks;
}

TEST(ScreenPainter, EightColourTerminalShowsBrightTextBoldAndKeepsEveryPairReadable) {
    std::string bytes;
    const std::vector<Look> looks = everyPair(Palette::Eight, &bytes);
    // SGR codes from 90 up select the bright colours, which a terminal with eight colours doesn't
    // have.
    for (int p : sgrParameters(bytes)) EXPECT_TRUE(p < 90) << p;
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg) {
            const Look& l = looks[static_cast<std::size_t>(fg * 16 + bg)];
            // Text and background look alike exactly when they are alike on the PC.
            EXPECT_EQ(l.fg == l.bg, fg == bg) << fg << " on " << bg;
            EXPECT_LT(l.fg, 8);
            EXPECT_LT(l.bg, 8);
            // Pairs that differ in their low three bits keep their own colours, with bold standing
            // in for bright text: 12 on 1 shows as ANSI 1 on 4, bold. Pairs that differ just in
            // brightness, such as 8 on 0, would fall together here and need substitute colours;
            // the cases after the loop pin some of these down.
            if ((fg & 7) != (bg & 7)) {
                EXPECT_EQ(l.fg, ansi(fg & 7)) << fg << " on " << bg;
                EXPECT_EQ(l.bg, ansi(bg & 7)) << fg << " on " << bg;
                EXPECT_EQ(l.bold, fg >= 8) << fg << " on " << bg;
            }
        }
    // The main menu in dark grey: the entries grey on black, the highlight black on grey.
    EXPECT_EQ((std::pair{looks[8 * 16 + 0].fg, looks[8 * 16 + 0].bg}), (std::pair{7, 0}));
    EXPECT_EQ((std::pair{looks[0 * 16 + 8].fg, looks[0 * 16 + 8].bg}), (std::pair{0, 7}));
    // White on grey and grey on white.
    EXPECT_EQ((std::pair{looks[15 * 16 + 7].fg, looks[15 * 16 + 7].bg}), (std::pair{7, 0}));
    EXPECT_TRUE(looks[15 * 16 + 7].bold);
    EXPECT_EQ((std::pair{looks[7 * 16 + 15].fg, looks[7 * 16 + 15].bg}), (std::pair{0, 7}));
}

TEST(ScreenPainter, TerminalWithoutColoursShowsHighlightsInReverseVideo) {
    std::string bytes;
    const std::vector<Look> looks = everyPair(Palette::Mono, &bytes);
    // SGR colour codes begin at 30, while attributes such as bold (1) and reverse (7) lie below.
    for (int p : sgrParameters(bytes)) EXPECT_TRUE(p < 30) << p;  // no colours at all
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 16; ++bg) {
            const Look& l = looks[static_cast<std::size_t>(fg * 16 + bg)];
            const Look& swapped = looks[static_cast<std::size_t>(bg * 16 + fg)];
            // A pair and its swapped form (the highlight) never look alike.
            if (fg != bg) {
                // Exactly one of the two forms must be reversed, so this also fails if both are.
                EXPECT_NE(l.reverse, swapped.reverse) << fg << " on " << bg;
            } else {
                EXPECT_FALSE(l.reverse) << fg;
            }
            // Bold marks bright text on unreversed cells; a reversed cell is never bold, whatever
            // its text colour.
            EXPECT_EQ(l.bold, !l.reverse && fg >= 8) << fg << " on " << bg;
        }
    EXPECT_FALSE(looks[7 * 16 + 0].reverse);  // the normal text
    EXPECT_TRUE(looks[0 * 16 + 7].reverse);   // the highlight
}

// Whether the emulator shows every cell of the console as it is: glyph and colours.
::testing::AssertionResult showsConsole(const Emulator& term, const Console& console, int top = 0, int left = 0) {
    for (int r = 1; r <= console.rows(); ++r)
        for (int c = 1; c <= console.columns(); ++c) {
            const Cell& want = console.cell(r, c);
            const VTermScreenCell got = term.cell(top + r, left + c);
            const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
            if (glyph != cp437ToUnicode(want.ch) || Emulator::index(got.fg) != ansi(want.fg & 15) ||
                Emulator::index(got.bg) != ansi(want.bg))
                return ::testing::AssertionFailure() << "cell " << r << "," << c;
        }
    return ::testing::AssertionSuccess();
}

TEST(ScreenPainter, OnlyCellsThatDifferAreSentAgain) {
    Console console;
    fillPattern(console);
    ScreenPainter painter;
    Emulator term(25, 80);
    std::string out;
    painter.paint(console, out);
    term.write(out);

    // Emptied before the next paint so that whatever it holds afterwards was sent by that paint
    // alone.
    out.clear();
    EXPECT_FALSE(painter.paint(console, out));
    EXPECT_TRUE(out.empty());

    console.setColour(15, 4);
    console.locate(7, 10);
    console.write("CHANGED");
    out.clear();
    ASSERT_TRUE(painter.paint(console, out));
    // All seven cells differ from the pattern and share one colour pair, so one cursor move and
    // one colour change must be enough for the whole word.
    EXPECT_EQ(out, "\x1b[7;10H" + painter.colours(15, 4) + "CHANGED");
    term.write(out);
    EXPECT_TRUE(showsConsole(term, console));
}

TEST(ScreenPainter, WritingWhatIsShownAlreadySendsNothing) {
    // A key that changes nothing: the menu writes its entries and hint again.
    Console console;
    const auto drawMenu = [&] {
        for (int r = 5; r <= 14; ++r) {
            console.locate(r, 2);
            console.setColour(r == 5 ? 0 : 7, r == 5 ? 7 : 0);
            console.write(cp437("F1- Scientific Calc ║"));
        }
        console.setColour(7, 0);
        console.locate(25, 1);
        console.write(Text(80, ' '));
    };
    // The first drawing is painted before the second is made, so the second writes identical
    // cells. Nothing may be sent then, which means the painter has to go by what the cells hold
    // and not by the fact that they were written.
    drawMenu();
    ScreenPainter painter;
    std::string out;
    painter.paint(console, out);
    drawMenu();
    out.clear();
    EXPECT_FALSE(painter.paint(console, out));
    EXPECT_EQ(out, "");
}

TEST(ScreenPainter, ClockTickSendsTheDigitsThatChanged) {
    Console console;
    console.locate(2, 3);
    console.write(cp437("│12:00:09pm │"));
    ScreenPainter painter;
    std::string out;
    painter.paint(console, out);
    console.locate(2, 3);
    console.write(cp437("│12:00:10pm │"));  // the clock writes its whole text
    out.clear();
    ASSERT_TRUE(painter.paint(console, out));
    // The bar is in column 3, so the tens digit of the seconds is in column 10. Going from 09 to
    // 10 changes columns 10 and 11 and nothing else. The colours are those of a console on which
    // none have been set, 7 on 0.
    EXPECT_EQ(out, "\x1b[2;10H" + painter.colours(7, 0) + "10");
}

TEST(ScreenPainter, ScatteredChangesOverManyFramesLeaveTheTerminalShowingTheConsole) {
    Console console;
    fillPattern(console);
    ScreenPainter painter;
    // The spare 2 rows and 4 columns are split evenly, giving the margins 1 and 2 passed to
    // showsConsole below.
    painter.setSize(27, 84);  // off the terminal's corner, so every move counts
    Emulator term(27, 84);
    // A fixed seed makes the generator give the same numbers on every run, so a failing frame can
    // be reproduced.
    std::mt19937 random(20240611);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::size_t bytes = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const int edits = pick(12);
        for (int e = 0; e < edits; ++e) {
            const int row = 1 + pick(25), column = 1 + pick(80);
            console.locate(row, column);
            console.setColour(pick(16), pick(16));
            Text text;
            for (int n = 1 + pick(6); n > 0; --n) text += static_cast<char>(pick(256));
            // With the glyph left as it is, just the colours can differ, so the painter must
            // notice a change of colour alone.
            if (pick(4) == 0) text = Text(1, static_cast<char>(console.charAt(row, column)));  // often the same glyph
            console.write(text);
        }
        // Happens in frames 96, 193 and 290, to check that the picture is still right after the
        // painter has been told to forget what is shown.
        if (frame % 97 == 96) painter.invalidate();
        std::string out;
        painter.paint(console, out);
        bytes += out.size();
        term.write(out);
        ASSERT_TRUE(showsConsole(term, console, 1, 2)) << "frame " << frame;
    }
    // The limit is 432,000 bytes over the run. Sending all 2,000 cells in each of 300 frames would
    // take at least 600,000 bytes for the glyphs alone.
    EXPECT_LT(bytes, 300u * 12 * 6 * 20);  // nowhere near a screen per frame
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
    // Text the painter knows nothing of; its first paint must remove it from the margin as well as
    // from the grid.
    term.write("leftover text everywhere");
    term.write(out);
    EXPECT_EQ(term.rowText(1), "");  // cleared margin
    // The margins are (31 - 25) / 2 = 3 rows and (101 - 80) / 2 = 10 columns, the odd column being
    // left over on the right. Console row 1 is thus terminal row 4, and row 25 is row 28.
    EXPECT_EQ(term.rowText(4), std::string(10, ' ') + "TOP-LEFT");
    EXPECT_EQ(term.rowText(28), std::string(10 + 72, ' ') + "BOTTOM-R");
    EXPECT_EQ(term.rowText(29), "");
}

// In 24 rows a 25-row screen shows without its first row, every other row
// one row higher; changes to the first row send nothing.
TEST(ScreenPainter, In24RowsEveryRowButTheFirstShowsOneRowHigher) {
    Console console;
    fillPattern(console);
    ScreenPainter painter;
    painter.setSize(24, 80);
    ASSERT_TRUE(painter.fits(console));
    Emulator term(24, 80);
    std::string out;
    painter.paint(console, out);
    term.write(out);
    // The pattern also fills the last cell of the terminal, where a careless write could scroll
    // the screen; the rows would then no longer match.
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(term.rowText(r - 1), rowOf(console, r)) << r;

    console.locate(1, 1);
    console.write("ROW ONE");
    out.clear();
    EXPECT_FALSE(painter.paint(console, out)) << "row 1 is not on the terminal";
    console.locate(25, 1);
    console.write("LAST");
    // Columns 79 and 80 of console row 2 are the right end of the terminal's top row, so this also
    // covers the edge of the shifted picture.
    console.locate(2, 79);
    console.write("!!");
    out.clear();
    painter.paint(console, out);
    term.write(out);
    EXPECT_EQ(term.rowText(24), rowOf(console, 25));
    EXPECT_EQ(term.rowText(1), rowOf(console, 2));
    EXPECT_EQ(out.find("ROW ONE"), std::string::npos);

    // Row 1 was changed while it was hidden, so the repaint after the resize must take its present
    // text from the console.
    painter.setSize(25, 80);  // one row more: the whole screen, row 1 too
    term.resize(25, 80);
    out.clear();
    painter.paint(console, out);
    term.write(out);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(term.rowText(r), rowOf(console, r)) << r;
}

TEST(ScreenPainter, TooSmallTerminalShowsTheNoticeUntilItGrows) {
    Console console;
    // Row 2 is chosen because it becomes the terminal's top row once there are 24 rows, where the
    // end of the test looks for it.
    console.locate(2, 1);
    console.write("HELLO");
    ScreenPainter painter;
    painter.setSize(20, 70);
    Emulator term(20, 70);
    std::string out;
    painter.paint(console, out);
    term.write(out);
    EXPECT_EQ(term.rowText(1), "OHMWISE needs at least 80x24; this one is 70x20");
    EXPECT_EQ(term.rowText(2), "Make the terminal larger, or press Esc to quit.");
    EXPECT_EQ(term.rowText(3), "");

    console.write(" AGAIN");  // changes while too small are not drawn...
    out.clear();
    // The notice is already on the terminal and the size is the same, so there is nothing to send.
    EXPECT_FALSE(painter.paint(console, out));

    painter.setSize(24, 80);  // ...but all of them come with the resize
    term.resize(24, 80);
    out.clear();
    painter.paint(console, out);
    term.write(out);
    EXPECT_EQ(term.rowText(1), "HELLO AGAIN");
    EXPECT_EQ(term.rowText(2), "");
}

// The notice in every size below the smallest: what is needed, and what Esc
// does, or the quit question once Esc has been pressed; each line cut to the
// width. A graph of 30 rows needs 30.
TEST(ScreenPainter, NoticeSaysWhatSizeIsNeededAndThatEscQuits) {
    // `gridRows` is the height of the picture, `rows` and `columns` the size of the terminal, and
    // `asking` tells whether the quit question is up. `second` is null where the terminal has no
    // second row.
    struct Case {
        int gridRows, rows, columns;
        bool asking;
        const char* first;
        const char* second;
    };
    // The long first line has 47 characters, so 46 columns is the widest terminal that gets the
    // short form. At 30 columns the quit question is cut after "ESC to " and the blank at its end
    // doesn't show. A grid of 25 rows needs 24, as its first row may be dropped, but one of 30
    // rows needs all 30.
    const Case cases[] = {
        {25, 23, 80, false, "OHMWISE needs at least 80x24; this one is 80x23", "Make the terminal larger, or press Esc to quit."},
        {25, 23, 80, true, "OHMWISE needs at least 80x24; this one is 80x23", "Press ENTER to Quit or ESC to continue..."},
        {25, 20, 46, false, "Need 80x24, have 46x20", "Esc quits"},
        {25, 10, 30, false, "Need 80x24, have 30x10", "Esc quits"},
        {25, 10, 30, true, "Need 80x24, have 30x10", "Press ENTER to Quit or ESC to"},
        {30, 25, 80, false, "OHMWISE needs at least 80x30; this one is 80x25", "Make the terminal larger, or press Esc to quit."},
        {25, 1, 80, false, "OHMWISE needs at least 80x24; this one is 80x1", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.columns) + "x" + std::to_string(k.rows) + (k.asking ? " asking" : ""));
        ScreenPainter painter;
        painter.setSize(k.rows, k.columns);
        EXPECT_FALSE(painter.showsGrid(k.gridRows));
        Emulator term(k.rows, k.columns);
        // Lies in row 1, so a notice that didn't clear the old contents could leave part of it
        // behind.
        term.write("leftover text");
        std::string out;
        painter.paintNotice(k.gridRows, k.asking, out);
        term.write(out);
        EXPECT_EQ(term.rowText(1), k.first);
        if (k.second != nullptr) {
            EXPECT_EQ(term.rowText(2), k.second);
        }
        for (int r = 3; r <= k.rows; ++r) EXPECT_EQ(term.rowText(r), "") << r;
    }
}

// The arguments are the rows and columns needed, then those present, while the text gives columns
// first. The longest wording that fits is used: 47 characters fit in 60 columns, 22 in 40, and at
// 12 just the 10 of "Need 80x25". Below that the shortest wording is cut to the width, so 5
// columns leave "Need " with its blank.
TEST(ScreenPainter, TooSmallMessageFitsANarrowTerminal) {
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 20, 60), "OHMWISE needs at least 80x25; this one is 60x20");
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 10, 40), "Need 80x25, have 40x10");
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 10, 12), "Need 80x25");
    EXPECT_EQ(ScreenPainter::tooSmallMessage(25, 80, 10, 5), "Need ");
}

}  // namespace
}  // namespace ohm
