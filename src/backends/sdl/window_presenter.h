// Shows the framebuffer in an SDL window through the window's own surface: our conversion
// does the palette, the pointer, the scaling and the bars, and the window system only
// receives the finished pixels. No renderer and so no graphics stack is started, which
// keeps the window's start-up short and its memory and threads few.
#pragma once

#include "backends/common/pointer_state.h"
#include "base/result.h"
#include "platform/framebuffer.h"

struct SDL_Surface;
struct SDL_Window;

namespace sdl {

class WindowPresenter {
 public:
  WindowPresenter() = default;
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Shows frames in `window` from now on; fails with SDL's reason when it has no surface.
  // Call after SDL's video is started and before the window's surface is first used.
  base::Result<void> Attach(SDL_Window* window);
  void Detach();

  // Converts, scales and shows the screen rows `changed` of a frame, or the whole frame
  // when the window's surface is new (it was opened or resized) and so holds none of it.
  void Present(const platform::Framebuffer::Pixels& pixels, const backends::PointerState& pointer,
               platform::RowSpan changed);

  // The size of the window in output pixels (they differ from window coordinates on
  // high-density displays).
  void OutputSize(int& width, int& height) const;

 private:
  SDL_Surface* TargetFor(SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  // For a window surface that is not 32-bit XRGB or ARGB: the picture is made here and SDL
  // converts it when copying it to the window.
  SDL_Surface* staging_ = nullptr;
  // The surface the last frame went to and its size; a different one starts empty.
  SDL_Surface* presented_surface_ = nullptr;
  int presented_width_ = 0;
  int presented_height_ = 0;
};

}  // namespace sdl
