#pragma once
// The two pictures drawn in graphics modes: the formula solver's results graph
// and the complex calculator's Argand diagram. They take plain data from their
// callers and know nothing of the tools above them.
#include <cstdint>
#include <span>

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
    // The solver's error flag, which its error trap sets to 1 after each report.
    std::int16_t& errorFlag;
};

// Tries the graphics modes 12, 9, 3 and 2 in turn and leaves the display in
// the first it can set, remembered in graphScreenMode; in text mode when none
// can be set (graphScreenMode then keeps its value).
void chooseGraphicsMode(App& app);

// Draws the results as a curve over X in the mode chosen, with the value band
// and X column indicators, until Esc; returns with the display in text mode.
// A failure is reported by the solver's trap, which returns to text mode.
void showResultsGraph(App& app, const GraphData& data);

// Draws real + j imaginary as a vector from the origin on the 640×200
// screen, waits for a key and returns to the cleared text screen.
void showArgandDiagram(App& app, float real, float imaginary);

}  // namespace ohm
