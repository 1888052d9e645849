// The results graph: the solver's table as a curve over X, with a band of
// value rows and a run of X columns selected to enlarge, and a line of
// statistics.
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "graphics/graphics.h"
#include "graphics/graphics_text.h"
#include "numbers/number_store.h"
#include "numbers/range_points.h"
#include "platform/checked_math.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/screen.h"

namespace ohm {

void chooseGraphicsMode(App& app) {
    Display& display = app.platform.display;
    display.probeFailed = 0;
    for (const GraphicsMode& mode : GRAPHICS_MODES) {
        app.probeErrorTrap.step([&] { display.setMode(mode.number); });
        if (display.probeFailed == 0) {
            display.graphScreenMode = static_cast<std::int16_t>(mode.number);
            return;
        }
        display.probeFailed = 0;
    }
    app.solverErrorTrap.step([&] { returnToTextMode(app); });
}

namespace {

// Where the graph goes on each mode's screen.
struct GraphLayout {
    int mode;
    int bands;                      // R: rows of the value indicator
    int left, top, right, bottom;  // the viewport's inclusive corners
};

constexpr std::array<GraphLayout, 4> LAYOUTS = {{
    {12, 28, 10, 0, 639, 445},
    {9, 23, 10, 0, 639, 325},
    {3, 23, 10, 0, 719, 320},
    {2, 23, 10, 0, 639, 180},
}};

const GraphLayout& layoutOf(int mode) {
    for (const GraphLayout& l : LAYOUTS)
        if (l.mode == mode) return l;
    return LAYOUTS.back();
}

constexpr int COLUMN_CELLS = 79;  // the X indicator's columns
const char BAR_ON = static_cast<char>(178);
const char BAR_OFF = static_cast<char>(176);

class ResultsGraph {
public:
    ResultsGraph(App& app, const GraphData& data)
        : app_(app), data_(data), trap_(app.solverErrorTrap), display_(app.platform.display),
          layout_(layoutOf(display_.graphScreenMode)), R(display_.graphScreenMode == 12 ? 28 : 23) {}

    void run();

private:
    enum class Then { Redraw, Indicators, Leave };

    bool failed() const { return data_.errorFlag == 1; }
    bool statistics();
    void redrawLimits();
    bool drawCurve();
    void drawIndicators();
    void showValues();
    Then actOn(const Text& key);
    double result(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < data_.results.size() ? data_.results[static_cast<std::size_t>(i)] : 0;
    }

    App& app_;
    const GraphData& data_;
    ErrorTrap& trap_;
    Display& display_;
    const GraphLayout& layout_;
    const int R;

