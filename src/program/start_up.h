#pragma once
#include "platform/platform.h"

namespace ohm {

struct App;
struct Program;

// The program: start-up, then the main loop until the user confirms quitting.
// Returns the exit status.
int startUp(Platform& platform);

// The same on a program record made by the caller.
int runProgram(Program& program);

// The steps of start-up before the main loop, on an application object.
void prepare(App& app);
// The main loop: frame and menu, again and again, until quitting is confirmed.
void mainLoop(Program& program);

// Esc in the main menu: asks, and on Enter clears the screen and sets quitRequested.
void confirmQuit(App& app);
// Alt-D in the main menu: the command interpreter, then the frame drawn again.
void runCommandInterpreter(App& app);

}  // namespace ohm
