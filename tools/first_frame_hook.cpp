// A library that tools/compare_performance preloads into the program to see when it shows its
// frames: it stands in front of SDL's window creation and its ways of presenting, lets the
// real call finish, then notes the moment.
//   ZANDREL_FIRST_FRAME_FILE=PATH  writes "shown" there at the first frame (for the memory
//                                  and idle measurements, which wait for that file);
//   ZANDREL_FIRST_FRAME_EXIT=1     ends the process right after its first frame;
//   ZANDREL_MENU_FRAME_EXIT=1      ends it right after the first frame that shows the main
//                                  menu, so the wall time of the whole process is the time
//                                  from start to the menu;
//   ZANDREL_MENU_READY_EXIT=1      ends it when, the menu shown, it first waits for input:
//                                  the catalogue is in memory and a key is acted on at once;
//   ZANDREL_PRESENT_LOG=PATH       writes a line for the window's creation, for each frame
//                                  (and whether it shows the main menu) and for that first
//                                  wait, with the monotonic clock's nanoseconds.
// The main menu is told by its caption bar: a pixel there is black until the menu is drawn,
// and no notice of the start covers it.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A point of the main menu's caption bar, in the program's 640x480 picture.
constexpr int kMenuCaptionX = 200;
constexpr int kMenuCaptionY = 60;

bool presented = false;
bool menu_shown = false;
bool ready = false;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '1';
}

std::int64_t MonotonicNs() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void Log(const char* what, bool menu) {
  if (const char* path = std::getenv("ZANDREL_PRESENT_LOG")) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      char line[96];
      const int size = std::snprintf(line, sizeof line, "%s %lld menu=%d\n", what,
                                     static_cast<long long>(MonotonicNs()), menu ? 1 : 0);
      [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(size));
      ::close(fd);
    }
  }
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Whether the window's surface shows the main menu's caption bar (not black there).
bool ShowsTheMenu(SDL_Window* window) {
  static const auto get_surface = Real<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
  SDL_Surface* surface = get_surface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    return false;
  }
  const int scale = surface->w * 480 < surface->h * 640 ? surface->w / 640 : surface->h / 480;
  if (scale < 1) {
    return false;
  }
  const int x = (surface->w - 640 * scale) / 2 + kMenuCaptionX * scale;
  const int y = (surface->h - 480 * scale) / 2 + kMenuCaptionY * scale;
  std::uint32_t pixel;
  std::memcpy(&pixel, static_cast<const char*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  return (pixel & 0x00FFFFFF) != 0;
}

void AfterPresent(SDL_Window* window) {
  const bool menu = window != nullptr && ShowsTheMenu(window);
  Log("frame", menu);
  if (!presented) {
    presented = true;
    if (const char* path = std::getenv("ZANDREL_FIRST_FRAME_FILE")) {
      const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        static constexpr char kShown[] = "shown\n";
        [[maybe_unused]] const ssize_t written = ::write(fd, kShown, std::strlen(kShown));
        ::close(fd);
      }
    }
    if (Set("ZANDREL_FIRST_FRAME_EXIT")) {
      ::_exit(0);
    }
  }
  menu_shown = menu_shown || menu;
  if (menu && Set("ZANDREL_MENU_FRAME_EXIT")) {
    ::_exit(0);
  }
}

void BeforeWait() {
  if (!menu_shown || ready) {
    return;
  }
  ready = true;
  Log("ready", true);
  if (Set("ZANDREL_MENU_READY_EXIT")) {
    ::_exit(0);
  }
}

}  // namespace

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h,
                                        Uint32 flags) {
  static const auto real =
      Real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow");
  SDL_Window* window = real(title, x, y, w, h, flags);
  Log("window", false);
  return window;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
  AfterPresent(nullptr);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int result = real(window);
  AfterPresent(window);
  return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static const auto real =
      Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  AfterPresent(window);
  return result;
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
  static const auto real = Real<int (*)(SDL_Event*)>("SDL_WaitEvent");
  BeforeWait();
  return real(event);
}

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  static const auto real = Real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
  BeforeWait();
  return real(event, timeout);
}
