// The SDL2 window. Input is translated as it arrives: text input and a few key-downs into
// BIOS codes, mouse events into 640x480 pointer events, a close request into the reserved
// key. The picture is converted and shown once per wait, and only when it changed: the rows
// drawn on and those the pointer left or entered.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

#include "backends/sdl/display_check.h"
#include "backends/sdl/key_mapping.h"
#include "backends/sdl/lost_display.h"
#include "backends/sdl/screenshot.h"
#include "build_info/version.h"
#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "platform/termination.h"

namespace sdl {

namespace {

// SDL's button numbers to the mouse driver's mask bits: left 0, right 1, middle 2.
int MaskBitOf(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Wakes the event wait of the program's thread from the signal watcher; SDL_PushEvent may
// be called from any thread.
void WakeEventWait() {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

}  // namespace

SdlBackend::~SdlBackend() {
  Close();
}

base::Result<void> SdlBackend::Open() {
  Close();
  // Termination signals end the run through our own watcher, not as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL drops a click that comes within moments of the window's gaining the focus, taking it
  // for the click that focused the window; but it may only handle the focus when the program
  // next looks, together with clicks given while the program was busy, and lose those.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  TRY(StartVideo());
  sdl_started_ = true;

  SDL_DisplayMode display{};
  initial_scale_ =
      SDL_GetDesktopDisplayMode(0, &display) == 0 ? backends::WindowScale(display.w, display.h) : 1;
  window_ = SDL_CreateWindow(build_info::kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             platform::kScreenWidth * initial_scale_,
                             platform::kScreenHeight * initial_scale_,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    base::Failure failure = base::Fail(SDL_GetError());
    Close();
    return failure;
  }
  if (base::Result<void> attached = presenter_.Attach(window_); !attached.ok()) {
    Close();
    return attached;
  }
  SDL_SetWindowMinimumSize(window_, platform::kScreenWidth / 2, platform::kScreenHeight / 2);
  SDL_StartTextInput();
  button_mask_ = 0;
  typing_modifiers_ = 0;
  last_pointer_ = backends::ScreenPoint{};
  full_screen_ = false;
  presentation_.RequestWhole();
  platform::SetTerminationWaker(WakeEventWait);
  EndAtLostXConnection(window_);
  return base::Ok();
}

void SdlBackend::Close() {
  platform::SetTerminationWaker(nullptr);
  presenter_.Detach();
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (sdl_started_) {
    SDL_Quit();
    sdl_started_ = false;
  }
}

std::uint64_t SdlBackend::NowMs() {
  return SDL_GetTicks64();
}

void SdlBackend::Wait(std::optional<std::uint64_t> deadline_ms) {
  platform::EndIfTerminationRequested();
  if (window_ == nullptr) {
    // Text mode: nothing to show and no events to wait for, only the time to let pass.
    if (deadline_ms && *deadline_ms > NowMs()) {
      SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(*deadline_ms - NowMs(), UINT32_MAX)));
    }
    return;
  }
  PresentIfNeeded();

  SDL_Event event;
  int got = 0;
  if (!deadline_ms) {
    got = SDL_WaitEvent(&event);
  } else if (const std::uint64_t now = NowMs(); now < *deadline_ms) {
    got = SDL_WaitEventTimeout(
        &event, static_cast<int>(std::min<std::uint64_t>(*deadline_ms - now, INT_MAX)));
  } else {
    got = SDL_PollEvent(&event);
  }
  if (got == 0) {
    return;
  }
  // Everything already queued goes in at once, so a burst of input costs one wake-up.
  do {
    Handle(event);
  } while (SDL_PollEvent(&event) != 0);
}

void SdlBackend::PresentChanges() {
  if (window_ != nullptr) {
    PresentIfNeeded();
  }
}

void SdlBackend::PresentIfNeeded() {
  if (const std::optional<backends::Frame> frame = presentation_.TakeChanges()) {
    Present(*frame);
  }
}

void SdlBackend::Present() {
  if (window_ != nullptr) {
    Present(presentation_.TakeWhole());
  }
}

void SdlBackend::Present(const backends::Frame& frame) {
  ++presents_;
  presenter_.Present(platform::screen().pixels(), frame.pointer, frame.rows);
}

void SdlBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (WaylandConnectionLost(window_)) {
        platform::EndForLostDisplay();
      }
      platform::PushCloseRequest();
      break;
    case SDL_KEYDOWN:
      typing_modifiers_ = event.key.keysym.mod;
      HandleKeyDown(event);
      break;
    case SDL_KEYUP:
      typing_modifiers_ = event.key.keysym.mod;
      break;
    case SDL_TEXTINPUT:
      for (std::uint16_t code : TextCodes(event.text.text, typing_modifiers_)) {
        platform::PushKey(code);
      }
      break;
    case SDL_MOUSEMOTION:
      HandlePointer(event.motion.x, event.motion.y, std::nullopt);
      break;
    case SDL_MOUSEBUTTONDOWN:
      HandlePointer(event.button.x, event.button.y, button_mask_ | MaskBitOf(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      HandlePointer(event.button.x, event.button.y, button_mask_ & ~MaskBitOf(event.button.button));
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A release outside the window may never be reported; let no button stay held.
          if (button_mask_ != 0) {
            button_mask_ = 0;
            platform::PushPointerButtons(last_pointer_.x, last_pointer_.y, 0);
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          presentation_.RequestWhole();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlBackend::HandleKeyDown(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  if (IsFullScreenToggle(key)) {
    if (event.key.repeat == 0) {
      ToggleFullScreen();
    }
    return;
  }
  if (IsScreenshotKey(key)) {
    if (event.key.repeat == 0) {
      TakeScreenshot();
    }
    return;
  }
  if (std::optional<std::uint16_t> code = KeyDownCode(key)) {
    platform::PushKey(*code);
  }
}

void SdlBackend::ToggleFullScreen() {
  full_screen_ = !full_screen_;
  SDL_SetWindowFullscreen(window_, full_screen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  presentation_.RequestWhole();
}

// Window coordinates to output pixels (they differ on high-density displays), then through
// the letterbox to the 640x480 screen. Over the picture our own arrow stands for the host
// pointer; over the bars the host pointer shows.
void SdlBackend::HandlePointer(int window_x, int window_y, std::optional<int> buttons) {
  int window_width = 1, window_height = 1, output_width = 1, output_height = 1;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  presenter_.OutputSize(output_width, output_height);
  window_width = std::max(window_width, 1);
  window_height = std::max(window_height, 1);
  const backends::ScreenPoint point = backends::ToScreen(
      backends::Letterbox(output_width, output_height), window_x * output_width / window_width,
      window_y * output_height / window_height);
  SDL_ShowCursor(point.on_picture ? SDL_DISABLE : SDL_ENABLE);
  last_pointer_ = point;
  if (buttons) {
    button_mask_ = *buttons;
    platform::PushPointerButtons(point.x, point.y, button_mask_);
  } else {
    platform::PushPointerMove(point.x, point.y);
  }
}

}  // namespace sdl
