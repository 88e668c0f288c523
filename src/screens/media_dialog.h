// The media selection dialog: six buttons, one for each kind of media a package comes on.
#pragma once

namespace store {
struct program_info;
}

namespace screens {

// Shows the dialog captioned `prefix` followed directly by "Media" and answers the letter
// of the button pressed, 'A' to 'F'. There is no way out without choosing.
char MediaButtons(const char* prefix);

// Asks with the media dialog and stores the name of the chosen media in `record`'s media
// field. The dialog shows the pointer and leaves it shown.
void AskMedia(const char* prefix, store::program_info& record);

}  // namespace screens
