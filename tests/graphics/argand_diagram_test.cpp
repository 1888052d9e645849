/*
 * Checks the picture of a complex number pixel by pixel on the harness's display. A test first
 * queues what happens while the diagram is up: a then step makes its checks at that point, and the
 * key or click queued after it ends the diagram. showArgandDiagram is called last, inside run, and
 * works through that queue, so checks of the picture have to be queued before the key that leaves.
 * Code after run sees the text screen again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graphics.h"
#include "platform/key_names.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

// The origin is the middle of the viewport, which spans columns 30 to 610 and rows 10 to 190: (30
// + 610) / 2 = 320 and (10 + 190) / 2 = 100.
constexpr int AXIS_X = 320, AXIS_Y = 100;

// Lit pixels inside the viewport that no axis or tick accounts for: the vector's.
std::vector<std::pair<int, int>> vectorPixels(const Canvas& c) {
    std::vector<std::pair<int, int>> lit;
    // The viewport's border is left out because the ticks stand on it. A vector's tip on the
    // border is lost with them, so litNear looks for the tip separately.
    for (int y = 11; y <= 189; ++y)
        for (int x = 31; x <= 609; ++x)
            if (c.pixel(x, y) && x != AXIS_X && y != AXIS_Y) lit.emplace_back(x, y);
    return lit;
}

// Whether a pixel within one pixel of (x, y) is lit.
bool litNear(const Canvas& c, double x, double y) {
    // Rounding the lower bound up keeps to whole pixels: x = 537.5 tries columns 537 and 538, x =
    // 30 tries 29 to 31.
    for (int py = static_cast<int>(std::ceil(y - 1)); py <= y + 1; ++py)
        for (int px = static_cast<int>(std::ceil(x - 1)); px <= x + 1; ++px)
            if (c.pixel(px, py)) return true;
    return false;
}

TEST(ArgandDiagram, DrawsTheVectorToTheViewportEdgeOfItsLargerPart) {
    struct Case {
        float real, imaginary;
        double tipX, tipY;  // pixel of the vector's tip
    };
    // The larger part reaches the edge and the other keeps its share of its own half axis: 3 + j4
    // ends at 320 + 290 × 3/4 = 537.5 and 100 - 90 = 10.
    for (const Case& k : {Case{3, 4, 537.5, 10}, Case{-2, -2, 30, 190}, Case{5, 0, 610, 100}, Case{0, 0, 320, 100},
                          Case{-1e-3f, 4e-4f, 30, 64}}) {
        SCOPED_TRACE(testing::Message() << k.real << " + j" << k.imaginary);
        Harness h;
        h.display.modes = {2};
        h.then([&] {
            const Canvas& c = h.display.canvas();
            EXPECT_TRUE(litNear(c, k.tipX, k.tipY));
            EXPECT_EQ(c.lastX(), k.real);
            EXPECT_EQ(c.lastY(), k.imaginary);
            EXPECT_EQ(c.pixel(AXIS_X, AXIS_Y), 1);
            const auto lit = vectorPixels(c);
            if (k.real == 0 && k.imaginary == 0) {
                EXPECT_TRUE(lit.empty());  // the single pixel at the origin
            } else if (k.imaginary == 0) {
                // vectorPixels skips the axis row, so this vector is checked on that row. Columns
                // 606, 607, 318 and 611 leave 2 or 3 when divided by 4, which makes them gaps of
                // the dotted axis.
                EXPECT_TRUE(lit.empty());
                // Along the real axis it fills the axis's gaps up to the tick, no further.
                EXPECT_EQ(c.pixel(606, AXIS_Y), 1);
                EXPECT_EQ(c.pixel(607, AXIS_Y), 1);
                EXPECT_EQ(c.pixel(611, AXIS_Y), 0);
                EXPECT_EQ(c.pixel(318, AXIS_Y), 0);
            } else {
                // Every pixel of the vector lies on the segment from the origin to the tip.
                ASSERT_FALSE(lit.empty());
                for (auto [x, y] : lit) {
                    // For 3 + j4 at column 407, t = 87 / 217.5 = 0.4 and the row expected is 100 -
                    // 0.4 × 90 = 64.
                    const double t = (k.tipX == AXIS_X) ? 0 : (x - AXIS_X) / (k.tipX - AXIS_X);
                    EXPECT_NEAR(AXIS_Y + t * (k.tipY - AXIS_Y), y, 1.0) << x << "," << y;
                }
            }
        });
        h.press(" ");
        ASSERT_TRUE(h.run([&](App& app) { showArgandDiagram(app, k.real, k.imaginary); }));
    }
}

TEST(ArgandDiagram, DrawsDottedAxesLabelsAndTicksThenClearsTheTextScreen) {
    Harness h;
    h.display.modes = {2};
    h.then([&] {
        const Canvas& c = h.display.canvas();
        EXPECT_EQ(h.display.mode(), 2);
        EXPECT_FALSE(h.platform.clockEventOn());
        std::string real, imaginary;
        for (int x = 0; x < 8; ++x) real += c.pixel(x, AXIS_Y) ? '#' : '.';
        for (int y = 0; y < 8; ++y) imaginary += c.pixel(AXIS_X, y) ? '#' : '.';
        EXPECT_EQ(real, "##..##..");
        EXPECT_EQ(imaginary, "##..##..");
        // Offset 41 at 8 pixels a character is pixel 328, just right of the imaginary axis.
        EXPECT_EQ(c.textRow(1).substr(41, 2), "+j");
        EXPECT_EQ(c.textRow(25).substr(41, 2), "-j");
        EXPECT_EQ(c.textRow(13).substr(78, 2), cp437("0°"));
        for (int y = 97; y <= 103; ++y) {
            EXPECT_EQ(c.pixel(30, y), 1);
            EXPECT_EQ(c.pixel(610, y), 1);
        }
        for (int x = 315; x <= 325; ++x) {
            EXPECT_EQ(c.pixel(x, 10), 1);
            EXPECT_EQ(c.pixel(x, 190), 1);
        }
        EXPECT_EQ(c.pixel(30, 96), 0);
        EXPECT_EQ(c.pixel(314, 10), 0);
    });
    h.press("q");
    ASSERT_TRUE(h.run([&](App& app) {
        app.settings.foregroundColour = 14;
        app.settings.backgroundColour = 1;
        writeAt(app, 5, 5, "complex calculator");
        showArgandDiagram(app, 1, 1);
    }));
    EXPECT_EQ(h.keyboard.keysLeft(), 0u);
    EXPECT_EQ(h.display.mode(), 0);
    EXPECT_TRUE(h.platform.clockEventOn());
    EXPECT_EQ(h.row(5), "");
    EXPECT_EQ(h.console.cell(12, 40).fg, 14);
    EXPECT_EQ(h.console.cell(12, 40).bg, 1);
}

TEST(ArgandDiagram, WithoutItsModeReportsOnceAndReturns) {
    Harness h;  // a display with no graphics mode
    h.then([&] { EXPECT_EQ(h.row(25), "ERROR - Not Solveable.  Press any key..."); });
    // One key answers the message; the call returns without waiting for another.
    h.press(" ");
    ASSERT_TRUE(h.run([&](App& app) { showArgandDiagram(app, 3, 4); }));
    EXPECT_EQ(h.sound.beeps(), 1);
    EXPECT_TRUE(h.platform.clockEventOn());
    EXPECT_EQ(h.row(25), "");
}

// A click anywhere leaves the diagram as any key does; the wheel does not.
TEST(ArgandDiagram, AClickAnywhereLeavesItAndTheWheelDoesNot) {
    Harness h;
    h.display.modes = {ARGAND_MODE};
    h.press(keys::wheelUp(10, 10), keys::wheelDown(10, 10), keys::mouse(keys::MouseButton::Right, 3, 3));
    h.then([&] { EXPECT_EQ(h.display.mode(), ARGAND_MODE) << "still shown"; });
    h.press(keys::click(25, 80));
    bool left = false;
    h.run([&](App& app) {
        showArgandDiagram(app, 3, 4);
        left = true;
    });
    EXPECT_TRUE(left);
    EXPECT_EQ(h.display.mode(), 0);
}

}  // namespace
}  // namespace ohm::test
