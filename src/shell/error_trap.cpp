/*
 * Turns error numbers into messages and reports them for the four traps. A report first tells the
 * observer; a probe then only sets a flag, while the other traps show the message on the bottom
 * line, wait for a key and put the line and the cursor back.
 */
#include "shell/error_trap.h"

#include "numbers/number_text.h"
#include "shell/app.h"
#include "shell/screen.h"

namespace ohm {

Text errorMessage(int number) {
    switch (number) {
        case 5: return "Not Solveable";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 11: return "Division by zero";
        case 24: case 25: case 57: case 68: return "Device error";
        case 27: return "Out of paper";
        case 52: case 54: case 55: case 64: return "Bad file mode";
        case 53: return "File not found";
        case 61: return "Disk full";
        case 67: return "Too many files";
        case 70: return "Write protected";
        case 71: return "Disk not ready";
        case 72: return "Disk media error";
        case 75: case 76: return "Path/File error";
        // A number without a text of its own is still shown, after a "#".
        default: return "#" + integerToText(static_cast<std::int16_t>(number));
    }
}

void errorText(App& app, int number) { app.platform.console.write(errorMessage(number) + ".  Press any key..."); }

void ErrorTrap::report(int number) {
    if (app_.onTrapReport) app_.onTrapReport(kind_, number);
    if (kind_ == TrapKind::Probe) {
        app_.platform.display.probeFailed = 1;
        return;
    }
    Console& console = app_.platform.console;
    // Must come before the cursor and the bottom line are read, so that what is saved belongs to
    // the text screen.
    if (kind_ == TrapKind::Solver && app_.platform.display.graphScreenMode > 0) returnToTextMode(app_);

    const int row = console.cursorRow(), column = console.cursorColumn();
    const int lastRow = Console::TEXT_ROWS;  // the message line
    Text saved;
    for (int c = 1; c <= Console::COLUMNS; ++c) saved += static_cast<char>(console.charAt(lastRow, c));

    app_.platform.sound.beep();
    showMessage(app_, kind_ == TrapKind::Tools ? "ERROR # - " : "ERROR - ");
    errorText(app_, number);
    lastAnswer_ = app_.platform.waitKey();

    int c = 1;
    for (char shown : saved) {
        // Placing each character separately makes its column independent of where the previous
        // write left the cursor.
        console.locate(lastRow, c++);
        console.write(Text(1, shown));
    }
    console.locate(row, column);
}

}  // namespace ohm
