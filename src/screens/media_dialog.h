// The media selection dialog: six buttons, one for each kind of media a package comes on.
#pragma once

namespace screens {

// Shows the dialog captioned `prefix` followed directly by "Media" and answers the letter
// of the button pressed, 'A' to 'F'. There is no way out without choosing.
char MediaButtons(const char* prefix);

}  // namespace screens
