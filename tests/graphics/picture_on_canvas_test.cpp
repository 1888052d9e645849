// The results graph and the Argand diagram drawn onto a canvas of their own,
// without a screen or keys: the same picture the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph_story.h"
#include "graphics/graphics.h"
#include "platform/canvas.h"
#include "platform/key_names.h"

namespace ohm::test {
namespace {

// A canvas in `mode` with nothing on it.
Canvas canvasIn(int mode) {
    // The mode found is dereferenced unchecked, so the number must be one that findGraphicsMode
    // knows.
    Canvas c;
    c.setMode(*findGraphicsMode(mode));
    return c;
}

// The first difference of pixels or text between two canvases; empty when they are the same.
std::string difference(const Canvas& a, const Canvas& b) {
    // Sizes come first because the loops below take their bounds from a alone and read b at the
    // same places.
    if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    for (int r = 1; r <= a.textRows(); ++r)
        if (a.textRow(r) != b.textRow(r)) return "text row " + std::to_string(r);
    return "";
}

TEST(ResultsGraphOnACanvas, IsThePictureTheScreenFirstShows) {
    struct Case {
        int mode;
        std::vector<double> results;
        double xStart, xStop, xStep;
    };
    // The three cases differ in more than the mode: the second runs X downwards, and the third has
    // two results for a range of four points, 0 to 3.
    for (const Case& k : {Case{2, {0, 1, 4, 9, 16}, 0, 4, 1}, Case{12, {5, -3, 8, 2}, 3, 0, -1},
                          Case{9, {1, 2}, 0, 3, 1}}) {
        SCOPED_TRACE(k.mode);
        GraphStory g;
        g.h.display.modes = {k.mode};
        g.table(k.results, k.xStart, k.xStop, k.xStep);
        Canvas shown;
        // The canvas is copied before Esc is pressed, since leaving the graph puts the display
        // back into its text mode.
        g.h.then([&] { shown = g.canvas(); }).press(keys::ESC);
        ASSERT_TRUE(g.run());
        // Two blank canvases would also compare as equal, so the picture must have something on it
        // first.
        ASSERT_GT(shown.litPixels(), 0);

        Canvas drawn = canvasIn(k.mode);
        bool ok = false;
        // This second harness lends its error trap. Its own display, keys and sound stay unused,
        // which the checks on beeps and mode below confirm.
        Harness h;
        ASSERT_TRUE(h.run([&](App& app) {
            ok = drawResultsGraph(app.solverErrorTrap, drawn, g.data());
        }));
        EXPECT_TRUE(ok);
        EXPECT_EQ(difference(shown, drawn), "");
        EXPECT_EQ(h.sound.beeps(), 0);
        EXPECT_EQ(h.display.mode(), 0) << "the display is not touched";
    }
}

TEST(ResultsGraphOnACanvas, AFailureIsReportedByTheTrapGivenAndEndsThePicture) {
    struct Case {
        const char* what;
        std::vector<double> results;
        double xStart, xStop;
        bool graphicsMode;
        std::string message;
    };
    // 1e39 fits a double but not a single, whose largest value is about 3.4e38. The second case
    // has harmless results and fails for want of a mode.
    for (const Case& k : {Case{"a result beyond the single range", {0, 1e39}, 0, 1, true,
                               "ERROR - Overflow.  Press any key..."},
                          Case{"a canvas without a mode", {0, 1, 4}, 0, 2, false,
                               "ERROR - Not Solveable.  Press any key..."}}) {
        SCOPED_TRACE(k.what);
        GraphStory g;
        g.table(k.results, k.xStart, k.xStop, 1);
        Canvas drawn = k.graphicsMode ? canvasIn(12) : Canvas();
        // Starting from true means that the false expected below has to come from drawResultsGraph
        // itself.
        bool ok = true;
        Harness h;
        h.then([&] { EXPECT_ROW(h, 25, k.message); }).press(" ");
        ASSERT_TRUE(h.run([&](App& app) {
            ok = drawResultsGraph(app.solverErrorTrap, drawn, g.data());
        }));
        EXPECT_FALSE(ok);
        EXPECT_EQ(h.sound.beeps(), 1);
        // A canvas without a mode has no picture to look at, so the corner where the value
        // indicator starts is read just for the overflow case.
        if (k.graphicsMode) {
            EXPECT_EQ(drawn.charAt(1, 1), 0) << "no indicators after a failed curve";
        }
    }
}

TEST(ArgandDiagramOnACanvas, IsThePictureTheScreenShows) {
    // The last pair is the zero vector, which has no direction and leaves a single pixel at the
    // origin.
    for (const auto& [real, imaginary] : {std::pair{3.0f, 4.0f}, std::pair{-2.0f, -2.0f}, std::pair{0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << real << " + j" << imaginary);
        Harness shownOn;
        shownOn.display.modes = {ARGAND_MODE};
        Canvas shown;
        // The copy is taken while the diagram is still up; the blank queued after it closes the
        // diagram.
        shownOn.then([&] { shown = shownOn.display.canvas(); }).press(" ");
        ASSERT_TRUE(shownOn.run([&](App& app) { showArgandDiagram(app, real, imaginary); }));
        ASSERT_GT(shown.litPixels(), 0);

        Canvas drawn = canvasIn(ARGAND_MODE);
        Harness h;
        // The Argand diagram reports through the main trap, where the results graph above is given
        // the solver's.
        ASSERT_TRUE(h.run([&](App& app) { drawArgandDiagram(app.mainErrorTrap, drawn, real, imaginary); }));
        EXPECT_EQ(difference(shown, drawn), "");
        EXPECT_EQ(h.sound.beeps(), 0);
    }
}

}  // namespace
}  // namespace ohm::test
