// How pixels and input reach a person or a test. The platform layer calls the one active
// backend; the backend shows the framebuffer, delivers input into the input queue and keeps
// the time. No header of a window system is seen above this interface.
//
// A new backend <name>, all it takes:
//  - Its folder src/backends/<name>/, whose main header is <name>_backend.h, a class
//    derived from Backend below. It sees the platform and backends/common (what every
//    backend shares) and nothing else unless named; the layering tests (tests/layering)
//    make the probes that keep it apart from its siblings and the layers above by themselves.
//  - One line in CMakeLists.txt: zandrel_backend(<name> [LINKS <libraries>...]
//    [PROGRAM <program>]) (cmake/Backend.cmake). PROGRAM builds src/entry/<name>_main.cpp,
//    which lands at the top of the build tree beside zandrel and zandrel-data (the web
//    page's in site/). That main calls platform::CatchTerminationSignals() first, before
//    any thread starts, then platform::SetBackend, and returns menus::ZandrelMain(argc,
//    argv). The program's own arguments (notitle, nojoke, debug) pass through; a backend
//    that takes arguments of its own removes them from argv first, since the program
//    refuses any it does not know. src/backends/null is the smallest whole example.
//
// What every backend does, and where the help for it is:
//  1. At each wait, before anything else, let a termination signal end the run:
//     platform::EndIfTerminationRequested() (platform/termination.h).
//  2. If a wait sleeps (in a window system's queue, in poll or read on a descriptor),
//     register with platform::SetTerminationWaker() (platform/termination.h) a waker that
//     cuts the sleep short, on Open, and clear it on Close. Without one a signal ends a
//     sleeping program only by the watcher's fallback after its grace, which skips the last
//     work and so loses the unsaved changes.
//  3. Push input as it arrives, in 640x480 coordinates: platform::PushKey, PushPointerMove,
//     PushPointerButtons (the whole new button mask, at a press or a release; a quick click
//     is a press and a release pushed together) and PushCloseRequest (platform/input_queue.h).
//     Keys from a window system become BIOS codes by the shared rules, backends::KeyDownCode
//     and backends::TextCodes (backends/common/key_rules.h); keys named in text (a script,
//     a terminal) by backends::NamedTextCodes, platform::BiosCodeForCtrl and the named keys
//     of platform/bios_keys.h. A close request is what a window's close button gives: only the
//     main menu acts on it, as its Quit button; elsewhere it is ignored.
//  4. What to show is platform::screen(), 640x480 colour numbers, and platform::kPalette
//     their colours (platform/framebuffer.h). Present only when something changed, at a
//     wait or PresentChanges and never per primitive nor from another thread:
//     backends::Presentation::TakeChanges answers the changed rows joined with those the
//     pointer left or entered, and RequestWhole marks an output that is new or was lost
//     (backends/common/presentation.h). A backend with no
//     picture presents nothing; nor does any while the screen is closed.
//  5. Draw the pointer on top of what it shows, never into the framebuffer:
//     backends::ConvertRows for 32-bit pixels (with the palette in the output's pixel format,
//     scaled and letterboxed; backends/common/frame_converter.h), or backends::ShownRow and
//     ShownFrame for colour numbers (backends/common/pointer_overlay.h). Pointer positions
//     come back from the output to 640x480 through backends::ToScreen
//     (backends/common/window_layout.h).
//  6. Keep the time: NowMs below, a real clock or a virtual one. The waits for a time loop
//     until NowMs reaches their deadline (platform/clock.cpp), so a virtual clock jumps to
//     the deadline in Wait, and a real one sleeps until it. A wait with a deadline delivers
//     what a person did meanwhile (a window system's events); a backend that reads its
//     input from a script or a file delivers it only at a wait without one, a wait for
//     input, so that every item is answered by the screen that waits for it (the title
//     screen's timed wait would otherwise swallow keys meant for the menus).
//  7. Never spin: a wait for input that returns with nothing delivered is called again at
//     once. When no input can come any more, end the run instead: a display that went
//     away, or an output that can no longer be written, by platform::EndForLostDisplay()
//     (as at a hang-up); an input that ended (a file,
//     a pipe) by a close request once, then, at the next wait for input, a message on
//     standard error naming platform::CurrentScreen() and the end of a hang-up,
//     platform::RequestTermination(SIGHUP) and EndIfTerminationRequested(), which keeps the
//     unsaved changes. (The script backend fails its test instead.)
//  8. Open reports a failure as a base::Failure whose message says why in words a person
//     understands (base::Fail): the program prints it as "Graphics error: <message>" and
//     ends with status 1. Close may come when nothing is open, and Wait, NowMs and
//     PresentChanges while the screen is closed (before initgraph, after closegraph): keep
//     the time then too.
#pragma once

#include <cstdint>
#include <optional>

#include "base/result.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the screen (from initgraph); a failure's message says why in words a person
  // understands.
  virtual base::Result<void> Open() = 0;
  // Closes it, from closegraph and from the end of a run by a termination signal.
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
