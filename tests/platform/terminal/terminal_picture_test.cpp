#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "emulator.h"
#include "support/canvas_cells.h"

namespace ohm {
namespace {

using test::Emulator;

bool braille(char32_t c) { return c >= 0x2800 && c <= 0x28FF; }
bool brailleWithDots(char32_t c) { return c > 0x2800 && c <= 0x28FF; }

TEST(PictureReplies, FindWhatTheTerminalTakesAmongOtherInput) {
    struct Case {
        const char* what;
        std::string input;
        bool complete;
        PictureProtocol protocol;
        std::string other;
    };
    const Case cases[] = {
        {"xterm as a VT340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", true, PictureProtocol::Sixel, ""},
        {"tmux", "\x1b[?1;2c", true, PictureProtocol::Symbols, ""},
        {"the Linux console", "\x1b[?6c", true, PictureProtocol::Symbols, ""},
        {"a 4 only as part of a number", "\x1b[?64;14;44c", true, PictureProtocol::Symbols, ""},
        {"sixel last", "\x1b[?62;4c", true, PictureProtocol::Sixel, ""},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, PictureProtocol::Kitty, ""},
        {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:\x1b\\\x1b[?62;c", true, PictureProtocol::Symbols, ""},
        {"iTerm2", "\x1b]1337;ReportCellSize=17.0;8.0\x07\x1b[?62;4c", true, PictureProtocol::Sixel, ""},
        {"iTerm2 without sixel", "\x1b]1337;ReportCellSize=17.0;8.0\x1b\\\x1b[?1;2c", true, PictureProtocol::Iterm2, ""},
        {"keys typed before the answer", "ab\x1b[A\x1b[?1;2cc", true, PictureProtocol::Symbols, "ab\x1b[Ac"},
        {"no answer yet", "\x1b[?1;2", false, PictureProtocol::Symbols, ""},
        {"nothing", "", false, PictureProtocol::Symbols, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const PictureReplies r = parsePictureReplies(k.input);
        EXPECT_EQ(r.complete, k.complete);
        EXPECT_EQ(chooseProtocol(r), k.protocol);
        EXPECT_EQ(r.other, k.other);
    }
    EXPECT_EQ(pictureQueries(false, false), "\x1b[c");
    EXPECT_TRUE(pictureQueries(true, false).starts_with("\x1b_G"));
    EXPECT_TRUE(pictureQueries(true, true).ends_with("\x1b[c"));
}

// A picture with a text row and a line, in a mode whose cells are `mode`'s.
Canvas sample(int mode) {
    Canvas c;
    c.setMode(*findGraphicsMode(mode));
    c.line(0, 0, static_cast<float>(c.width() - 1), 0);  // along the top pixel row
    c.locate(c.textRows(), 1);
    c.write(cp437("Ymin= 0  ◄─┘"));
    return c;
}

TEST(PictureOnSymbols, LinesBecomeBrailleAndTextStaysText) {
    for (int mode : {12, 9, 3, 2}) {
        SCOPED_TRACE(mode);
        const Canvas c = sample(mode);
        const int rows = c.textRows();
        Emulator e(rows, 80);
        std::string out;
        paintPicture(c, PictureTerminal{}, rows, 80, out);
        e.write(out);
        EXPECT_EQ(e.text(rows, 1, 12), "Ymin= 0  ◄─┘");
        // A line one pixel high still shows in every cell it crosses.
        for (int col = 1; col <= 80; ++col) EXPECT_TRUE(brailleWithDots(e.ch(1, col))) << col;
        // White on black, as the picture is drawn, dots and text alike.
        for (int row : {1, rows}) {
            EXPECT_EQ(Emulator::index(e.cell(row, 1).fg), 15);
            EXPECT_EQ(Emulator::index(e.cell(row, 1).bg), 0);
        }
        EXPECT_EQ(e.ch(2, 1), U' ');  // a cell without dots is a blank
    }
}

// Every cell of the terminal's grid against the canvas: the text, or a
// braille symbol with exactly the dots of the cell's lit parts, white on
// black and never in swapped colours. Returns the cells all of whose dots
// are raised.
int expectCanvasShown(const Canvas& c, const Emulator& e, int top = 0, int left = 0) {
    int full = 0;
    for (int row = 1; row <= c.textRows(); ++row) {
        for (int col = 1; col <= Canvas::COLUMNS; ++col) {
            const VTermScreenCell cell = e.cell(top + row, left + col);
            const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
            EXPECT_EQ(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(test::canvasCell(c, row, col)))
                << "row " << row << " column " << col;
            EXPECT_EQ(Emulator::index(cell.fg), 15) << row << "," << col;
            EXPECT_EQ(Emulator::index(cell.bg), 0) << row << "," << col;
            EXPECT_FALSE(cell.attrs.reverse) << row << "," << col;
            full += shown == U'\u28FF';
        }
    }
    return full;
}

TEST(PictureOnSymbols, EveryCellShowsTheDotsOfItsPixels) {
    for (int mode : {12, 9, 3, 2}) {
        SCOPED_TRACE(mode);
        Canvas c = sample(mode);
        const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        // A sine of many periods: its middle rows are all but full.
        c.setPoint(0, h / 2);
        for (int i = 1; i <= 5000; ++i) {
            const float x = w * static_cast<float>(i) / 5000;
            c.lineTo(x, h / 2 + h / 4 * std::sin(static_cast<float>(i) * 0.3f));
        }
        // A solid block, a single pixel and a dotted line.
        for (int y = 10; y < 40; ++y) c.line(20, static_cast<float>(y), 60, static_cast<float>(y));
        c.setPoint(w - 5, h - 30);
        c.line(0, h - 20, w - 1, h - 20, 0xCCCC);
        const int rows = c.textRows();
        Emulator e(rows, 80);
        std::string out;
        paintPicture(c, PictureTerminal{}, rows, 80, out);
        e.write(out);
        EXPECT_GT(expectCanvasShown(c, e), 20);
    }
}

TEST(PictureOnSymbols, SitsInTheMiddleOfALargerTerminalOrSaysWhatItNeeds) {
    const Canvas c = sample(2);
    Emulator e(31, 90);
    std::string out;
    paintPicture(c, PictureTerminal{}, 31, 90, out);
    e.write(out);
    EXPECT_EQ(e.text(28, 6, 17), "Ymin= 0  ◄─┘");  // rows 4-28, columns 6-85
    EXPECT_TRUE(brailleWithDots(e.ch(4, 6)));
    EXPECT_FALSE(braille(e.ch(3, 6)));
    EXPECT_FALSE(braille(e.ch(4, 5)));
    EXPECT_FALSE(braille(e.ch(5, 6)));

    const Canvas tall = sample(12);
    Emulator small(25, 80);
    out.clear();
    paintPicture(tall, PictureTerminal{}, 25, 80, out);
    small.write(out);
    EXPECT_EQ(small.text(1, 1, 26), "OHMWISE needs at least 80x");
}

TEST(PictureAsImage, EachProtocolSendsItsImageAtTheGridsCorner) {
    const Canvas c = sample(9);
    struct Case {
        PictureProtocol protocol;
        std::string begins;  // after the move to the grid's first cell
    };
    for (const Case& k : {Case{PictureProtocol::Sixel, "\x1bP"}, Case{PictureProtocol::Kitty, "\x1b_G"},
                          Case{PictureProtocol::Iterm2, "\x1b]1337;File="}}) {
        std::string out;
        paintPicture(c, PictureTerminal{k.protocol, 6, 13}, 27, 82, out);
        const std::size_t at = out.find("\x1b[2;2H");
        ASSERT_NE(at, std::string::npos) << static_cast<int>(k.protocol);
        EXPECT_EQ(out.substr(at + 6, k.begins.size()), k.begins) << static_cast<int>(k.protocol);
        EXPECT_GT(out.size(), 200u);
        std::string removal;
        removePicture(PictureTerminal{k.protocol, 6, 13}, removal);
        EXPECT_NE(removal.find("\x1b[2J"), std::string::npos);
        EXPECT_EQ(removal.find("\x1b_Ga=d") != std::string::npos, k.protocol == PictureProtocol::Kitty);
    }
}

TEST(PictureAsImage, TheLastRowIsTextSoTheImageNeverScrollsTheScreen) {
    for (PictureProtocol p : {PictureProtocol::Sixel, PictureProtocol::Kitty, PictureProtocol::Iterm2}) {
        SCOPED_TRACE(static_cast<int>(p));
        const Canvas c = sample(2);
        Emulator e(25, 80);
        std::string out;
        paintPicture(c, PictureTerminal{p, 8, 15}, 25, 80, out);
        e.write(out);  // the emulator shows no images, but the text after them
        EXPECT_EQ(e.text(25, 1, 12), "Ymin= 0  ◄─┘");
        // The sixel image is whole bands of six pixel rows within rows 1-24.
        if (p == PictureProtocol::Sixel) {
            EXPECT_NE(out.find("\"1;1;640;360"), std::string::npos);
        }
    }
}

TEST(PictureAsImage, PixelsKeepTheModesColours) {
    Canvas two;
    two.setMode(*findGraphicsMode(2));
    two.setPoint(3, 1);
    Canvas sixteen;
    sixteen.setMode(*findGraphicsMode(12));
    sixteen.setPoint(3, 1);
    for (const Canvas* c : {&two, &sixteen}) {
        const std::string rgba = canvasRgba(*c);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(c->width() * c->height() * 4));
        const std::size_t lit = static_cast<std::size_t>(1 * c->width() + 3) * 4;
        EXPECT_EQ(rgba.substr(lit, 4), std::string("\xFF\xFF\xFF\xFF", 4));  // white: 1 of two, 15 of sixteen
        EXPECT_EQ(rgba.substr(0, 4), std::string("\0\0\0\xFF", 4));
    }
}

}  // namespace
}  // namespace ohm
