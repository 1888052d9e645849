/*
 * Switches the display between graphics and text, updating the canvas first and then telling the
 * subclass through its hook.
 */
#include "platform/devices.h"
#include "platform/fault.h"

namespace ohm {

void Display::setMode(int mode) {
    const GraphicsMode* geometry = findGraphicsMode(mode);
    if (geometry == nullptr || !canShow(mode)) throw Fault{ERR_NOT_SOLVEABLE};
    canvas_.setMode(*geometry);
    showCanvas();
}

void Display::returnToTextMode() {
    canvas_.setTextMode();
    showText();
}

}  // namespace ohm
