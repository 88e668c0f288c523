// How pixels and input reach a person or a test. The platform layer calls the one active
// backend; the backend shows the framebuffer, delivers input into the input queue and keeps
// the time. No header of a window system is seen above this interface.
//
// What every backend does, and where the help for it is:
//  1. At each wait, before anything else, let a termination signal end the run:
//     platform::EndIfTerminationRequested() (platform/termination.h).
//  2. If a wait sleeps in a window system's queue, register with
//     platform::SetTerminationWaker() (platform/termination.h) a waker that cuts the sleep
//     short, on Open, and clear it on Close, so a signal ends a program that sleeps.
//  3. Push input as it arrives, in 640x480 coordinates: platform::PushKey, PushPointerMove,
//     PushPointerButtons and PushCloseRequest (platform/input_queue.h), the keys turned into
//     BIOS codes by the shared rules, backends::KeyDownCode and backends::TextCodes
//     (backends/common/key_rules.h).
//  4. Present only when something changed, at a wait or PresentChanges and never per
//     primitive nor from another thread: backends::Presentation::TakeChanges answers the
//     changed rows joined with those the pointer left or entered, and RequestWhole marks an
//     output that is new or was lost (backends/common/presentation.h).
//  5. Draw the pointer on top of what it shows, never into the framebuffer:
//     backends::ConvertRows for 32-bit pixels (with the palette in the output's pixel format,
//     scaled and letterboxed; backends/common/frame_converter.h), or backends::ShownRow and
//     ShownFrame for colour numbers (backends/common/pointer_overlay.h).
//  6. Keep the time: NowMs below.
#pragma once

#include <cstdint>
#include <optional>

#include "base/result.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the screen; a failure's message says why in words a person understands.
  virtual base::Result<void> Open() = 0;
  virtual void Close() = 0;

  // Presents the framebuffer when it changed, then blocks until input has been delivered
  // into the input queue or the clock reaches `deadline_ms` (never, without one). May
  // return early; callers check what they wait for and call again.
  virtual void Wait(std::optional<std::uint64_t> deadline_ms) = 0;

  // Presents the framebuffer when it changed, at once and without waiting for input: for a
  // notice that must be seen while the program works without waiting.
  virtual void PresentChanges() = 0;

  // Milliseconds on the backend's clock (virtual for the script backend).
  virtual std::uint64_t NowMs() = 0;
};

// Shows what was drawn so far before work that does not wait for input, such as disk work
// under an "Accessing Disk" notice; nothing without a backend.
void PresentNow();

// The active backend of the current context; the program and each test set one before
// graphics start.
void SetBackend(Backend* backend);
Backend& ActiveBackend();
bool HasBackend();

// The caption of the window the program last drew, so a test whose script ran dry can say
// which screen the program was waiting in.
void NoteScreen(const char* name);
const char* CurrentScreen();

}  // namespace platform
