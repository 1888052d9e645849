#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "emulator.h"
#include "image_screen.h"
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

TEST(PictureOnSymbols, SitsInTheMiddleOfALargerTerminalAndIsNotDrawnInASmallerOne) {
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

    // The terminal shows its size notice instead.
    for (const auto& [mode, rows, columns] : {std::tuple{12, 29, 80}, std::tuple{9, 23, 80}, std::tuple{2, 25, 79}}) {
        out.clear();
        paintPicture(sample(mode), PictureTerminal{}, rows, columns, out);
        EXPECT_EQ(out, "") << mode << " in " << columns << "x" << rows;
    }
}

// In 24 rows a 25-row picture shares one row of symbols between two text
// rows whose texts stand apart, the lowest two such: the graph's last value
// row and its column indicator. Every other row is as in 25 rows; the shared
// row has the texts of both and a dot for every lit pixel of either.
TEST(PictureOnSymbols, In24RowsTwoRowsShareOneAndEveryOtherShowsAsIn25) {
    for (int mode : {9, 3, 2}) {
        SCOPED_TRACE(mode);
        Canvas c;
        c.setMode(*findGraphicsMode(mode));
        for (int row = 1; row <= 23; ++row) {
            c.locate(row, 1);
            c.write(row % 2 ? cp437("▓") : cp437("░"));
        }
        c.locate(24, 2);
        c.write(cp437("▓▓▓░░"));
        c.locate(25, 1);
        c.write("KEY ROW");
        const int h = mode == 2 ? 8 : 14;
        c.line(100, static_cast<float>(22 * h + 1), 200, static_cast<float>(22 * h + 1));  // in row 23
        c.line(300, static_cast<float>(23 * h + h - 1), 400, static_cast<float>(23 * h + h - 1));  // row 24's foot
        c.line(0, 3, 639, 3);  // in row 1
        ASSERT_EQ(sharedSymbolRow(c), 23);

        Emulator full(25, 80), shorter(24, 80);
        std::string out;
        paintPicture(c, PictureTerminal{}, 25, 80, out);
        full.write(out);
        out.clear();
        paintPicture(c, PictureTerminal{}, 24, 80, out);
        shorter.write(out);
        for (int row = 1; row <= 22; ++row) EXPECT_EQ(shorter.rowText(row), full.rowText(row)) << row;
        EXPECT_EQ(shorter.rowText(24), "KEY ROW");
        EXPECT_EQ(shorter.text(23, 1, 6), toUtf8(cp437("▓▓▓▓░░"))) << "the band's last row and the column indicator";
        // Row 23's line in the upper dots, row 24's in the lower ones.
        EXPECT_TRUE(brailleWithDots(shorter.ch(23, 20)));
        EXPECT_EQ(static_cast<unsigned>(shorter.ch(23, 20)) & 0x40u, 0u);
        EXPECT_TRUE(brailleWithDots(shorter.ch(23, 40)));
        EXPECT_NE(static_cast<unsigned>(shorter.ch(23, 40)) & 0xC0u, 0u);
    }
    // The Argand diagram's last two rows: "-j" with the axis and tick above it.
    Canvas a;
    a.setMode(*findGraphicsMode(2));
    a.locate(1, 42);
    a.write("+j");
    a.locate(25, 42);
    a.write("-j");
    EXPECT_EQ(sharedSymbolRow(a), 24);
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


// A picture laid out as the results graph is: a curve, the band indicator
// down column 1 and the column indicator along the row below, and the key row.
Canvas graphLike(int mode) {
    Canvas c;
    c.setMode(*findGraphicsMode(mode));
    const int bands = c.textRows() - 2;
    c.setPoint(10, static_cast<float>(c.height() - 30));
    for (int x = 10; x < c.width(); x += 4)
        c.lineTo(static_cast<float>(x), static_cast<float>(c.height() - 30) * (1 - static_cast<float>(x * x) / static_cast<float>(c.width() * c.width())));
    for (int r = 1; r <= bands; ++r) {
        c.locate(r, 1);
        c.write(Text(1, '\xB2'));
    }
    c.locate(bands + 1, 2);
    c.write(Text(79, '\xB2'));
    c.locate(bands + 2, 1);
    c.write(cp437("↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values"));
    return c;
}

// A text row of the canvas as a terminal without images shows it, trailing blanks removed.
std::string rowOf(const Canvas& c, int row) {
    std::string s;
    for (int col = 1; col <= Canvas::COLUMNS; ++col) appendUtf8(s, test::canvasCell(c, row, col));
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

void put(Canvas& c, int row, int column, const Text& text) {
    c.locate(row, column);
    c.write(text);
}

// Changes the graph's keys make, and others, as edits of the picture.
struct Change {
    const char* what;
    std::function<void(Canvas&)> edit;
    enum Sent { Nothing, AtMostATenth, Any } sent;  // of what the whole picture takes
};
const Change CHANGES[] = {
    {"nothing", [](Canvas&) {}, Change::Nothing},
    {"the indicators written again as they were",
     [](Canvas& c) {
         for (int r = 1; r <= c.textRows() - 2; ++r) put(c, r, 1, Text(1, '\xB2'));
         put(c, c.textRows() - 1, 2, Text(79, '\xB2'));
     },
     Change::Nothing},
    {"the band's lower end up one row (PgUp)", [](Canvas& c) { put(c, c.textRows() - 2, 1, Text(1, '\xB0')); }, Change::AtMostATenth},
    {"the band one row down (Up after PgUp)",
     [](Canvas& c) {
         put(c, 1, 1, Text(1, '\xB0'));
         put(c, 5, 1, Text(1, '\xB0'));
     },
     Change::AtMostATenth},
    {"the columns narrowed at both ends",
     [](Canvas& c) {
         put(c, c.textRows() - 1, 2, Text(1, '\xB0'));
         put(c, c.textRows() - 1, 80, Text(1, '\xB0'));
     },
     Change::AtMostATenth},
    {"the values line on the key row", [](Canvas& c) { put(c, c.textRows(), 1, Text("Ymin= 0  Ymax= 16") + Text(63, ' ')); }, Change::AtMostATenth},
    {"a new curve",
     [](Canvas& c) {
         c.clearScreen();
         c.line(0, 0, static_cast<float>(c.width() - 1), static_cast<float>(c.height() - 1));
     },
     Change::Any},
};

TEST(PictureChanges, OnSymbolsOnlyTheChangedCellsGoOut) {
    for (int mode : {12, 9, 3, 2}) {
        for (const Change& k : CHANGES) {
            SCOPED_TRACE(std::to_string(mode) + ": " + k.what);
            const Canvas before = graphLike(mode);
            Canvas after = before;
            k.edit(after);
            const int rows = before.textRows();
            Emulator e(rows + 2, 84);
            std::string whole, changes;
            paintPicture(before, PictureTerminal{}, rows + 2, 84, whole);
            e.write(whole);
            paintPictureChanges(before, after, PictureTerminal{}, rows + 2, 84, changes);
            e.write(changes);
            expectCanvasShown(after, e, 1, 2);
            std::string afresh;
            paintPicture(after, PictureTerminal{}, rows + 2, 84, afresh);
            if (k.sent != Change::Any) {
                EXPECT_LE(changes.size() * 10, afresh.size());
            }
            if (k.sent == Change::Nothing) {
                EXPECT_EQ(changes, "");
            }
        }
    }
}

// The output without kitty's images, which the emulator would show as text.
std::string withoutKittyImages(std::string out) {
    for (std::size_t at; (at = out.find("\x1b_G")) != std::string::npos;) out.erase(at, out.find("\x1b\\", at) + 2 - at);
    return out;
}

// A grey level of each image shows what was drawn there when it is within
// a quarter of the range of the one a fresh picture shows.
int pixelsUnlike(const test::ImageScreen& a, const test::ImageScreen& b, int belowRow) {
    int unlike = 0;
    for (int y = 0; y < belowRow; ++y)
        for (int x = 0; x < a.width(); ++x) unlike += std::abs(a.at(x, y) - b.at(x, y)) > 64;
    return unlike;
}

TEST(PictureChanges, AnImageGetsOnlyTheChangedPartAtItsCells) {
    // Sixel bands end at a row's lower edge after 1, 2, 6 or 3 rows of these cells.
    const PictureTerminal terminals[] = {{PictureProtocol::Sixel, 8, 12}, {PictureProtocol::Sixel, 7, 15},
                                         {PictureProtocol::Sixel, 6, 13}, {PictureProtocol::Sixel, 9, 16},
                                         {PictureProtocol::Kitty, 7, 15}};
    for (const PictureTerminal& terminal : terminals) {
        for (int mode : {12, 3}) {
            for (const Change& k : CHANGES) {
                const int cw = terminal.cellWidth, ch = terminal.cellHeight;
                SCOPED_TRACE(std::to_string(static_cast<int>(terminal.protocol)) + " mode " + std::to_string(mode) + " " +
                             std::to_string(cw) + "x" + std::to_string(ch) + ": " + k.what);
                const Canvas before = graphLike(mode);
                Canvas after = before;
                k.edit(after);
                const int rows = before.textRows(), imageBottom = (rows - 1) * ch;
                std::string whole, changes, afresh;
                paintPicture(before, terminal, rows, 80, whole);
                paintPictureChanges(before, after, terminal, rows, 80, changes);
                paintPicture(after, terminal, rows, 80, afresh);
                test::ImageScreen shown(rows, 80, cw, ch), fresh(rows, 80, cw, ch);
                shown.write(whole);
                const int images = shown.write(changes);
                fresh.write(afresh);
                // The images cover every pixel of the image rows and never reach the last row.
                EXPECT_EQ(fresh.lowestDrawn(), imageBottom - 1);
                EXPECT_EQ(shown.lowestDrawn(), imageBottom - 1);
                EXPECT_EQ(pixelsUnlike(shown, fresh, imageBottom), 0);
                // The last row is text, on images as on symbols.
                Emulator e(rows, 80);
                e.write(withoutKittyImages(whole));
                e.write(withoutKittyImages(changes));
                EXPECT_EQ(e.rowText(rows), rowOf(after, rows));
                if (k.sent != Change::Any) {
                    EXPECT_LE(changes.size() * 10, afresh.size());
                }
                if (k.sent == Change::Nothing) {
                    EXPECT_EQ(changes, "");
                    EXPECT_EQ(images, 0);
                }
            }
        }
    }
}

// In one row fewer than a 25-row grid has: what the changes leave on the
// terminal is what a fresh picture shows, in symbols and in images, and a
// change sends no more than a whole picture would in 25 rows.
TEST(PictureChanges, In24RowsTheChangesLeaveWhatAFreshPictureShows) {
    const PictureTerminal terminals[] = {{}, {PictureProtocol::Sixel, 8, 12}, {PictureProtocol::Kitty, 7, 15}};
    for (const PictureTerminal& terminal : terminals) {
        for (int mode : {9, 3, 2}) {
            for (const Change& k : CHANGES) {
                SCOPED_TRACE(std::to_string(static_cast<int>(terminal.protocol)) + " mode " + std::to_string(mode) + ": " +
                             k.what);
                const Canvas before = graphLike(mode);
                Canvas after = before;
                k.edit(after);
                const int rows = before.textRows() - 1;
                std::string whole, changes, afresh;
                paintPicture(before, terminal, rows, 80, whole);
                paintPictureChanges(before, after, terminal, rows, 80, changes);
                paintPicture(after, terminal, rows, 80, afresh);
                Emulator shown(rows, 80), fresh(rows, 80);
                shown.write(withoutKittyImages(whole));
                shown.write(withoutKittyImages(changes));
                fresh.write(withoutKittyImages(afresh));
                const int textRows = terminal.protocol == PictureProtocol::Symbols ? 1 : rows;
                for (int row = textRows; row <= rows; ++row) EXPECT_EQ(shown.rowText(row), fresh.rowText(row)) << row;
                if (terminal.protocol != PictureProtocol::Symbols) {
                    const int cw = terminal.cellWidth, ch = terminal.cellHeight;
                    test::ImageScreen shownImage(rows, 80, cw, ch), freshImage(rows, 80, cw, ch);
                    shownImage.write(whole);
                    shownImage.write(changes);
                    freshImage.write(afresh);
                    EXPECT_EQ(freshImage.lowestDrawn(), (rows - 1) * ch - 1) << "the image ends above the last row";
                    EXPECT_EQ(pixelsUnlike(shownImage, freshImage, (rows - 1) * ch), 0);
                }
                if (k.sent != Change::Any) {
                    EXPECT_LE(changes.size() * 10, afresh.size());
                }
                if (k.sent == Change::Nothing) {
                    EXPECT_EQ(changes, "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace ohm
