// When a backend presents and what: the screen rows drawn on since the last present, joined
// with the rows the pointer left or entered, or the whole screen when the output is new or
// the window system lost what it showed. Every backend presents through one of these, so
// "present only what changed" means the same in the window, the page and the tests.
#pragma once

#include <optional>

#include "backends/common/pointer_state.h"
#include "platform/framebuffer.h"

namespace backends {

// What a present must show: the screen rows to show anew and the pointer to draw over them.
struct Frame {
  platform::RowSpan rows;
  PointerState pointer;
};

class Presentation {
 public:
  // The next present shows the whole screen: call it when the output is opened, resized,
  // switched to full screen or exposed.
  void RequestWhole() { whole_requested_ = true; }

  // The frame to present now, or nothing when neither the picture nor the pointer changed
  // and no whole present was asked for. The caller presents it: it counts as shown.
  std::optional<Frame> TakeChanges();

  // The whole screen and the pointer where it is now, whatever changed.
  Frame TakeWhole();

 private:
  bool whole_requested_ = true;
  PointerState presented_pointer_;
};

}  // namespace backends
