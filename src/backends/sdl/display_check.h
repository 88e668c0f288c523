// Whether the window would be seen. With no desktop display within reach SDL falls back on
// drivers that show nothing (offscreen, dummy) or draw outside the user's session, and a
// window there can be neither seen nor closed; such drivers are used only when
// SDL_VIDEODRIVER names them.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace sdl {

// The variables that decide which display SDL reaches; empty when unset.
struct DisplayEnvironment {
  std::string video_driver;     // SDL_VIDEODRIVER
  std::string x_display;        // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY

  static DisplayEnvironment OfThisProcess();
};

// Before SDL starts: succeeds when there may be a display, and otherwise fails saying why
// there is none to try.
base::Result<void> MissingDisplay(const DisplayEnvironment& environment);
// After SDL started on `driver`: fails saying why nobody would see the window there.
base::Result<void> UnseenDisplay(const DisplayEnvironment& environment, std::string_view driver);

// Starts SDL's video on a display a person can see. Otherwise fails with a reason a person
// understands and leaves SDL stopped.
base::Result<void> StartVideo();

}  // namespace sdl
