// The results graph: the solver's table as a curve over X, with a band of
// value rows and a run of X columns selected to enlarge, and a line of
// statistics. The picture is drawn on a canvas from the table alone; the
// screen adds the key loop around it.
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "graphics/graphics.h"
#include "graphics/graphics_text.h"
#include "numbers/number_store.h"
#include "numbers/range_points.h"
#include "platform/checked_math.h"
#include "platform/key_names.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/key_table.h"
#include "shell/screen.h"

namespace ohm {

void showPictureNotice(App& app) {
    const Text notice = app.platform.display.takePictureNotice();
    if (notice.empty()) return;
    Console& console = app.platform.console;
    const int row = console.cursorRow(), column = console.cursorColumn();
    const int lastRow = Console::TEXT_ROWS;  // the message line
    Text saved;
    for (int c = 1; c <= Console::COLUMNS; ++c) saved += static_cast<char>(console.charAt(lastRow, c));
    showMessage(app, notice + "  Press any key...");
    app.platform.waitKey();
    console.locate(lastRow, 1);
    console.write(saved);
    console.locate(row, column);
}

bool chooseGraphicsMode(App& app) {
    showPictureNotice(app);
    Display& display = app.platform.display;
    display.probeFailed = 0;
    for (const GraphicsMode& mode : GRAPHICS_MODES) {
        app.probeErrorTrap.step([&] { display.setMode(mode.number); });
        if (display.probeFailed == 0) {
            display.graphScreenMode = static_cast<std::int16_t>(mode.number);
            return true;
        }
        display.probeFailed = 0;
    }
    return app.solverErrorTrap.step([&] { returnToTextMode(app); });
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

// The range [low, high] a graph axis spans. Limits that are one single
// (all results equal, or a one-point X range) would leave no room: the range
// is widened around the value, by 1 each way for 0 and by a tenth of the
// value otherwise, so the flat line is drawn in the middle.
struct AxisRange {
    double low, high;
};

bool sameSingle(double a, double b) {
    const double most = std::numeric_limits<float>::max();
    if (std::fabs(a) > most || std::fabs(b) > most) return a == b;
    return static_cast<float>(a) == static_cast<float>(b);
}

AxisRange axisRange(double low, double high) {
    if (!sameSingle(low, high)) return {low, high};
    const double around = low;
    const double half = around == 0 ? 1.0 : std::fabs(around) / 10;
    return {around - half, around + half};
}
const char BAR_ON = static_cast<char>(178);
const char BAR_OFF = static_cast<char>(176);

// The graph on a canvas: the statistics of the table, the limits of the
// selection, the curve and the indicators. Each drawing step goes through the
// trap; those whose failure ends the graph say so by returning false.
class GraphPicture {
public:
    GraphPicture(ErrorTrap& trap, Canvas& canvas, int mode, const GraphData& data)
        : trap_(trap), canvas_(canvas), data_(data), layout_(layoutOf(mode)), R(mode == 12 ? 28 : 23) {}

    // The statistics over the results; false when a step failed, or (at the
    // first result) when `fineSoFar` says a step before them did.
    bool statistics(bool fineSoFar);
    // Clears the screen and sets the mode's viewport.
    void prepare() {
        trap_.step([&] {
            canvas_.clearScreen();
            canvas_.setViewport(layout_.left, layout_.top, layout_.right, layout_.bottom);
        });
    }
    // Clears the viewport (in a graphics mode), takes the limits of the
    // selection and draws the curve within them; false when a step failed.
    bool redraw();
    void drawIndicators();
    // The values lines: the limits of the curve last drawn, then the statistics.
    void writeLimits(const Text& note = {}) const {
        valuesLine({{"Ymin=", yLow}, {" Ymax=", yHigh}, {"   Xmin=", xLeft}, {" Xmax=", xRight}}, note);
    }
    void writeStatistics() const { valuesLine({{" Av=", resultAverage}, {"   RMS=", resultRms}}); }

    // The selection, moved by the screen's keys.
    void selectAll() { bandTop = 1, bandBottom = R, columnLeft = 1, columnRight = COLUMN_CELLS; }
    void bandUp() {
        --bandTop, --bandBottom;
        if (bandTop == 0) bandTop = 1, ++bandBottom;
    }
    void bandDown() {
        ++bandTop, ++bandBottom;
        if (bandBottom == R + 1) bandBottom = R, --bandTop;
    }
    void bandShorter() {
        --bandBottom;
        if (bandTop > bandBottom) bandBottom = bandTop;
    }
    void bandLonger() {
        if (++bandBottom == R + 1) bandBottom = R;
    }
    void columnsLeft() {
        --columnLeft, --columnRight;
        if (columnLeft == 0) columnLeft = 1, ++columnRight;
    }
    void columnsRight() {
        ++columnLeft, ++columnRight;
        if (columnRight == COLUMN_CELLS + 1) columnRight = COLUMN_CELLS, --columnLeft;
    }
    void columnsNarrower() {
        ++columnLeft;
        if (columnRight < columnLeft) columnLeft = columnRight;
    }
    void columnsWider() {
        if (--columnLeft == 0) columnLeft = 1;
    }

private:
    struct Piece {
        const char* label;
        double value;
    };

    bool drawCurve();
    void valuesLine(std::initializer_list<Piece> pieces, const Text& note = {}) const;
    double result(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < data_.results.size() ? data_.results[static_cast<std::size_t>(i)] : 0;
    }

    ErrorTrap& trap_;
    Canvas& canvas_;
    const GraphData& data_;
    const GraphLayout& layout_;
    const int R;

    int bandTop = 1, bandBottom = 1, columnLeft = 1, columnRight = COLUMN_CELLS;
    double resultMinimum = 0, resultMaximum = 0, resultAverage = 0, resultRms = 0;
    AxisRange values_{0, 0};  // what the value bands span
    double bandHeight = 0, columnWidth = 0;
    double yLow = 0, yHigh = 0, xLeft = 0, xRight = 0;
};

bool GraphPicture::statistics(bool fineSoFar) {
    resultMaximum = resultMinimum = result(0);
    double sum = 0, sumOfSquares = 0;
    for (int i = 0; i < data_.resultCount; ++i) {
        const bool done = trap_.step([&] {
            const double r = result(i);
            const double newSum = checkedAdd(sum, r);
            const double newSquares = checkedAdd(sumOfSquares, checkedMultiply(r, r));
            if (r > resultMaximum) resultMaximum = r;
            if (r < resultMinimum) resultMinimum = r;
            sum = newSum;
            sumOfSquares = newSquares;
        });
        if (!done || !fineSoFar) return false;
    }
    const double count = data_.resultCount;
    trap_.step([&] { resultAverage = checkedDivide(sum, count); });
    trap_.step([&] { resultRms = checkedSqrt(checkedDivide(sumOfSquares, count)); });
    values_ = axisRange(resultMinimum, resultMaximum);
    bandHeight = (values_.high - values_.low) / R;
    return true;
}

bool GraphPicture::redraw() {
    trap_.step([&] {
        if (canvas_.active()) canvas_.clearViewport();
    });
    yLow = values_.low + (R - bandBottom) * bandHeight;
    yHigh = values_.low + (R - bandTop + 1) * bandHeight;
    // The columns span the range from its smaller end, whichever way it runs.
    const AxisRange xs = axisRange(std::fmin(data_.xStart, data_.xStop), std::fmax(data_.xStart, data_.xStop));
    const double xLow = xs.low;
    columnWidth = (xs.high - xs.low) / COLUMN_CELLS;
    xLeft = xLow + (columnLeft - 1) * columnWidth;
    xRight = xLow + columnRight * columnWidth;
    return trap_.step([&] {
        canvas_.setWindow(storeSingle(xLeft), storeSingle(yLow), storeSingle(xRight), storeSingle(yHigh));
    }) && drawCurve();
}

// The curve through the results, X from the tabulation's range; false when
// a step failed.
bool GraphPicture::drawCurve() {
    const RangePoints range(data_.xStart, data_.xStop, data_.xStep);
    if (const std::optional<double> first = range.at(0)) {
        if (!trap_.step([&] { canvas_.setPoint(storeSingle(*first), storeSingle(result(0))); })) return false;
    }
    for (int i = 0;;) {
        const std::optional<double> x = range.at(i);
        if (!x) break;
        if (!trap_.step([&] { canvas_.lineTo(storeSingle(*x), storeSingle(result(i))); })) return false;
        if (*x > xRight) break;
        if (++i == GRAPH_POINT_LIMIT) break;
    }
    return true;
}

void GraphPicture::drawIndicators() {
    const auto put = [&](int row, int column, const Text& text) {
        canvas_.locate(row, column);
        canvas_.write(text);
    };
    trap_.step([&] {
        for (int r = 1; r <= R; ++r) put(r, 1, Text(1, bandTop <= r && r <= bandBottom ? BAR_ON : BAR_OFF));
        Text columns;
        for (int c = 1; c <= COLUMN_CELLS; ++c) columns += columnLeft <= c && c <= columnRight ? BAR_ON : BAR_OFF;
        put(R + 1, 2, columns);
        put(R + 2, 1,
                Text{'\x19', '\x18', '\x1b', '\x1a'} + "  PgUp/PgDn  Home/End   " + '\x11' +
                    cp437("─┘Redraw    F- Full    V- show Values"));
    });
}

void GraphPicture::valuesLine(std::initializer_list<Piece> pieces, const Text& note) const {
    trap_.step([&] {
        canvas_.locate(R + 2, 1);
        canvas_.write(Text(80, ' '));
        canvas_.locate(R + 2, 1);
        for (const Piece& p : pieces) {
            canvas_.write(p.label);
            writeCanvasNumber(canvas_, storeSingle(p.value));
        }
        // What fits of the note on the row.
        const int room = Canvas::COLUMNS + 1 - canvas_.cursorColumn();
        if (canvas_.cursorRow() == R + 2 && room > 0) canvas_.write(note.substr(0, static_cast<std::size_t>(room)));
    });
}

// The graph on the screen: the picture in the mode chosen, "Please wait..."
// while the statistics are computed, and the keys until Esc.
class ResultsGraph {
public:
    ResultsGraph(App& app, const GraphData& data)
        : app_(app), trap_(app.solverErrorTrap), display_(app.platform.display),
          picture_(trap_, display_.canvas(), display_.graphScreenMode, data) {}

    bool run();

private:
    enum class Then { Redraw, Indicators, Leave };
    struct GraphKey {
        void (*act)(ResultsGraph&);
        Then then;
    };
    static const KeyRow<GraphKey> KEYS[];
    // A click anywhere leaves the graph as Esc does; the wheel moves the
    // column indicator as Left and Right do.
    static constexpr ClickRow CLICKS[] = {
        clickAnywhereChar('\x1b'),
        wheelScan(keys::MouseButton::WheelUp, keys::scan::LEFT),
        wheelScan(keys::MouseButton::WheelDown, keys::scan::RIGHT),
    };

    bool redraw();
    // The values lines; the whole picture goes to the screen afresh with the first.
    void showValues() {
        display_.showWholeAgain();
        picture_.writeLimits();
        app_.platform.waitKey();
        picture_.writeStatistics();
        app_.platform.waitKey();
    }

    App& app_;
    ErrorTrap& trap_;
    Display& display_;
    GraphPicture picture_;
};

// The keys in the order the graph tests them; any other key redraws the indicators.
const KeyRow<ResultsGraph::GraphKey> ResultsGraph::KEYS[] = {
    onChar('\x1b', GraphKey{nullptr, Then::Leave}),
    onChar('\r', GraphKey{nullptr, Then::Redraw}),
    onLetter('F', GraphKey{[](ResultsGraph& g) { g.picture_.selectAll(); }, Then::Redraw}),
    onLetter('V', GraphKey{[](ResultsGraph& g) { g.showValues(); }, Then::Indicators}),
    onScan(keys::scan::UP, GraphKey{[](ResultsGraph& g) { g.picture_.bandUp(); }, Then::Indicators}),
    onScan(keys::scan::DOWN, GraphKey{[](ResultsGraph& g) { g.picture_.bandDown(); }, Then::Indicators}),
    onScan(keys::scan::PGUP, GraphKey{[](ResultsGraph& g) { g.picture_.bandShorter(); }, Then::Indicators}),
    onScan(keys::scan::PGDN, GraphKey{[](ResultsGraph& g) { g.picture_.bandLonger(); }, Then::Indicators}),
    onScan(keys::scan::LEFT, GraphKey{[](ResultsGraph& g) { g.picture_.columnsLeft(); }, Then::Indicators}),
    onScan(keys::scan::RIGHT, GraphKey{[](ResultsGraph& g) { g.picture_.columnsRight(); }, Then::Indicators}),
    onScan(keys::scan::HOME, GraphKey{[](ResultsGraph& g) { g.picture_.columnsNarrower(); }, Then::Indicators}),
    onScan(keys::scan::END, GraphKey{[](ResultsGraph& g) { g.picture_.columnsWider(); }, Then::Indicators}),
};

// Without a graphics mode the text screen is cleared, and the window step fails.
bool ResultsGraph::redraw() {
    if (display_.mode() == 0) trap_.step([&] { app_.platform.console.clear(); });
    return picture_.redraw();
}

bool ResultsGraph::run() {
    const ClockOffGuard clockOff(app_.platform);
    const bool waitShown = trap_.step([&] {
        clearShownScreen(app_);
        writeShown(app_, 1, 1, "Please wait...");
    });
    picture_.selectAll();
    if (!picture_.statistics(waitShown)) return false;
    if (display_.mode() > 0) picture_.prepare();
    else trap_.step([&] { app_.platform.console.clear(); });
    for (Then next = Then::Redraw;;) {
        if (next == Then::Redraw && !redraw()) return false;
        picture_.drawIndicators();
        const GraphKey* key = dispatch(KEYS, clickedKey(CLICKS, app_.platform.waitKey()));
        next = key == nullptr ? Then::Indicators : key->then;
        if (key != nullptr && key->act != nullptr) key->act(*this);
        if (next == Then::Leave) {
            returnToTextMode(app_);
            return true;
        }
    }
}

}  // namespace

bool drawResultsGraph(ErrorTrap& trap, Canvas& canvas, const GraphData& data, const GraphFooter& footer) {
    GraphPicture picture(trap, canvas, canvas.active() ? canvas.mode().number : 0, data);
    picture.selectAll();
    if (!picture.statistics(true)) return false;
    if (canvas.active()) picture.prepare();
    if (!picture.redraw()) return false;
    picture.drawIndicators();
    if (footer.valuesLine) picture.writeLimits(footer.note);
    return true;
}

bool showResultsGraph(App& app, const GraphData& data) { return ResultsGraph(app, data).run(); }

}  // namespace ohm
