// The start and the end of a run: the options, the command line, graphics start-up, the
// title screen, the main menu, the farewell window and face.
#pragma once

namespace menus {

// Runs the program; answers its exit status (0 for a normal run, 1 after a bad argument
// or a failed graphics start).
int ZandrelMain(int argc, char** argv);

// Enters graphics mode; on failure prints why, waits for a key and answers false.
bool InitGraphics();

// The farewell window, shown for two seconds.
void Ending();

}  // namespace menus
