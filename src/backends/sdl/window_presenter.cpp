// A frame's way to the window: converted and scaled straight into the window surface, which
// is then handed to the window system.
#include "backends/sdl/window_presenter.h"

#include <SDL.h>

#include <cstring>

#include "backends/common/frame_converter.h"
#include "backends/common/window_layout.h"

namespace sdl {

namespace {

bool TakesArgbDirectly(const SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

WindowPresenter::~WindowPresenter() {
  Detach();
}

base::Result<void> WindowPresenter::Attach(SDL_Window* window) {
  Detach();
  // On X11, SDL would otherwise put a renderer (and so OpenGL) behind the surface; the X
  // server takes the finished pixels directly. Other drivers keep SDL's own choice.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_GetWindowSurface(window) == nullptr) {
    return base::Fail(SDL_GetError());
  }
  window_ = window;
  return base::Ok();
}

void WindowPresenter::Detach() {
  if (staging_ != nullptr) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
  }
  window_ = nullptr;
  presented_surface_ = nullptr;
}

void WindowPresenter::Present(const platform::Framebuffer::Pixels& pixels,
                              const backends::PointerState& pointer, platform::RowSpan changed) {
  // A window that was resized has a new surface, which this call makes.
  SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) {
    return;
  }
  SDL_Surface* target = TargetFor(surface);
  if (target == nullptr) {
    return;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
    return;
  }
  const bool surface_is_new = surface != presented_surface_ || surface->w != presented_width_ ||
                              surface->h != presented_height_;
  auto* out = static_cast<std::uint32_t*>(target->pixels);
  const backends::Viewport viewport = backends::Letterbox(target->w, target->h);
  platform::RowSpan rows{0, target->h};
  if (surface_is_new) {
    backends::ConvertFrame(pixels, pointer, viewport, out, target->w, target->h, target->pitch);
  } else {
    rows = backends::ConvertRows(pixels, pointer, viewport, out, target->w, target->pitch, changed);
  }
  if (SDL_MUSTLOCK(target)) {
    SDL_UnlockSurface(target);
  }
  presented_surface_ = surface;
  presented_width_ = surface->w;
  presented_height_ = surface->h;
  if (rows.empty()) {
    return;
  }
  SDL_Rect shown{0, rows.top, target->w, rows.bottom - rows.top};
  if (target != surface) {
    SDL_Rect onto = shown;
    SDL_BlitSurface(target, &shown, surface, &onto);
  }
  SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
}

SDL_Surface* WindowPresenter::TargetFor(SDL_Surface* surface) {
  if (TakesArgbDirectly(surface)) {
    return surface;
  }
  if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
    if (staging_ != nullptr) {
      SDL_FreeSurface(staging_);
    }
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  return staging_;
}

void WindowPresenter::OutputSize(int& width, int& height) const {
  SDL_GetWindowSizeInPixels(window_, &width, &height);
}

}  // namespace sdl
