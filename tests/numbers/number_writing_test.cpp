/*
 * Checks how numbers are written to a string, the screen and a printer. Each gets the number's
 * text followed by one blank, and an optional last argument then ends the line. On the screen, a
 * text that would run past column 80 moves whole to the next line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/devices.h"

namespace ohm {
namespace {

std::string rowText(const Console& console, int row) {
    std::string text;
    for (int c = 1; c <= Console::COLUMNS; ++c) text += static_cast<char>(console.charAt(row, c));
    return text;
}

TEST(WriteNumber, TextOfTheArgumentsKindAndOneBlank) {
    std::string content;
    writeNumber(content, std::int16_t{5});
    writeNumber(content, std::int32_t{-100000});
    writeNumber(content, -2.5f);
    // The two blanks before .3333333333333333 in the result are the one after -2.5 and this
    // number's own sign position.
    writeNumber(content, 1.0 / 3.0, true);
    writeNumber(content, 1.0f / 3.0f, true);
    EXPECT_EQ(content, " 5 -100000 -2.5  .3333333333333333 \n .3333333 \n");
}

struct FitCase {
    int column;
    double value;
    int row;     // where the text begins
    std::size_t start;  // and its column
};

TEST(WriteNumber, ScreenTextThatDoesNotFitStartsTheNextLine) {
    // The trailing blank counts towards the width: "-2.5 " takes five columns, so it fits from 76
    // but not from 78.
    const FitCase cases[] = {
        {1, 5, 3, 1},
        {78, 5, 3, 78},  // " 5 " ends in column 80
        {79, 5, 4, 1},
        {78, -2.5, 4, 1},
        {76, -2.5, 3, 76},
        {60, 1.0 / 3.0, 3, 60},  // 19 characters up to column 78
        {62, 1.0 / 3.0, 3, 62},  // exactly up to column 80
        {63, 1.0 / 3.0, 4, 1},
    };
    for (const auto& c : cases) {
        // A fresh console for each case, so that row 3 holds nothing from an earlier one.
        Console console;
        console.locate(3, c.column);
        writeNumber(console, c.value);
        const Text expected = doubleToText(c.value) + ' ';
        EXPECT_EQ(rowText(console, c.row).substr(c.start - 1, expected.size()), expected)
            << "from column " << c.column;
        // Nothing of a moved text may remain on the row where the cursor stood.
        if (c.row == 4) {
            EXPECT_EQ(rowText(console, 3), std::string(80, ' ')) << "from column " << c.column;
        }
    }
}

TEST(WriteNumber, FollowsOnAtTheCursor) {
    Console console;
    console.locate(2, 5);
    writeNumber(console, std::int16_t{12});
    writeNumber(console, std::int16_t{-3});
    EXPECT_EQ(rowText(console, 2).substr(0, 14), "     12 -3    ");
    // " 12 " fills columns 5 to 8 and "-3 " columns 9 to 11, which leaves the cursor at 12.
    EXPECT_EQ(console.cursorColumn(), 12);
}

class RecordingPrinter : public Printer {
public:
    void write(const Text& text) override { output += text; }
    // The marker makes a line end visible in the output and tells it from a plain write.
    void writeLine(const Text& text) override { output += text + "<end>"; }
    void endJob() override {}
    std::string output;
};

TEST(WriteNumber, PrinterLineEndsAfterTheBlank) {
    RecordingPrinter printer;
    writeNumber(printer, 1.5e20);
    writeNumber(printer, std::int32_t{7}, true);
    writeNumber(printer, 0.00000015f);
    EXPECT_EQ(printer.output, " 1.5D+20  7 <end> 1.5E-07 ");
}

}  // namespace
}  // namespace ohm
