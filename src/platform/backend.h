// How pixels and input reach a person or a test. The platform layer calls the one active
// backend; the backend shows the framebuffer, delivers input into the input queue and keeps
// the time. No header of a window system is seen above this interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the screen. On failure answers false and says why in `reason`.
  virtual bool Open(std::string& reason) = 0;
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
