#pragma once
// Text and clearing on whichever screen is shown: the canvas in a graphics
// mode, the console in text mode.
#include "numbers/number_text.h"
#include "platform/text.h"

namespace ohm {

struct App;

void clearShownScreen(App& app);
// Writes `text` at (row, column) of the screen shown.
void writeShown(App& app, int row, int column, const Text& text);
// Writes `text` at the cursor of the screen shown.
void writeShownHere(App& app, const Text& text);
// A single's text and one blank, as writeNumber shows it, at the cursor of the screen shown.
void writeShownNumber(App& app, float value);

}  // namespace ohm
