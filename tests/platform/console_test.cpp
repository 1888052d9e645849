// The console grid: cursor, wrapping, line ends, the last row that never
// scrolls, viewports and colours.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/fault.h"

namespace ohm {
namespace {

// Gives one row as text without its trailing blanks. For a blank row the search returns npos, and
// npos + 1 wraps to 0, so the whole string is erased. Spaces written at the end of a row cannot be
// told from untouched cells.
std::string rowText(const Console& c, int row) {
    std::string s;
    for (int col = 1; col <= Console::COLUMNS; ++col) s += static_cast<char>(c.charAt(row, col));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(Console, WritesAtTheCursorInThePairInForce) {
    Console c;
    c.setColour(14, 1);
    c.locate(3, 10);
    c.write("abc");
    EXPECT_EQ(rowText(c, 3), std::string(9, ' ') + "abc");
    EXPECT_EQ(c.cursorRow(), 3);
    EXPECT_EQ(c.cursorColumn(), 13);
    EXPECT_EQ(c.cell(3, 11).fg, 14);
    EXPECT_EQ(c.cell(3, 11).bg, 1);
    EXPECT_EQ(c.cell(3, 14).fg, 7) << "untouched cells keep their colours";
}

TEST(Console, WrapsPastColumn80AndEndsLines) {
    Console c;
    c.locate(5, 79);
    // x and y take columns 79 and 80, and z goes to the start of row 6. The "!" then lands in
    // column 2, and its line end moves the cursor to row 7, column 1.
    c.write("xyz");
    EXPECT_EQ(c.charAt(5, 80), 'y');
    EXPECT_EQ(c.charAt(6, 1), 'z');
    c.writeLine("!");
    EXPECT_EQ(c.cursorRow(), 7);
    EXPECT_EQ(c.cursorColumn(), 1);
}

TEST(Console, TheLastRowNeverScrolls) {
    Console c;
    c.locate(1, 1);
    c.write("top");
    c.locate(25, 78);
    // a, b and c fill columns 78 to 80; d, e and f then each overwrite column 80, so f is what
    // stays.
    c.write("abcdef");  // runs past the corner: the corner takes the rest
    c.writeLine("");
    EXPECT_EQ(rowText(c, 1), "top");
    EXPECT_EQ(c.charAt(25, 78), 'a');
    EXPECT_EQ(c.charAt(25, 80), 'f');
    EXPECT_EQ(c.cursorRow(), 25);
}

TEST(Console, CountsTheCharactersThatRanPastTheLastCell) {
    Console c;
    c.locate(24, 80);
    c.write("ab");  // wraps onto the last row
    c.locate(25, 79);
    c.write("cd");  // ends in the last cell
    EXPECT_EQ(c.overflowedCharacters(), 0u);
    // The "cd" above filled columns 79 and 80 exactly, which is no overflow. Both of these
    // characters find no free cell and are counted.
    c.write("ef");
    EXPECT_EQ(c.overflowedCharacters(), 2u);
    c.locate(25, 80);
    // Placing the cursor on the last cell makes it writable again without a count, so g is free
    // and only h raises the total to 3.
    c.write("g");
    EXPECT_EQ(c.overflowedCharacters(), 2u) << "a placed cursor starts afresh";
    c.write("h");
    EXPECT_EQ(c.overflowedCharacters(), 3u);
    EXPECT_EQ(c.charAt(25, 80), 'h');
}

TEST(Console, ViewportConfinesClearingAndScrolling) {
    Console c;
    for (int r = 1; r <= 25; ++r) {
        c.locate(r, 1);
        c.write("row" + std::to_string(r));
    }
    c.setViewport(16, 18);
    c.clear();
    EXPECT_EQ(rowText(c, 15), "row15");
    EXPECT_EQ(rowText(c, 16), "");
    EXPECT_EQ(rowText(c, 19), "row19");
    // A line end on row 18 scrolls the three-row window. After the last one d has moved up to row
    // 17, c is on row 16, and row 18 is blank.
    for (const char* line : {"a", "b", "c", "d"}) c.writeLine(line);
    EXPECT_EQ(rowText(c, 16), "c");
    EXPECT_EQ(rowText(c, 17), "d");
    EXPECT_EQ(rowText(c, 18), "");
    EXPECT_EQ(rowText(c, 19), "row19");
    c.liftViewport();
    c.clear();
    EXPECT_EQ(rowText(c, 1), "");
    EXPECT_EQ(rowText(c, 25), "");
}

TEST(Console, BadPositionsAndColoursRaiseError5AndChangeNothing) {
    Console c;
    // A pair unlike the default, so that a refused call that changed either colour would show.
    c.setColour(3, 4);
    EXPECT_THROW(c.setColour(32, 0), Fault);
    EXPECT_THROW(c.setColour(7, 16), Fault);
    EXPECT_THROW(c.setColour(-1, 0), Fault);
    EXPECT_EQ(c.foreground(), 3);
    EXPECT_EQ(c.background(), 4);
    c.setColour(31, 15);  // the blinking forms are allowed
    c.locate(2, 2);
    // Each pair is one step outside the grid of 25 rows and 80 columns, on one side at a time.
    for (auto [r, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
        try {
            c.locate(r, col);
            ADD_FAILURE() << r << "," << col;
        } catch (const Fault& f) {
            EXPECT_EQ(f.number, 5);
        }
    }
    EXPECT_EQ(c.cursorRow(), 2);
    EXPECT_THROW(c.charAt(26, 1), Fault);
}

TEST(Console, TracksChangedRows) {
    Console c;
    // Discards whatever marks a new console starts with, so that only the write below is seen.
    c.takeChangedRows();
    const auto before = c.version();
    c.locate(7, 1);
    c.write("x");
    EXPECT_GT(c.version(), before);
    const std::vector<bool> changed = c.takeChangedRows();
    // Rows count from 1 and the vector from 0, hence r - 1.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(changed[static_cast<std::size_t>(r - 1)], r == 7) << r;
    // Taking the marks also clears them.
    EXPECT_EQ(c.takeChangedRows(), std::vector<bool>(25, false));
}

}  // namespace
}  // namespace ohm
