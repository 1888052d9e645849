// The Argand diagram: one complex number as a vector from the origin, on
// dotted axes scaled so that the larger part reaches the viewport's edge.
#include <cmath>

#include "graphics/graphics.h"
#include "platform/text.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/screen.h"

namespace ohm {

namespace {

constexpr std::uint16_t DOTTED = 0xCCCC;

struct Label {
    int row, column;
    Text text;
};

}  // namespace

void drawArgandDiagram(ErrorTrap& trap, Canvas& canvas, float real, float imaginary) {
    trap.step([&] { canvas.line(0, 100, 640, 100, DOTTED); });
    trap.step([&] { canvas.line(320, 0, 320, 200, DOTTED); });
    const Label labels[] = {{1, 42, "+j"}, {25, 42, "-j"}, {13, 79, cp437("0°")}};
    for (const Label& l : labels) {
        trap.step([&] {
            canvas.locate(l.row, l.column);
            canvas.write(l.text);
        });
    }
    trap.step([&] { canvas.line(30, 97, 30, 103); });
    trap.step([&] { canvas.line(610, 97, 610, 103); });
    trap.step([&] { canvas.line(315, 10, 325, 10); });
    trap.step([&] { canvas.line(315, 190, 325, 190); });
    trap.step([&] { canvas.setViewport(30, 10, 610, 190); });

    float a = std::fabs(real), b = std::fabs(imaginary);
    if (a > b) b = a;
    if (b > a) a = b;
    if (a == 0) a = ARGAND_MIN_SCALE;
    if (b == 0) b = ARGAND_MIN_SCALE;
    trap.step([&] { canvas.setWindow(-a, -b, a, b); });
    trap.step([&] { canvas.line(0, 0, real, imaginary); });
}

void showArgandDiagram(App& app, float real, float imaginary) {
    showPictureNotice(app);
    Platform& platform = app.platform;
    ErrorTrap& trap = app.mainErrorTrap;
    {
        const ClockOffGuard clockOff(platform);
        // Without the mode there is nothing to draw on and no picture to wait over.
        if (trap.step([&] { platform.display.setMode(ARGAND_MODE); })) {
            drawArgandDiagram(trap, platform.display.canvas(), real, imaginary);
            // Any key leaves it, and so does a click anywhere; the wheel does not.
            static constexpr ClickRow LEAVE[] = {clickAnywhereChar('\x1b')};
            waitKeyOrClick(app, LEAVE);
        }
    }
    returnToTextMode(app);
    trap.step([&] { platform.console.setColour(app.settings.foregroundColour, app.settings.backgroundColour); });
    platform.console.clear();
}

}  // namespace ohm
