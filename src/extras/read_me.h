// The help screen behind the main menu's Help button: the start-up options and the rules of
// keyboard use.
#pragma once

namespace extras {

// Clears the screen and shows the help window until OK or Escape. The screen under it is
// not restored; the main menu redraws itself afterwards.
void ReadMe();

}  // namespace extras
