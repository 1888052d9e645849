#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "support/doubles.h"

namespace ohm {
namespace {

// The pixels of row y from x1 to x2 as '#' (lit) and '.' (0).
std::string run(const Canvas& c, int y, int x1, int x2) {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += c.pixel(x, y) ? '#' : '.';
    return s;
}

std::string column(const Canvas& c, int x, int y1, int y2) {
    std::string s;
    for (int y = y1; y <= y2; ++y) s += c.pixel(x, y) ? '#' : '.';
    return s;
}

int error(const std::function<void()>& f) {
    try {
        f();
    } catch (const Fault& fault) {
        return fault.number;
    }
    return 0;
}

Canvas inMode(int number) {
    Canvas c;
    c.setMode(*findGraphicsMode(number));
    return c;
}

TEST(Canvas, TextCellsSitOnEachModesGrid) {
    // A full block in the last cell of the grid lights that cell and nothing
    // else; the 348-line screen shows only the top 12 lines of its last row.
    struct Case {
        int mode, width, height, rows, cellWidth, cellHeight, colour;
    };
    for (const Case& k : {Case{12, 640, 480, 30, 8, 16, 15}, Case{9, 640, 350, 25, 8, 14, 15},
                          Case{3, 720, 348, 25, 9, 14, 1}, Case{2, 640, 200, 25, 8, 8, 1}}) {
        SCOPED_TRACE(k.mode);
        Canvas c = inMode(k.mode);
        ASSERT_EQ(c.width(), k.width);
        ASSERT_EQ(c.height(), k.height);
        ASSERT_EQ(c.textRows(), k.rows);
        c.locate(k.rows, 80);
        c.write(Text(1, '\xDB'));
        const int x0 = 79 * k.cellWidth, y0 = (k.rows - 1) * k.cellHeight;
        const int shownLines = std::min(k.cellHeight, k.height - y0);
        EXPECT_EQ(c.litPixels(), static_cast<long>(k.cellWidth) * shownLines);
        EXPECT_EQ(c.pixel(x0, y0), k.colour);
        EXPECT_EQ(c.pixel(k.width - 1, k.height - 1), k.colour);
        EXPECT_EQ(c.pixel(x0 - 1, y0), 0);
        EXPECT_EQ(c.pixel(x0, y0 - 1), 0);
        EXPECT_EQ(c.charAt(k.rows, 80), 0xDB);
    }
}

TEST(Canvas, LinePatternRepeatsFromItsTopBit) {
    Canvas c = inMode(2);
    c.line(0, 100, 639, 100, 0xCCCC);
    EXPECT_EQ(run(c, 100, 0, 11), "##..##..##..");
    EXPECT_EQ(run(c, 100, 628, 639), "##..##..##..");
    c.line(320, 0, 320, 199, 0xCCCC);
    EXPECT_EQ(column(c, 320, 0, 7), "##..##..");
    c.line(0, 10, 15, 10, 0xF00F);  // bit 15 first: four on, eight off, four on
    EXPECT_EQ(run(c, 10, 0, 15), "####........####");
    c.line(20, 20, 27, 27, 0xAAAA);  // a diagonal steps the pattern once per pixel
    std::string diagonal;
    for (int i = 0; i < 8; ++i) diagonal += c.pixel(20 + i, 20 + i) ? '#' : '.';
    EXPECT_EQ(diagonal, "#.#.#.#.");
}

TEST(Canvas, ViewportClipsDrawingAndKeepsThePatternPhase) {
    Canvas c = inMode(2);
    c.setViewport(30, 10, 610, 190);
    c.line(0, 100, 639, 100);
    EXPECT_EQ(run(c, 100, 28, 32), "..###");
    EXPECT_EQ(run(c, 100, 608, 612), "###..");
    EXPECT_EQ(c.litPixels(), 581);
    // The dotted line starting four pixels left of the edge: pixels 26, 27
    // on, 28, 29 off, so the viewport begins with two on pixels.
    c.clearViewport();
    c.line(26, 50, 40, 50, 0xCCCC);
    EXPECT_EQ(run(c, 50, 30, 37), "##..##..");
    // A line from far outside is clipped without walking its length.
    c.clearViewport();
    c.line(-1e30f, 20, 1e30f, 20);
    EXPECT_EQ(c.litPixels(), 581);
    c.clearViewport();
    c.line(0, 0, 20, 5);  // entirely outside: nothing
    EXPECT_EQ(c.litPixels(), 0);
    EXPECT_EQ(error([&] { c.setViewport(0, 0, 640, 199); }), ERR_NOT_SOLVEABLE);
}

TEST(Canvas, WorldWindowMapsOntoTheViewportWithYUp) {
    Canvas c = inMode(2);
    c.setViewport(30, 10, 610, 190);
    c.setWindow(4, 4, -4, -4);  // either order: the smaller values at the left and bottom
    c.setPoint(-4, -4);
    EXPECT_EQ(c.pixel(30, 190), 1);
    c.setPoint(4, 4);
    EXPECT_EQ(c.pixel(610, 10), 1);
    c.setPoint(0, 0);
    EXPECT_EQ(c.pixel(320, 100), 1);
    EXPECT_EQ(c.litPixels(), 3);
    // setPoint makes the last point that lineTo starts from.
    c.clearViewport();
    c.setPoint(-4, 0);
    c.lineTo(4, 0);
    EXPECT_EQ(c.litPixels(), 581);
    EXPECT_EQ(run(c, 100, 30, 31), "##");

    for (auto window : {std::array<float, 4>{1, 0, 1, 5}, std::array<float, 4>{0, 2, 5, 2}})
        EXPECT_EQ(error([&] { c.setWindow(window[0], window[1], window[2], window[3]); }), ERR_NOT_SOLVEABLE);
}

TEST(Canvas, ClearingTheViewportLeavesTheRest) {
    Canvas c = inMode(2);
    c.line(0, 0, 639, 199);
    c.locate(1, 1);
    c.write("ab");
    c.locate(25, 1);
    c.write("cd");
    const long before = c.litPixels();
    c.setViewport(8, 0, 639, 180);
    c.clearViewport();
    EXPECT_EQ(c.pixel(639, 199), 1);  // below the viewport
    EXPECT_EQ(c.pixel(320, 100), 0);
    EXPECT_LT(c.litPixels(), before);
    EXPECT_EQ(c.charAt(1, 1), 'a');  // column 1 lies left of it
    EXPECT_EQ(c.charAt(1, 2), 0);    // a cell that lost pixels loses its text
    EXPECT_EQ(c.charAt(25, 2), 'd');
    c.clearScreen();
    EXPECT_EQ(c.litPixels(), 0);
    EXPECT_EQ(c.textRow(25), std::string(80, ' '));
}

TEST(Canvas, TextIsOpaqueWrapsAndStopsAtTheLastRow) {
    Canvas c = inMode(12);
    c.line(0, 8, 639, 8);  // through the middle of row 1
    c.locate(1, 1);
    c.write(Text(80, ' '));
    EXPECT_EQ(c.litPixels(), 0);
    c.locate(29, 79);
    c.write("WXYZ");
    EXPECT_EQ(c.textRow(29).substr(78), "WX");
    EXPECT_EQ(c.textRow(30).substr(0, 3), "YZ ");
    c.locate(30, 80);
    c.write("12");  // the 2 would go below the grid
    EXPECT_EQ(c.charAt(30, 80), '1');
    EXPECT_EQ(error([&] { c.locate(31, 1); }), ERR_NOT_SOLVEABLE);
    EXPECT_EQ(error([&] { c.locate(1, 81); }), ERR_NOT_SOLVEABLE);
}

TEST(Canvas, TheTextScreenRefusesEveryDrawingOperation) {
    Canvas c;
    const std::vector<std::function<void()>> operations = {
        [&] { c.setWindow(0, 0, 1, 1); }, [&] { c.setViewport(0, 0, 1, 1); }, [&] { c.setPoint(0, 0); },
        [&] { c.lineTo(1, 1); },          [&] { c.clearViewport(); },         [&] { c.locate(1, 1); },
        [&] { c.write("x"); },
    };
    for (const auto& op : operations) EXPECT_EQ(error(op), ERR_NOT_SOLVEABLE);
}

TEST(Display, SetsOnlyModesItCanShowAndReturnsToText) {
    test::FakeDisplay display;
    display.modes = {9, 2};
    EXPECT_EQ(error([&] { display.setMode(12); }), ERR_NOT_SOLVEABLE);
    EXPECT_EQ(display.mode(), 0);
    EXPECT_EQ(error([&] { display.setMode(5); }), ERR_NOT_SOLVEABLE);  // no such mode
    display.setMode(9);
    EXPECT_EQ(display.mode(), 9);
    EXPECT_EQ(display.canvas().height(), 350);
    display.canvas().setPoint(1, 1);
    display.returnToTextMode();
    EXPECT_EQ(display.mode(), 0);
    EXPECT_EQ(display.textModeReturns, 1);
    EXPECT_FALSE(display.canvas().active());
}

}  // namespace
}  // namespace ohm
