#pragma once

namespace ohm {

struct App;

// The main menu. Returns when the whole frame must be redrawn (a colour
// change, or after the scientific calculator or the formula solver), or when
// the user has confirmed quitting.
void mainMenu(App& app);

}  // namespace ohm
