// The mouse driver over the pointer-event queue. Events are applied only when the program
// polls, one button change a poll (and, while a button is held, one move a poll), so a
// press and its release that arrive together are still seen as two states and no click
// or drag is lost. With no button held, the driver stops at a waiting key that came before
// the next pointer event: the program answers that key first, with the pointer where it
// was when the key was typed, so input typed ahead keeps its order.
#include "platform/mouse_driver.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/context.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"

namespace platform {

namespace {
constexpr int kButtonCount = 3;       // left, right, middle
constexpr int kInstalledAnswer = -1;  // the driver's "present" answer, 0xFFFF
}  // namespace

int MouseDriver::Reset(int& button_count) {
  x_min_ = 0;
  x_max_ = kScreenWidth - 1;
  y_min_ = 0;
  y_max_ = kScreenHeight - 1;
  state_.x = kScreenWidth / 2;
  state_.y = kScreenHeight / 2;
  state_.buttons = 0;
  hide_counter_ = -1;
  button_count = kButtonCount;
  return kInstalledAnswer;
}

void MouseDriver::Show() {
  if (hide_counter_ < 0) {
    ++hide_counter_;
  }
}

void MouseDriver::Hide() {
  --hide_counter_;
}

DriverState MouseDriver::Poll() {
  while (NextEventApplies()) {
    const PointerEvent event = *TakePointerEvent();
    state_.x = std::clamp(event.x, x_min_, x_max_);
    state_.y = std::clamp(event.y, y_min_, y_max_);
    if (event.buttons && *event.buttons != state_.buttons) {
      state_.buttons = *event.buttons;
      break;
    }
    // While a button is held every position is a state of its own: a drag onto a button
    // presses it even when the release is already queued behind the move.
    if (state_.buttons != 0) {
      break;
    }
  }
  return state_;
}

void MouseDriver::SetHorizontalRange(int min, int max) {
  if (min > max) {
    std::swap(min, max);
  }
  x_min_ = min;
  x_max_ = max;
  state_.x = std::clamp(state_.x, x_min_, x_max_);
}

void MouseDriver::SetVerticalRange(int min, int max) {
  if (min > max) {
    std::swap(min, max);
  }
  y_min_ = min;
  y_max_ = max;
  state_.y = std::clamp(state_.y, y_min_, y_max_);
}

bool MouseDriver::HasPendingEvents() const {
  return NextEventApplies();
}

// While a button is held the program reads no key (a key typed then waits in the buffer
// until the release, as in a BIOS), so the pointer goes on past waiting keys up to the
// release; after it, pointer events wait behind the keys that came before them.
bool MouseDriver::NextEventApplies() const {
  return state_.buttons != 0 ? HasPointerEvents() : PointerEventComesFirst();
}

MouseDriver& mouse_driver() {
  return context().mouse_driver;
}

}  // namespace platform
