// Xlib and the Wayland client library are the ones SDL loaded for itself: they are looked up
// in the process, never loaded here, so the program needs neither at build time nor where
// they are not in use.
#include "backends/sdl/lost_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/termination.h"

namespace sdl {

namespace {

// The symbol `name` of the already loaded library `library`; nullptr when it is not loaded.
void* LoadedSymbol(const char* library, const char* name) {
  void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  return handle != nullptr ? ::dlsym(handle, name) : nullptr;
}

// Xlib calls it when the connection is gone; it must not return.
int OnXConnectionLost(void*) {
  platform::EndForLostDisplay();
}

// The start of Xlib's XErrorEvent, which every version lays out the same way.
struct XErrorStart {
  int type;
  void* display;
  unsigned long resource;
  unsigned long serial;
  unsigned char error_code;
};

using ErrorHandler = int (*)(void*, XErrorStart*);

// The codes of the protocol errors about a window that is no more.
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

unsigned long own_window = 0;
ErrorHandler previous_error_handler = nullptr;

// Xlib calls it for every protocol error. One about the program's own window means another
// client destroyed it: the run has no window left, as when the display is lost. Any other
// error is the previous handler's (Xlib's own, or SDL's).
int OnXError(void* display, XErrorStart* error) {
  const bool own_window_gone =
      own_window != 0 && error->resource == own_window &&
      (error->error_code == kBadWindow || error->error_code == kBadDrawable);
  if (own_window_gone) {
    platform::EndForLostDisplay();
  }
  return previous_error_handler != nullptr ? previous_error_handler(display, error) : 0;
}

void EndAtOwnWindowDestroyed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  auto set = reinterpret_cast<SetErrorHandler>(LoadedSymbol("libX11.so.6", "XSetErrorHandler"));
  if (set == nullptr) {
    return;
  }
  own_window = static_cast<unsigned long>(info.info.x11.window);
  const ErrorHandler previous = set(OnXError);
  // A second window of the run keeps the first handler it chained to.
  if (previous != OnXError) {
    previous_error_handler = previous;
  }
}

}  // namespace

void EndAtLostXConnection(SDL_Window* window) {
  using IOErrorHandler = int (*)(void*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  if (auto set =
          reinterpret_cast<SetIOErrorHandler>(LoadedSymbol("libX11.so.6", "XSetIOErrorHandler"))) {
    set(OnXConnectionLost);
  }
  EndAtOwnWindowDestroyed(window);
}

bool WaylandConnectionLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND) {
    return false;
  }
  using GetError = int (*)(void*);
  auto get_error =
      reinterpret_cast<GetError>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_error"));
  return get_error != nullptr && get_error(info.info.wl.display) != 0;
}

}  // namespace sdl