    int bandTop = 1, bandBottom = 1, columnLeft = 1, columnRight = COLUMN_CELLS;
    double resultMinimum = 0, resultMaximum = 0, resultAverage = 0, resultRms = 0;
    double bandHeight = 0, columnWidth = 0;
    double yLow = 0, yHigh = 0, xLeft = 0, xRight = 0;
};

bool ResultsGraph::statistics() {
    resultMaximum = resultMinimum = result(0);
    double sum = 0, sumOfSquares = 0;
    for (int i = 0; i < data_.resultCount; ++i) {
        trap_.step([&] {
            const double r = result(i);
            const double newSum = checkedAdd(sum, r);
            const double newSquares = checkedAdd(sumOfSquares, checkedMultiply(r, r));
            if (r > resultMaximum) resultMaximum = r;
            if (r < resultMinimum) resultMinimum = r;
            sum = newSum;
            sumOfSquares = newSquares;
        });
        if (failed()) return false;
    }
    const double count = data_.resultCount;
    trap_.step([&] { resultAverage = checkedDivide(sum, count); });
    trap_.step([&] { resultRms = checkedSqrt(checkedDivide(sumOfSquares, count)); });
    return true;
}

void ResultsGraph::redrawLimits() {
    trap_.step([&] {
        if (display_.mode() > 0) display_.canvas().clearViewport();
        else app_.platform.console.clear();
    });
    yLow = resultMinimum + (R - bandBottom) * bandHeight;
    yHigh = resultMinimum + (R - bandTop + 1) * bandHeight;
    // The columns span the range from its smaller end, whichever way it runs.
    const double xLow = std::fmin(data_.xStart, data_.xStop);
    columnWidth = std::fabs(data_.xStop - data_.xStart) / COLUMN_CELLS;
    xLeft = xLow + (columnLeft - 1) * columnWidth;
    xRight = xLow + columnRight * columnWidth;
}

// The curve through the results, X from the tabulation's range; false when
// a step failed.
bool ResultsGraph::drawCurve() {
    const double start = data_.xStart, stop = data_.xStop, step = data_.xStep;
    if (const std::optional<double> first = rangePoint(start, stop, step, 0)) {
        trap_.step([&] { display_.canvas().setPoint(storeSingle(*first), storeSingle(result(0))); });
        if (failed()) return false;
    }
    for (int i = 0;;) {
        const std::optional<double> x = rangePoint(start, stop, step, i);
        if (!x) break;
        trap_.step([&] { display_.canvas().lineTo(storeSingle(*x), storeSingle(result(i))); });
        if (failed()) return false;
        if (*x > xRight) break;
        if (++i == GRAPH_POINT_LIMIT) break;
    }
    return true;
}

void ResultsGraph::drawIndicators() {
    trap_.step([&] {
        for (int r = 1; r <= R; ++r) writeShown(app_, r, 1, Text(1, bandTop <= r && r <= bandBottom ? BAR_ON : BAR_OFF));
        Text columns;
        for (int c = 1; c <= COLUMN_CELLS; ++c) columns += columnLeft <= c && c <= columnRight ? BAR_ON : BAR_OFF;
        writeShown(app_, R + 1, 2, columns);
        writeShown(app_, R + 2, 1,
                   Text{'\x19', '\x18', '\x1b', '\x1a'} + "  PgUp/PgDn  Home/End   " + '\x11' +
                       cp437("─┘Redraw    F- Full    V- show Values"));
    });
}

void ResultsGraph::showValues() {
    struct Piece {
        const char* label;
        double value;
    };
    const auto valuesLine = [&](std::initializer_list<Piece> pieces) {
        trap_.step([&] {
            writeShown(app_, R + 2, 1, Text(80, ' '));
            writeShown(app_, R + 2, 1, "");
            for (const Piece& p : pieces) {
                writeShownHere(app_, p.label);
                writeShownNumber(app_, storeSingle(p.value));
            }
        });
        app_.platform.waitKey();
    };
    valuesLine({{"Ymin=", yLow}, {" Ymax=", yHigh}, {"   Xmin=", xLeft}, {" Xmax=", xRight}});
    valuesLine({{" Av=", resultAverage}, {"   RMS=", resultRms}});
}

ResultsGraph::Then ResultsGraph::actOn(const Text& key) {
    struct Action {
        int scanCode;  // -1: the key is a character
        char character, other;
        void (*act)(ResultsGraph&);
        Then then;
    };
    static const Action ACTIONS[] = {
        {-1, '\x1b', '\x1b', nullptr, Then::Leave},
        {-1, '\r', '\r', [](ResultsGraph&) {}, Then::Redraw},
        {-1, 'F', 'f',
         [](ResultsGraph& g) {
             g.bandTop = 1, g.bandBottom = g.R, g.columnLeft = 1, g.columnRight = COLUMN_CELLS;
         },
         Then::Redraw},
        {-1, 'V', 'v', [](ResultsGraph& g) { g.showValues(); }, Then::Indicators},
        {keys::scan::UP, 0, 0,
         [](ResultsGraph& g) {
             --g.bandTop, --g.bandBottom;
             if (g.bandTop == 0) g.bandTop = 1, ++g.bandBottom;
         },
         Then::Indicators},
        {keys::scan::DOWN, 0, 0,
         [](ResultsGraph& g) {
             ++g.bandTop, ++g.bandBottom;
             if (g.bandBottom == g.R + 1) g.bandBottom = g.R, --g.bandTop;
         },
         Then::Indicators},
        {keys::scan::PGUP, 0, 0,
         [](ResultsGraph& g) {
             --g.bandBottom;
             if (g.bandTop > g.bandBottom) g.bandBottom = g.bandTop;
         },
         Then::Indicators},
        {keys::scan::PGDN, 0, 0,
         [](ResultsGraph& g) {
             if (++g.bandBottom == g.R + 1) g.bandBottom = g.R;
         },
         Then::Indicators},
        {keys::scan::LEFT, 0, 0,
         [](ResultsGraph& g) {
             --g.columnLeft, --g.columnRight;
             if (g.columnLeft == 0) g.columnLeft = 1, ++g.columnRight;
         },
         Then::Indicators},
        {keys::scan::RIGHT, 0, 0,
         [](ResultsGraph& g) {
             ++g.columnLeft, ++g.columnRight;
             if (g.columnRight == COLUMN_CELLS + 1) g.columnRight = COLUMN_CELLS, --g.columnLeft;
         },
         Then::Indicators},
        {keys::scan::HOME, 0, 0,
         [](ResultsGraph& g) {
             ++g.columnLeft;
             if (g.columnRight < g.columnLeft) g.columnLeft = g.columnRight;
         },
         Then::Indicators},
        {keys::scan::END, 0, 0,
         [](ResultsGraph& g) {
             if (--g.columnLeft == 0) g.columnLeft = 1;
         },
         Then::Indicators},
    };
    const int scan = keys::scanCode(key);
    for (const Action& a : ACTIONS) {
        const bool matches = a.scanCode >= 0 ? scan == a.scanCode
                                             : key.size() == 1 && (key[0] == a.character || key[0] == a.other);
        if (!matches) continue;
        if (a.act) a.act(*this);
        return a.then;
    }
    return Then::Indicators;
}

void ResultsGraph::run() {
    app_.platform.setClockEvent(false);
    trap_.step([&] {
        clearShownScreen(app_);
        writeShown(app_, 1, 1, "Please wait...");
    });
    bandTop = 1, bandBottom = R, columnLeft = 1, columnRight = COLUMN_CELLS;
    bool ok = statistics();
    if (ok) {
        trap_.step([&] {
            clearShownScreen(app_);
            if (display_.mode() > 0)
                display_.canvas().setViewport(layout_.left, layout_.top, layout_.right, layout_.bottom);
        });
        bandHeight = (resultMaximum - resultMinimum) / R;
    }
    Then next = Then::Redraw;
    while (ok) {
        if (next == Then::Redraw) {
            redrawLimits();
            data_.errorFlag = 0;
            trap_.step([&] {
                display_.canvas().setWindow(storeSingle(xLeft), storeSingle(yLow), storeSingle(xRight), storeSingle(yHigh));
            });
            if (failed() || !drawCurve()) break;
        }
        drawIndicators();
        next = actOn(app_.platform.waitKey());
        if (next == Then::Leave) {
            returnToTextMode(app_);
            app_.platform.setClockEvent(true);
            return;
        }
    }
    app_.platform.setClockEvent(true);
}

}  // namespace

void showResultsGraph(App& app, const GraphData& data) { ResultsGraph(app, data).run(); }

}  // namespace ohm
