// The display check around SDL's start: first the environment, so that a text console or
// an SSH session fails at once without SDL touching any device, then the driver SDL chose,
// because a DISPLAY or WAYLAND_DISPLAY naming no server makes SDL fall back silently.
#include "backends/sdl/display_check.h"

#include <SDL.h>

#include <cstdlib>

namespace sdl {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The desktop-session drivers: they show the window on the display the variables name.
bool IsDesktopDriver(std::string_view driver) {
  return driver == "x11" || driver == "wayland";
}

}  // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
  return DisplayEnvironment{Variable("SDL_VIDEODRIVER"), Variable("DISPLAY"),
                            Variable("WAYLAND_DISPLAY")};
}

base::Result<void> MissingDisplay(const DisplayEnvironment& environment) {
  if (!environment.video_driver.empty() || !environment.x_display.empty() ||
      !environment.wayland_display.empty()) {
    return base::Ok();
  }
  return base::Fail("no display: DISPLAY and WAYLAND_DISPLAY are not set");
}

base::Result<void> UnseenDisplay(const DisplayEnvironment& environment, std::string_view driver) {
  if (!environment.video_driver.empty() || IsDesktopDriver(driver)) {
    return base::Ok();
  }
  TRY(MissingDisplay(environment));
  std::string reason = "no display: cannot connect to ";
  if (!environment.x_display.empty()) {
    reason += "the X display \"" + environment.x_display + "\"";
  }
  if (!environment.wayland_display.empty()) {
    if (!environment.x_display.empty()) {
      reason += " or ";
    }
    reason += "the Wayland display \"" + environment.wayland_display + "\"";
  }
  return base::Fail(std::move(reason));
}

base::Result<void> StartVideo() {
  const DisplayEnvironment environment = DisplayEnvironment::OfThisProcess();
  TRY(MissingDisplay(environment));
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return base::Fail(SDL_GetError());
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  base::Result<void> seen = UnseenDisplay(environment, driver != nullptr ? driver : "");
  if (!seen.ok()) {
    SDL_Quit();
  }
  return seen;
}

}  // namespace sdl
