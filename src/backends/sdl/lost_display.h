// The end of the window system's connection (the X server gone at logout, the Wayland
// compositor closed), or of the window (destroyed by another X client), is a hang-up: the run ends
// as at SIGHUP, its unsaved changes kept, with status 128 + SIGHUP, instead of Xlib ending it with
// status 1 and keeping nothing.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace sdl {

// Takes over Xlib's fatal I/O error, which comes when the X connection breaks, and the
// protocol errors about `window` once another client destroyed it (BadWindow, BadDrawable),
// which end the run the same way; other errors go to the handler there was. Call it once the
// window is open (SDL has loaded Xlib by then); nothing when X is not in use.
void EndAtLostXConnection(SDL_Window* window);

// Whether the quit request SDL sent for `window` means its Wayland connection broke.
bool WaylandConnectionLost(SDL_Window* window);

}  // namespace sdl
