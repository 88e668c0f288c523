// The options menu: toggles, views and saves the display options and shows a help box.
#pragma once

#include "store/configure.h"

namespace menus {

// Shows the options screen and runs it until Menu is pressed; toggles change `cfg` at once.
void OptionMenu(store::configure& cfg);

// Flip their flag (1 becomes 0, anything else 1) and report the new state in a box.
void JokeToggle(store::configure& cfg);
void TitleScreenToggle(store::configure& cfg);

// Writes the record to database.cfg; a failure ends the run through FileError.
void SaveOptions(store::configure cfg);

// Shows the state of both display options.
void DisplayConfig(store::configure cfg);

// A help box for a topic letter ('O' for the options menu).
void Help(char topic);

}  // namespace menus
