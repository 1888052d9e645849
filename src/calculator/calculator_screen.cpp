// The calculator's screen on rows 16-24 and in the frame's menu column and
// output panel: the register, memory and options boxes, the key help, the
// status lines, and the register row repainted before every key.
#include "calculator/calculator_parts.h"
#include "numbers/number_text.h"
#include "shell/screen.h"

namespace ohm {

namespace {

// A memory box of 26 columns at `column`: digits 1-4 in place of its left edge.
void drawMemoryBox(Calculator& c, int column, const Text& title, int titleColumn) {
    App& app = c.app;
    writeAt(app, 19, column, cp437("╔") + repeat(cp437("═"), 24) + cp437("╗"));
    // The digit stands where the left edge would be: '1' + i gives 1 to 4 for rows 20 to 23, and
    // the 24 blanks bring the right edge under the corner.
    for (int i = 0; i < 4; ++i)
        writeAt(app, 20 + i, column, Text(1, static_cast<char>('1' + i)) + Text(24, ' ') + cp437("║"));
    writeAt(app, 24, column, cp437("╚") + repeat(cp437("═"), 24) + cp437("╝"));
    writeAt(app, 19, titleColumn, title);
}

// A number text with its blank, shortened where needed to `room` columns by
// dropping mantissa digits; the exponent always stays.
Text numberInRoom(double value, std::size_t room) {
    const Text t = doubleToText(value);
    // The room includes the closing blank: with a room of 23, a text of 22 characters still gets
    // one, and a longer text goes to fitText without it.
    if (t.size() + 1 <= room) return t + " ";
    return fitText(t, room);
}

}  // namespace

void drawCalculatorBoxes(Calculator& c) {
    App& app = c.app;
    writeAt(app, 16, 1, cp437("╔") + repeat(cp437("═"), 78) + cp437("╗"));
    writeAt(app, 17, 1, cp437("║") + Text(78, ' ') + cp437("║"));
    writeAt(app, 18, 1, cp437("╚") + repeat(cp437("═"), 78) + cp437("╝"));
    writeAt(app, 16, 8, cp437("╡Z Register╞"));
    writeAt(app, 16, 35, cp437("╡Y Register╞"));
    writeAt(app, 16, 62, cp437("╡X Register╞"));
    // The operator boxes cut into the frame drawn above, so they come after it. Inside they leave
    // columns 53-55 and 25-27, and around them the Z, Y and X fields at 2-23, 29-51 and 57-79.
    for (int column : {52, 24}) {
        writeAt(app, 16, column, cp437("╡OPR╞"));
        writeAt(app, 17, column, cp437("│   │"));
        writeAt(app, 18, column, cp437("╧═══╧"));
    }
    drawMemoryBox(c, 55, cp437("╡Constant Memory╞"), 59);
    drawMemoryBox(c, 28, cp437("╡Result Memory╞"), 34);
    writeAt(app, 19, 1, cp437("╔") + repeat(cp437("═"), 24) + cp437("╗"));
    for (int row = 20; row <= 23; ++row) writeAt(app, row, 1, cp437("║") + Text(24, ' ') + cp437("║"));
    writeAt(app, 24, 1, cp437("╚") + repeat(cp437("═"), 24) + cp437("╝"));
    writeAt(app, 19, 9, cp437("╡Options╞"));
}

void showCalculatorHelp(Calculator& c) {
    App& app = c.app;
    writeAt(app, 4, 45, "Functions");
    writeAt(app, 23, 1, cp437("║"));
    showMessage(app, "");
    clearMenuColumn(app);
    writeAt(app, 4, 8, "Functions");
    writeAt(app, 5, 2, cp437("F1-F4     - X→MEM1-4"));
    writeAt(app, 6, 2, cp437("ShftF1-F4 - MEM1-4→X"));
    writeAt(app, 7, 2, cp437("CtrlF1-F4 - Y→MEM1-4"));
    writeAt(app, 8, 2, cp437("Alt F1-F4 - MEM1-4→Y"));
    const char* prefixes[] = {"F5 - Mega", "F6 - Kilo", "F7 - milli", "F8 - micro", "F9 - nano", "F10- pico"};
    for (int i = 0; i < 6; ++i) writeAt(app, 9 + i, 7, prefixes[i]);
    const Text panel[] = {
        cp437(" S- Sin       P- Pi  (3.141)     I- 1/x       Y- xⁿ"),
        cp437(" C- Cos       O- 2*Pi (6.28)     L- Log10     E- eⁿ"),
        cp437(" T- Tan       W- 2*Pi*Xreg       N- ln        B- 2ⁿ"),
        cp437(" A- ArcTan    K- ln2 (.693)      Q- x²        M- 10ⁿ"),
        cp437("              Z- √2 (1.414)      R- √"),
        cp437(" > Deg→Rad    V-1/√2 (.707)"),
        cp437(" < Rad→Deg                          Alt-R Recall result#"),
        cp437("                   %- Percentage        D- Exponent"),
        cp437("                   !- Factorial         [] Parentheses"),
        cp437(" X- Xreg←→Yreg      \\ Parallel          SPACE BAR +/-"),
    };
    // The lines count from 1 and the array from 0; the bound must change together with the number
    // of panel texts.
    for (int line = 1; line <= 10; ++line)
        showOutputLine(app, panel[line - 1], static_cast<std::int16_t>(line), 0);
    showCalculatorStatus(c);
}

void showCalculatorStatus(Calculator& c) {
    App& app = c.app;
    const Settings& s = c.settings;
    writeAt(app, 20, 2, Text("Angular Mode : ") + (s.angleMode == 'D' ? "Degrees" : "Radians"));
    // The shorter word is padded with blanks so that it covers the longer one when the mode
    // switches; the same goes for "ON ".
    writeAt(app, 21, 2, Text("Logic Mode : ") + (s.logicMode == 1 ? "Algebraic" : "RPN      "));
    writeAt(app, 22, 2, Text("Engineering Mode : ") + (s.engineeringMode == 1 ? "ON " : "OFF"));
}

Text resultRowText(std::int16_t number, double value) {
    const Text label = integerToText(number) + " ";
    // The number gets what the label leaves of the 26 columns, so a longer result number costs
    // digits of the value and not the box edge.
    return label + numberInRoom(value, 26 - label.size());
}

Text constantRowText(double value) { return numberInRoom(value, 23); }

void showRegisters(Calculator& c) {
    App& app = c.app;
    const CalculatorState& s = c.state;
    const Text& z = shownZ(s);

    const bool engineering = c.settings.engineeringMode == 1;
    // With engineering mode off a text is kept whole with exponent 0. With it on, a text such as
    // "4.7D3" splits into the mantissa "4.7" and the exponent 3, labelled "Kilo ".
    auto split = [&](const Text& t) { return engineering ? splitEngineering(t) : RegisterParts{t, 0}; };
    const RegisterParts x = split(s.xText), y = split(s.yText), zParts = split(z);

    const struct {
        int column;
        int exponent;
    } labels[] = {{73, x.exponent}, {45, y.exponent}, {17, zParts.exponent}};
    // A label is five characters between two marks, seven columns in all, so seven edge characters
    // erase it when the mode is off.
    for (const auto& l : labels) {
        if (engineering) writeAt(app, 18, l.column, cp437("╡") + prefixLabel(l.exponent) + cp437("╞"));
        else writeAt(app, 18, l.column, repeat(cp437("═"), 7));
    }

    // The rows are blanked first because their texts differ in length. They start at column 27,
    // one left of the box, so the result numbers replace the digits drawn there.
    for (int i = 0; i < 4; ++i) writeAt(app, 20 + i, 27, Text(26, ' '));
    for (int i = 0; i < 4; ++i) {
        // With resultsTop at 5 the rows show results 5 to 8 from entries 4 to 7.
        const auto number = static_cast<std::int16_t>(s.resultsTop + i);
        writeAt(app, 20 + i, 27, resultRowText(number, c.records.resultMemory[static_cast<std::size_t>(number - 1)]));
    }
    for (int i = 0; i < 4; ++i) writeAt(app, 20 + i, 57, Text(23, ' '));
    for (int i = 0; i < 4; ++i)
        writeAt(app, 20 + i, 57, constantRowText(c.records.constantMemory[static_cast<std::size_t>(i)]));

    writeAt(app, 17, 29, Text(Y_FIELD_WIDTH, ' '));
    writeAt(app, 17, 57, Text(X_FIELD_WIDTH, ' '));
    writeAt(app, 17, 2, Text(Z_FIELD_WIDTH, ' '));
    // endColumn is the column just past the field: a text of 5 characters in Y starts at 47 and
    // ends at 51.
    auto rightAligned = [&](int endColumn, const Text& t) {
        if (!t.empty()) writeAt(app, 17, endColumn - static_cast<int>(t.size()), t);
    };
    rightAligned(52, y.mantissa);
    rightAligned(80, x.mantissa);
    rightAligned(24, zParts.mantissa);

    Text op = s.pendingOperator;
    // Padding a copy to two columns lets an empty operator wipe the last one and leaves
    // pendingOperator as it is.
    op.resize(2, ' ');
    writeAt(app, 17, 54, op);

    // An operator here may take two or three columns, such as "*(2", so all three are blanked
    // before it is written.
    writeAt(app, 17, 25, "   ");
    const Text& zOperator = shownZOperator(s);
    if (!zOperator.empty()) writeAt(app, 17, 25, zOperator);
}

}  // namespace ohm
