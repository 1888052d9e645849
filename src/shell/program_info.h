#pragma once

namespace ohm {

struct App;

// Three pages about the program in the output panel, one key each.
void showProgramInfo(App& app);

}  // namespace ohm
