#pragma once
// Text and clearing on whichever screen is shown: the canvas in a graphics
// mode, the console in text mode; and numbers on the canvas.
#include "numbers/number_text.h"
#include "platform/canvas.h"
#include "platform/text.h"

namespace ohm {

struct App;

void clearShownScreen(App& app);
// Writes `text` at (row, column) of the screen shown.
void writeShown(App& app, int row, int column, const Text& text);
// A single's text and one blank at the canvas's cursor, moved to the next row
// first when it would not fit, as writeNumber shows it on the text screen.
void writeCanvasNumber(Canvas& canvas, float value);

}  // namespace ohm
