// The texts the program draws on the screen, told as they are drawn to whoever cannot see
// the picture: the web page writes them to a live region that screen readers announce.
#pragma once

namespace platform {

using DrawnTextListener = void (*)(const char* text);

// Sets the one listener (nullptr for none).
void SetDrawnTextListener(DrawnTextListener listener);

// Tells the listener of a text drawn; the text drawing calls it.
void TellDrawnText(const char* text);

}  // namespace platform
