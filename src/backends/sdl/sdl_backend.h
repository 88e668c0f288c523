// The real window: an SDL2 window that shows the framebuffer scaled by whole pixels and
// letterboxed, turns keyboard and mouse input into BIOS codes and pointer events, and
// sleeps in the event queue while the program waits, so an idle program uses no CPU.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backends/common/presentation.h"
#include "backends/common/window_layout.h"
#include "backends/sdl/window_presenter.h"
#include "platform/backend.h"

union SDL_Event;
struct SDL_Window;

namespace sdl {

class SdlBackend : public platform::Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window; without a display fails with the reason (SDL's own, or why no
  // display a person could see was within reach).
  base::Result<void> Open() override;
  void Close() override;
  // Presents when the picture or the pointer changed or the window system asked for it,
  // then sleeps in SDL's event queue until an event arrives or the deadline passes.
  void Wait(std::optional<std::uint64_t> deadline_ms) override;
  void PresentChanges() override;
  std::uint64_t NowMs() override;

  // Converts, scales and shows the framebuffer now, whatever changed.
  void Present();
  // The window, for looking at what it shows; null while closed.
  SDL_Window* window() const { return window_; }
  // Presents so far, whatever caused them.
  int presents() const { return presents_; }
  // The window's scale when it was opened (1 on a 1024x768 display, 2 on 1920x1080).
  int initial_scale() const { return initial_scale_; }

 private:
  void PresentIfNeeded();
  void Present(const backends::Frame& frame);
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_Event& event);
  void HandlePointer(int window_x, int window_y, std::optional<int> buttons);
  void ToggleFullScreen();

  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  backends::Presentation presentation_;
  bool sdl_started_ = false;
  bool full_screen_ = false;
  int initial_scale_ = 1;
  int presents_ = 0;
  int button_mask_ = 0;
  // Where the last pointer event put the pointer; the driver may not have applied it yet.
  backends::ScreenPoint last_pointer_;
  // The modifiers of the last key event handled. A text input follows its key's events in
  // SDL's queue, so these are the ones held when it was typed, whereas SDL's present state
  // may already be that of keys typed later in the same burst.
  std::uint16_t typing_modifiers_ = 0;
};

}  // namespace sdl
