#pragma once
#include "platform/platform.h"

namespace ohm {

// The program: start-up, then the main loop until the user confirms quitting.
// Returns the exit status.
int startUp(Platform& platform);

}  // namespace ohm
