#pragma once
// Keys typed while a listing was on the screen belong to that listing:
// when it ends, those still waiting are dropped, so that none of them reaches
// the screen that comes next (the main menu would open a tool with them).
#include "shell/app.h"

namespace ohm {

inline void discardTypeAhead(App& app) {
    while (!app.platform.inkey().empty()) {
    }
}

}  // namespace ohm
