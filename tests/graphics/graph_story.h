#pragma once
// A results graph run on the harness: a table, the display's modes, and
// read-back of what the graph shows on the canvas.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "support/harness.h"

namespace ohm::test {

struct GraphStory {
    Harness h;
    std::array<double, 5002> results{};
    std::int16_t resultCount = 0;
    double xStart = 0, xStop = 0, xStep = 1;
    std::int16_t errorFlag = 0;  // 1 when a failure ended the graph

    // Results slot by slot, their count and the X range.
    void table(const std::vector<double>& values, double start, double stop, double step) {
        for (std::size_t i = 0; i < values.size(); ++i) results[i] = values[i];
        resultCount = static_cast<std::int16_t>(values.size());
        xStart = start, xStop = stop, xStep = step;
    }

    // The table as the graph takes it.
    GraphData data() const {
        return GraphData{
            .results = results, .resultCount = resultCount, .xStart = xStart, .xStop = xStop, .xStep = xStep};
    }

    // F10 as the solver runs it: the mode first, then the graph.
    bool run() {
        return h.run([&](App& app) {
            errorFlag = 0;
            chooseGraphicsMode(app);
            const bool left = showResultsGraph(app, data());
            errorFlag = left ? 0 : 1;
        });
    }

    const Canvas& canvas() const { return h.display.canvas(); }
    int bands() const { return h.display.mode() == 12 ? 28 : 23; }

    // A text row of the graphics screen in UTF-8, trailing blanks removed.
    std::string row(int r) const {
        Text t = canvas().textRow(r);
        t.erase(t.find_last_not_of(' ') + 1);
        return toUtf8(t);
    }
    // The first and last selected row of the value indicator, and of the X indicator's columns.
    std::pair<int, int> band() const { return selected(true); }
    std::pair<int, int> columns() const { return selected(false); }

private:
    std::pair<int, int> selected(bool rows) const {
        int first = 0, last = 0;
        const int count = rows ? bands() : 79;
        for (int i = 1; i <= count; ++i) {
            const std::uint8_t c = rows ? canvas().charAt(i, 1) : canvas().charAt(bands() + 1, i + 1);
            if (c == 178) {
                if (first == 0) first = i;
                last = i;
            } else if (c != 176) {
                return {-1, -1};  // not an indicator
            }
        }
        return {first, last};
    }
};

}  // namespace ohm::test
