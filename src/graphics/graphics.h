#pragma once
// The two pictures drawn in graphics modes: the formula solver's results graph
// and the complex calculator's Argand diagram. They take plain data from their
// callers and know nothing of the tools above them.
#include <cstdint>
#include <span>

#include "platform/canvas.h"
#include "shell/error_trap.h"

namespace ohm {

struct App;

// At most this many results are joined into the curve.
inline constexpr int GRAPH_POINT_LIMIT = 5000;
// The Argand diagram's half-width when both parts are 0.
inline constexpr float ARGAND_MIN_SCALE = 1E-06f;

// What the results graph reads from the formula solver.
struct GraphData {
    std::span<const double> results;  // the whole table, slot 0 upwards
    std::int16_t resultCount = 0;     // results of the last tabulation
    double xStart = 0, xStop = 0, xStep = 0;
};

// What the display has to say before its first picture (that the pictures
// are drawn in braille as their library cannot be loaded), once, on the
// message line until a key; the line is then as it was. Both pictures call it
// before they set a mode.
void showPictureNotice(App& app);

// Tries the graphics modes 12, 9, 3 and 2 in turn and leaves the display in
// the first it can set, remembered in graphScreenMode; in text mode when none
// can be set (graphScreenMode then keeps its value). False when a step failed
// and the solver's trap reported it.
bool chooseGraphicsMode(App& app);

// The results graph as it first shows, the whole range selected: the curve,
// the value band and X column indicators and the key row, drawn onto
// `canvas`, which is in a graphics mode (its mode places the graph). False
// when a step failed; `trap` has reported it and the picture ends there.
//
// A picture that stands alone (a PNG file) has no keys to show: with
// `valuesLine` its bottom row shows instead the values line the V key shows
// first (Ymin, Ymax, Xmin, Xmax of the curve), followed by `note`.
struct GraphFooter {
    bool valuesLine = false;
    Text note;
};
bool drawResultsGraph(ErrorTrap& trap, Canvas& canvas, const GraphData& data, const GraphFooter& footer = {});

// Draws the results as a curve over X in the mode chosen, with the value band
// and X column indicators, until Esc; returns with the display in text mode.
// False when a failure ended it: the solver's trap reported it and returned
// to text mode.
bool showResultsGraph(App& app, const GraphData& data);

// The Argand diagram's mode: 640×200 in two colours.
inline constexpr int ARGAND_MODE = 2;
// The rows of a picture of the Argand diagram whose pixels are square in the
// diagram's own units: its viewport is 580 pixels across and 180 down for
// the same span of both parts, so the 200 rows stretch to 200 x 580 / 180.
inline constexpr int ARGAND_SQUARE_ROWS = 644;

// The Argand diagram of real + j imaginary onto `canvas`, which is in
// ARGAND_MODE: the dotted axes, their labels and ticks, and the vector from
// the origin. Each failing step is reported by `trap` and the next one goes on.
void drawArgandDiagram(ErrorTrap& trap, Canvas& canvas, float real, float imaginary);

// Draws the Argand diagram on the 640×200 screen, waits for a key and
// returns to the cleared text screen.
void showArgandDiagram(App& app, float real, float imaginary);

}  // namespace ohm
