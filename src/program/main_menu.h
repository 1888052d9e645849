#pragma once

namespace ohm {

struct Program;

// The main menu. Returns when the whole frame must be redrawn (a colour
// change, or after the scientific calculator or the formula solver), or when
// the user has confirmed quitting.
void mainMenu(Program& program);

}  // namespace ohm
