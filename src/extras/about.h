// The about window behind the main menu's About button: the maker, the author and the
// author's addresses.
#pragma once

namespace extras {

// Shows the about window until OK or Escape, then puts back the screen under it.
void About();

}  // namespace extras
