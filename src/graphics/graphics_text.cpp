/*
 * Sends text and clearing to the canvas when display.mode() is above 0, and to the console
 * otherwise.
 */
#include "graphics/graphics_text.h"

#include "shell/app.h"

namespace ohm {

void clearShownScreen(App& app) {
    Display& display = app.platform.display;
    if (display.mode() > 0) display.canvas().clearScreen();
    else app.platform.console.clear();
}

void writeShown(App& app, int row, int column, const Text& text) {
    Display& display = app.platform.display;
    if (display.mode() > 0) {
        display.canvas().locate(row, column);
        display.canvas().write(text);
    } else {
        app.platform.console.locate(row, column);
        app.platform.console.write(text);
    }
}

void writeCanvasNumber(Canvas& canvas, float value) {
    const Text text = singleToText(value) + ' ';
    // The sum is the last column the text would fill, its blank included. At column 1 a new row
    // would gain nothing, and on the last row there is none to move to.
    if (canvas.cursorColumn() > 1 && canvas.cursorColumn() + static_cast<int>(text.size()) - 1 > Canvas::COLUMNS &&
        canvas.cursorRow() < canvas.textRows())
        canvas.locate(canvas.cursorRow() + 1, 1);
    canvas.write(text);
}

}  // namespace ohm
