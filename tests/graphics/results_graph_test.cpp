/*
 * Drives the results graph through the harness and reads back its curve, indicators, bottom line
 * and final state. A GraphStory holds the table and the display's modes; keys and checks are
 * queued on its harness, and run then chooses a mode, shows the graph and works through the queue.
 * A check therefore sees the effect of the keys queued before it, and a last Esc, click or
 * answered message has to end the graph. The indicator keys change a selection at once, but the
 * curve and its limits follow only when Enter redraws.
 */
#include <gtest/gtest.h>

#include "graph_story.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/screen.h"

namespace ohm::test {
namespace {

TEST(ChooseGraphicsMode, TakesTheFirstModeTheDisplayCanShowSilently) {
    struct Case {
        std::vector<int> modes, asked;
        int chosen;  // the mode shown afterwards
    };
    // Modes are tried in the order 12, 9, 3, 2 and the search stops at the first that works: a
    // display with 3 and 2 is asked for 12, 9 and 3, never for 2.
    for (const Case& k : {Case{{12, 9, 3, 2}, {12}, 12}, Case{{3, 2}, {12, 9, 3}, 3}, Case{{2}, {12, 9, 3, 2}, 2},
                          Case{{}, {12, 9, 3, 2}, 0}}) {
        Harness h;
        h.display.modes = k.modes;
        h.display.graphScreenMode = 9;  // from an earlier graph
        ASSERT_TRUE(h.run([&](App& app) {
            showMessage(app, "before");
            chooseGraphicsMode(app);
        }));
        EXPECT_EQ(h.display.asked, k.asked);
        EXPECT_EQ(h.display.mode(), k.chosen);
        // When no mode works, the value left by an earlier graph stays, here 9.
        EXPECT_EQ(h.display.graphScreenMode, k.chosen == 0 ? 9 : k.chosen);
        EXPECT_EQ(h.display.probeFailed, 0);
        EXPECT_EQ(h.sound.beeps(), 0);
        // The message written beforehand is still on the text screen, so trying modes neither
        // clears it nor reports the refusals.
        EXPECT_EQ(h.row(25), "before");
    }
}

TEST(ResultsGraph, ShowsTheCurveTheIndicatorsAndTheStatistics) {
    GraphStory g;
    g.h.display.modes = {2};
    g.table({0, 1, 4, 9, 16}, 0, 4, 1);
    g.h.then([&] {
        EXPECT_FALSE(g.h.platform.clockEventOn());
        EXPECT_EQ(g.h.display.mode(), 2);
        // (0, 0) at the viewport's lower left corner, (4, 16) at its upper right.
        EXPECT_EQ(g.canvas().pixel(10, 180), 1);
        EXPECT_EQ(g.canvas().pixel(639, 0), 1);
        // Mode 2 has 23 rows in the value indicator and 79 columns in the X indicator, and a new
        // graph starts with both fully selected.
        EXPECT_EQ(g.band(), std::make_pair(1, 23));
        EXPECT_EQ(g.columns(), std::make_pair(1, 79));
        EXPECT_EQ(g.row(25), "↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values");
    });
    g.h.press("v").then([&] { EXPECT_EQ(g.row(25), "Ymin= 0  Ymax= 16    Xmin= 0  Xmax= 4"); });
    // The values take two lines, and a key steps from one to the next and then back to the key
    // help. The average is 30 / 5 = 6 and the RMS is the root of 354 / 5 = 70.8.
    g.h.press(" ").then([&] { EXPECT_EQ(g.row(25), " Av= 6    RMS= 8.414273"); });
    g.h.press(" ").then([&] {
        EXPECT_EQ(g.row(25), "↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values");
    });
    g.h.press(keys::ESC);
    // This earlier run puts text on the screen and reads no key, so the steps queued above are
    // still there for g.run().
    g.h.run([](App& app) { writeAt(app, 10, 5, "the solver's screen"); });
    ASSERT_TRUE(g.run());
    EXPECT_EQ(g.h.display.mode(), 0);
    EXPECT_TRUE(g.h.platform.clockEventOn());
    EXPECT_EQ(g.h.display.graphScreenMode, 2);
    EXPECT_EQ(g.h.row(10), "    the solver's screen");  // the text screen as it was
    EXPECT_EQ(g.h.sound.beeps(), 0);
}

TEST(ResultsGraph, BandAndColumnKeysStopAtTheirBounds) {
    struct Case {
        int mode;
        std::vector<Text> keys;
        std::pair<int, int> band, columns;
    };
    // The two helpers build long key sequences: times repeats one key, join appends a second list
    // to the first.
    const auto times = [](int n, const Text& key) { return std::vector<Text>(static_cast<std::size_t>(n), key); };
    const auto join = [](std::vector<Text> a, const std::vector<Text>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // PgUp takes a row off the bottom of the band and PgDn gives it back; Home takes a column off
    // the left and End gives it back. The arrows slide a selection without changing its size. From
    // 1-23, PgUp gives 1-22, the first Down gives 2-23 and the second changes nothing.
    const std::vector<Case> cases = {
        {2, {keys::UP}, {1, 23}, {1, 79}},
        {2, {keys::DOWN}, {1, 23}, {1, 79}},
        {2, {keys::PGDN}, {1, 23}, {1, 79}},
        {2, {keys::LEFT, keys::RIGHT, keys::END, "x", keys::F(1)}, {1, 23}, {1, 79}},
        {2, {keys::PGUP}, {1, 22}, {1, 79}},
        {2, {keys::PGUP, keys::DOWN, keys::DOWN}, {2, 23}, {1, 79}},
        {2, {keys::PGUP, keys::PGDN, keys::PGDN}, {1, 23}, {1, 79}},
        {2, times(23, keys::PGUP), {1, 1}, {1, 79}},
        {2, join(times(22, keys::PGUP), {keys::UP}), {1, 1}, {1, 79}},
        {2, join(times(22, keys::PGUP), times(30, keys::DOWN)), {23, 23}, {1, 79}},
        {2, {keys::HOME}, {1, 23}, {2, 79}},
        {2, {keys::HOME, keys::LEFT}, {1, 23}, {1, 78}},
        {2, {keys::HOME, keys::RIGHT}, {1, 23}, {2, 79}},
        {2, {keys::HOME, keys::END, keys::END}, {1, 23}, {1, 79}},
        {2, times(80, keys::HOME), {1, 23}, {79, 79}},
        {2, join(times(78, keys::HOME), {keys::END}), {1, 23}, {78, 79}},
        {2, join(times(78, keys::HOME), times(100, keys::LEFT)), {1, 23}, {1, 1}},
        {2, {keys::PGUP, keys::HOME, "f"}, {1, 23}, {1, 79}},
        {12, {keys::DOWN}, {1, 28}, {1, 79}},
        {12, {keys::PGUP}, {1, 27}, {1, 79}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << ", case with " << k.keys.size() << " keys, band "
                                        << k.band.first << "-" << k.band.second);
        GraphStory g;
        g.h.display.modes = {k.mode};
        g.table({0, 1, 4, 9, 16}, 0, 4, 1);
        for (const Text& key : k.keys) g.h.press(key);
        // Queued after the case's keys, this step sees the selection they leave; Esc follows so
        // that the graph can end.
        g.h.then([&] {
            EXPECT_EQ(g.band(), k.band);
            EXPECT_EQ(g.columns(), k.columns);
        });
        g.h.press(keys::ESC);
        EXPECT_TRUE(g.run());
    }
}

TEST(ResultsGraph, ABandOneRowShorterWindowsTheUpperValues) {
    GraphStory g;
    g.h.display.modes = {2};
    g.table({0, 1, 4, 9, 16}, 0, 4, 1);
    // The full range 0 to 16 is spread over 23 rows, so giving up the bottom row raises the lower
    // limit by 16 / 23, about .6957. It passes through a single because the values line shows
    // single precision.
    const Text bandBelowTop = singleToText(storeSingle(16.0 / 23));
    // The indicators change at once, the curve and its limits only with Enter.
    g.h.press(keys::PGUP).then([&] {
        EXPECT_EQ(g.band(), std::make_pair(1, 22));
        EXPECT_EQ(g.canvas().pixel(10, 180), 1);
    });
    // Still the old limits, because Enter has not been pressed since PgUp.
    g.h.press("V").then([&] { EXPECT_EQ(g.row(25), "Ymin= 0  Ymax= 16    Xmin= 0  Xmax= 4"); });
    // The two blanks step through the value lines back to the key help before Enter is sent.
    g.h.press(" ", " ", keys::ENTER).then([&] {
        EXPECT_EQ(g.canvas().pixel(10, 180), 0);  // (0, 0) now lies below the window
        EXPECT_EQ(g.canvas().pixel(639, 0), 1);   // the maximum still at the top
    });
    g.h.press("V").then([&] { EXPECT_EQ(g.row(25), "Ymin=" + toUtf8(bandBelowTop) + "  Ymax= 16    Xmin= 0  Xmax= 4"); });
    g.h.press(" ", " ", keys::ESC);
    EXPECT_TRUE(g.run());
}

TEST(ResultsGraph, TheCurveStopsAtTheFirstPointBeyondTheRightLimit) {
    std::vector<double> line(79);
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<double>(i);
    GraphStory g;
    g.h.display.modes = {9};
    g.table(line, 0, 78, 1);
    g.h.then([&] { EXPECT_EQ(g.canvas().lastX(), 78); });
    // Columns 1-40: X up to 40 × 78 / 79; the line to X = 40 is the last.
    for (int i = 0; i < 39; ++i) g.h.press(keys::HOME);
    // Home 39 times leaves columns 40-79, and Left 39 times slides those 40 columns to 1-40.
    for (int i = 0; i < 39; ++i) g.h.press(keys::LEFT);
    g.h.press(keys::ENTER).then([&] {
        EXPECT_EQ(g.columns(), std::make_pair(1, 40));
        EXPECT_EQ(g.canvas().lastX(), 40);
    });
    // Columns 40-79: points left of the window are drawn and clipped away
    // (column 2 of rows 1-23 lies partly left of the viewport).
    g.h.press("F");
    // F has selected the full width again, so 39 more Homes give columns 40-79. That window starts
    // at X = 39 × 78 / 79, about 38.5, and the points 0 to 38 lie left of it.
    for (int i = 0; i < 39; ++i) g.h.press(keys::HOME);
    g.h.press(keys::ENTER).then([&] {
        EXPECT_EQ(g.canvas().lastX(), 78);
        long leftOfViewport = 0;
        // Text rows are 14 pixels high in mode 9, and the viewport starts at pixel column 10.
        // Columns 8 and 9 belong to text column 2 but lie outside the viewport, so a line that is
        // not clipped would show there.
        for (int y = 0; y < 23 * 14; ++y) leftOfViewport += g.canvas().pixel(8, y) + g.canvas().pixel(9, y);
        EXPECT_EQ(leftOfViewport, 0);
        EXPECT_GT(g.canvas().litPixels(), 0);
    });
    g.h.press(keys::ESC);
    EXPECT_TRUE(g.run());
}

TEST(ResultsGraph, TheWindowSpansTheRangeWhicheverWayItRuns) {
    struct Case {
        const char* what;
        std::vector<double> results;
        double xStart, xStop, xStep;
        const char* values;  // the first values line
        float lastX;         // where the curve ends
    };
    // In doubles three steps of .1 add up to 0.30000000000000004, just over .3. The last case
    // fails if that excess counts as beyond the right limit.
    const std::vector<Case> cases = {
        {"upwards", {1, 4, 9, 16, 25}, 1, 5, 1, "Ymin= 1  Ymax= 25    Xmin= 1  Xmax= 5", 5},
        {"downwards", {25, 16, 9, 4, 1}, 5, 1, -1, "Ymin= 1  Ymax= 25    Xmin= 1  Xmax= 5", 1},
        // Three tenths reach .3: the fourth point is drawn at the right edge.
        {"tenths", {0, 1, 2, 3}, 0, .3, .1, "Ymin= 0  Ymax= 3    Xmin= 0  Xmax= .3", .3f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GraphStory g;
        g.h.display.modes = {2};
        g.table(k.results, k.xStart, k.xStop, k.xStep);
        g.h.then([&] {
            // The lowest value at the lower left corner, the highest at the upper right.
            EXPECT_EQ(g.canvas().pixel(10, 180), 1);
            EXPECT_EQ(g.canvas().pixel(639, 0), 1);
            // The curve is joined in the order of the table, so a downward range ends at its
            // smallest X, at the left edge.
            EXPECT_EQ(g.canvas().lastX(), k.lastX);
        });
        g.h.press("v").then([&] { EXPECT_EQ(g.row(25), k.values); });
        g.h.press(" ", " ", keys::ESC);
        EXPECT_TRUE(g.run());
    }
}

TEST(ResultsGraph, JoinsAtMostTheFirst5000Results) {
    GraphStory g;
    g.h.display.modes = {12};
    // One more result than the limit. It still fits the 5002 slots of GraphStory, into which table
    // copies without checking the size.
    std::vector<double> many(5001);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i % 7);
    // The range runs on to 6000, so the right limit cannot be what stops the curve. Point 5000 is
    // at X = 4999.
    g.table(many, 0, 6000, 1);
    g.h.then([&] { EXPECT_EQ(g.canvas().lastX(), 4999); });
    g.h.press(keys::ESC);
    EXPECT_TRUE(g.run());
}

// Limits that are one single leave no room: the window is widened around
// the value (by 1 for 0, by a tenth otherwise) and the flat line, or the one
// point, is drawn across its middle row.
TEST(ResultsGraph, AConstantOrAOnePointRangeIsDrawnInAWidenedWindow) {
    struct Case {
        const char* what;
        std::vector<double> results;
        double xStart, xStop;
        std::string limits;
        std::vector<int> columns;  // viewport pixel columns the curve reaches
    };
    // The widening by a tenth gives 3 ± 0.3, -50 ± 5 and, for the one point, X = 2 ± 0.2. With the
    // negative constant the limits must still come out in rising order, -55 before -45.
    const std::vector<Case> cases = {
        {"all results equal", {3, 3, 3}, 0, 2, "Ymin= 2.7  Ymax= 3.3    Xmin= 0  Xmax= 2", {10, 320, 639}},
        {"all results zero", {0, 0}, 0, 1, "Ymin=-1  Ymax= 1    Xmin= 0  Xmax= 1", {10, 320, 639}},
        {"a negative constant", {-50, -50, -50}, -1, 1, "Ymin=-55  Ymax=-45    Xmin=-1  Xmax= 1", {10, 639}},
        {"a one-point range", {5}, 2, 2, "Ymin= 4.5  Ymax= 5.5    Xmin= 1.8  Xmax= 2.2", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GraphStory g;
        g.h.display.modes = {2};
        g.table(k.results, k.xStart, k.xStop, 1);
        g.h.then([&] {
            EXPECT_EQ(g.h.display.mode(), 2);
            // The viewport runs from row 0 to row 180: the value is at its middle.
            for (int x : k.columns) {
                int lit = 0;
                // A lit pixel in rows 88 to 92 counts 1 and one elsewhere counts 100. A sum of 1
                // thus means a single pixel near the middle and none outside it: two in the middle
                // give 2, a stray one at least 100.
                for (int y = 0; y <= 180; ++y) lit += g.canvas().pixel(x, y) != 0 ? (y >= 88 && y <= 92 ? 1 : 100) : 0;
                EXPECT_EQ(lit, 1) << "column " << x << ": one lit pixel, in the middle row";
            }
            if (k.columns.empty()) {
                int lit = 0;
                for (int x = 10; x <= 639; ++x)
                    for (int y = 0; y <= 180; ++y) lit += g.canvas().pixel(x, y) != 0;
                EXPECT_GE(lit, 1) << "the point is drawn";
                // The middle of columns 10 to 639 is 324.5 and that of rows 0 to 180 is 90, so
                // either column and a row to each side are accepted.
                EXPECT_NE(g.canvas().pixel(324, 90) + g.canvas().pixel(325, 90) + g.canvas().pixel(324, 91) +
                              g.canvas().pixel(325, 91) + g.canvas().pixel(324, 89) + g.canvas().pixel(325, 89),
                          0)
                    << "in the middle";
            }
        });
        g.h.press("v").then([&] { EXPECT_EQ(g.row(25), k.limits); });
        g.h.press(" ", " ", keys::ESC);
        ASSERT_TRUE(g.run());
        EXPECT_EQ(g.h.sound.beeps(), 0) << "nothing is reported";
        EXPECT_EQ(g.errorFlag, 0);
    }
}

TEST(ResultsGraph, EachFailureIsReportedOnTheTextScreenAndEndsTheGraph) {
    struct Case {
        const char* what;
        std::vector<double> results;
        double xStart, xStop;
        std::vector<int> modes;
        std::string message;
    };
    // 1e39 is beyond a single, yet its square, 1e78, still fits a double. The square of 1e200 is
    // 1e400, past the double's limit of about 1.8e308.
    const std::vector<Case> cases = {
        {"a result beyond the single range", {0, 1e39}, 0, 1, {9}, "ERROR - Overflow.  Press any key..."},
        {"squares beyond the double range", {0, 1e200}, 0, 1, {2}, "ERROR - Overflow.  Press any key..."},
        {"no graphics mode", {0, 1, 4}, 0, 2, {}, "ERROR - Not Solveable.  Press any key..."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GraphStory g;
        g.h.display.modes = k.modes;
        g.table(k.results, k.xStart, k.xStop, 1);
        g.h.then([&] {
            // The display must be back in text mode before the message appears, since row 25 is
            // read from the text console.
            EXPECT_EQ(g.h.display.mode(), 0);
            EXPECT_EQ(g.h.row(25), k.message);
        });
        g.h.press(" ");
        ASSERT_TRUE(g.run()) << "the graph waits for no key after the message";
        EXPECT_EQ(g.h.sound.beeps(), 1);
        // GraphStory sets this flag when showResultsGraph returns false.
        EXPECT_EQ(g.errorFlag, 1);
        EXPECT_EQ(g.h.display.mode(), 0);
        EXPECT_TRUE(g.h.platform.clockEventOn());
    }
}

// The wheel moves the column indicator as Left and Right do, and a click
// anywhere leaves the graph as Esc does.
TEST(ResultsGraph, TheWheelMovesTheColumnsAndAClickLeaves) {
    GraphStory g;
    g.h.display.modes = {2};
    g.table({0, 1, 4, 9, 16}, 0, 4, 1);
    // Three Homes leave columns 4-79, which gives the wheel room to move the selection left and
    // then back again.
    g.h.press(keys::HOME, keys::HOME, keys::HOME);
    g.h.then([&] { EXPECT_EQ(g.columns(), std::make_pair(4, 79)); });
    g.h.press(keys::wheelUp(12, 40));
    g.h.then([&] { EXPECT_EQ(g.columns(), std::make_pair(3, 78)) << "as Left"; });
    // The second turn comes from another place on the screen and changes nothing, as the selection
    // already touches column 79.
    g.h.press(keys::wheelDown(12, 40), keys::wheelDown(1, 1));
    g.h.then([&] { EXPECT_EQ(g.columns(), std::make_pair(4, 79)) << "as Right, which stops at the edge"; });
    g.h.press(keys::mouse(keys::MouseButton::Right, 12, 40));
    g.h.then([&] { EXPECT_EQ(g.h.display.mode(), 2) << "the right button leaves nothing"; });
    g.h.press(keys::click(12, 40));
    EXPECT_TRUE(g.run());
    EXPECT_EQ(g.errorFlag, 0);
    EXPECT_EQ(g.h.display.mode(), 0);
}

}  // namespace
}  // namespace ohm::test
