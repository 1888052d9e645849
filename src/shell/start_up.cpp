#include "shell/start_up.h"

namespace ohm {

// Placeholder until the shell lands: a frame that quits on Esc.
int startUp(Platform& p) {
    p.console.setColour(7, 0);
    p.console.clear();
    p.console.locate(12, 30);
    p.console.write(cp437("OHMWISE — press Esc"));
    while (p.waitKey() != "\x1b") {
    }
    p.console.clear();
    return 0;
}

}  // namespace ohm
