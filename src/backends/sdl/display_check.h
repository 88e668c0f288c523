// Whether the window would be seen. With no desktop display within reach SDL falls back on
// drivers that show nothing (offscreen, dummy) or draw outside the user's session, and a
// window there can be neither seen nor closed; such drivers are used only when
// SDL_VIDEODRIVER names them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdl {

// The variables that decide which display SDL reaches; empty when unset.
struct DisplayEnvironment {
  std::string video_driver;     // SDL_VIDEODRIVER
  std::string x_display;        // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY

  static DisplayEnvironment OfThisProcess();
};

// Before SDL starts: why there is no display to try, or nothing when there may be one.
std::optional<std::string> MissingDisplay(const DisplayEnvironment& environment);
// After SDL started on `driver`: why nobody would see the window there, or nothing.
std::optional<std::string> UnseenDisplay(const DisplayEnvironment& environment,
                                         std::string_view driver);

// Starts SDL's video on a display a person can see. Otherwise answers false with a reason a
// person understands and leaves SDL stopped.
bool StartVideo(std::string& reason);

}  // namespace sdl
