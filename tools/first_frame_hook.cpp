// A library that tools/compare_performance preloads into the program to see when it first
// shows a frame: it stands in front of SDL's two ways of presenting, lets the real call
// finish, then notes the moment. With ZANDREL_FIRST_FRAME_FILE set it writes there once
// (for the memory and idle measurements, which wait for that file); with
// ZANDREL_FIRST_FRAME_EXIT=1 the process ends right after its first frame, so the wall time
// of the whole process is the time from start to that frame.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool presented = false;

void AfterPresent() {
  if (presented) {
    return;
  }
  presented = true;
  if (const char* path = std::getenv("ZANDREL_FIRST_FRAME_FILE")) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      static constexpr char kShown[] = "shown\n";
      [[maybe_unused]] const ssize_t written = ::write(fd, kShown, std::strlen(kShown));
      ::close(fd);
    }
  }
  if (const char* exit = std::getenv("ZANDREL_FIRST_FRAME_EXIT"); exit && exit[0] == '1') {
    ::_exit(0);
  }
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// SDL's own declarations are not needed: the pointers are passed through untouched.
extern "C" void SDL_RenderPresent(void* renderer) {
  static const auto real = Real<void (*)(void*)>("SDL_RenderPresent");
  real(renderer);
  AfterPresent();
}

extern "C" int SDL_UpdateWindowSurface(void* window) {
  static const auto real = Real<int (*)(void*)>("SDL_UpdateWindowSurface");
  const int result = real(window);
  AfterPresent();
  return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static const auto real = Real<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  AfterPresent();
  return result;
}
