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

}  // namespace

void EndAtLostXConnection() {
  using IOErrorHandler = int (*)(void*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  if (auto set =
          reinterpret_cast<SetIOErrorHandler>(LoadedSymbol("libX11.so.6", "XSetIOErrorHandler"))) {
    set(OnXConnectionLost);
  }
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
