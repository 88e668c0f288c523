// The scripted backend: delivers one script item a wait, advances its clock to each
// deadline at once, and counts presents.
#include "backends/script/script_backend.h"

#include <algorithm>

#include "backends/common/key_rules.h"
#include "backends/common/png_writer.h"
#include "backends/common/pointer_overlay.h"
#include "platform/bios_keys.h"
#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "platform/termination.h"

namespace script {

// Script calls append items to a queue; Wait takes one from its front and passes it to Deliver,
// which turns it into platform input calls or a termination request. A wait with a deadline leaves
// the queue alone and moves the virtual clock instead. Either kind of wait presents first, so the
// watcher sees the picture before the next input arrives.
ScriptExhausted::ScriptExhausted(const std::string& screen)
    : std::runtime_error("script ran dry while the program waited for input in \"" + screen +
                         "\"") {}

ScriptBackend& ScriptBackend::Add(Item item) {
  items_.push_back(item);
  return *this;
}

ScriptBackend& ScriptBackend::Key(std::uint16_t bios_code) {
  return Add({.kind = ItemKind::kKey, .key = bios_code});
}

// The whole text is converted before anything is queued, so a bad character throws with the script
// unchanged. Text("abc") adds three items and so takes three waits.
ScriptBackend& ScriptBackend::Text(std::string_view text) {
  const std::optional<std::vector<std::uint16_t>> codes = backends::NamedTextCodes(text);
  if (!codes) {
    throw std::invalid_argument(
        "script Text holds a character that code page 437 lacks, a control or bad UTF-8");
  }
  for (const std::uint16_t code : *codes) {
    Key(code);
  }
  return *this;
}

ScriptBackend& ScriptBackend::Ctrl(char letter) {
  const std::uint16_t code = platform::BiosCodeForCtrl(letter);
  if (code == 0) {
    throw std::invalid_argument("script Ctrl takes a letter");
  }
  return Key(code);
}

ScriptBackend& ScriptBackend::Move(int x, int y) {
  return Add({.kind = ItemKind::kMove, .x = x, .y = y});
}

ScriptBackend& ScriptBackend::Press(int x, int y, int mask) {
  return Add({.kind = ItemKind::kButtons, .x = x, .y = y, .mask = mask});
}

ScriptBackend& ScriptBackend::Release(int x, int y) {
  return Add({.kind = ItemKind::kButtons, .x = x, .y = y, .mask = 0});
}

ScriptBackend& ScriptBackend::Click(int x, int y) {
  return Add({.kind = ItemKind::kClick, .x = x, .y = y, .mask = 1});
}

ScriptBackend& ScriptBackend::CloseRequest() {
  return Add({.kind = ItemKind::kCloseRequest});
}

ScriptBackend& ScriptBackend::Signal(int signal) {
  // The signal number travels in the item's key field, where Deliver reads it back.
  return Add({.kind = ItemKind::kSignal, .key = static_cast<std::uint16_t>(signal)});
}

base::Result<void> ScriptBackend::Open() {
  if (open_failure_) {
    base::Failure failure = std::move(*open_failure_);
    // Cleared so that the failure is given once and a later Open can succeed.
    open_failure_.reset();
    return failure;
  }
  open_ = true;
  presentation_.RequestWhole();
  return base::Ok();
}

void ScriptBackend::Close() {
  open_ = false;
}

void ScriptBackend::PresentChanges() {
  if (presentation_.TakeChanges()) {
    // The count and screen are updated before the watcher runs, so a watcher that reads them sees
    // this present included.
    ++presents_;
    presented_screen_ = platform::CurrentScreen();
    if (present_watcher_) {
      present_watcher_(presented_screen_);
    }
  }
}

void ScriptBackend::Wait(std::optional<std::uint64_t> deadline_ms) {
  // Checked first, so a signal delivered by the previous wait takes effect before another present
  // or item.
  platform::EndIfTerminationRequested();
  PresentChanges();
  if (deadline_ms) {
    // The clock never runs backwards: at 500, a deadline of 300 leaves it at 500, and one of 800
    // moves it to 800.
    now_ms_ = std::max(now_ms_, *deadline_ms);
    return;
  }
  // The refill is asked once, when the queue is empty; answering true without adding an item still
  // counts as running dry.
  if (items_.empty() && !(refill_ && refill_(*this) && !items_.empty())) {
    throw ScriptExhausted(platform::CurrentScreen());
  }
  // Copied, because pop_front destroys the queued item.
  const Item item = items_.front();
  items_.pop_front();
  Deliver(item);
}

void ScriptBackend::Deliver(const Item& item) {
  switch (item.kind) {
    case ItemKind::kKey:
      platform::PushKey(item.key);
      break;
    case ItemKind::kMove:
      platform::PushPointerMove(item.x, item.y);
      break;
    case ItemKind::kButtons:
      platform::PushPointerButtons(item.x, item.y, item.mask);
      break;
    case ItemKind::kClick:
      platform::PushPointerButtons(item.x, item.y, item.mask);
      platform::PushPointerButtons(item.x, item.y, 0);
      break;
    case ItemKind::kCloseRequest:
      platform::PushCloseRequest();
      break;
    case ItemKind::kSignal:
      platform::RequestTermination(item.key);
      break;
  }
}

bool ScriptBackend::WritePng(const std::string& path, bool with_pointer) const {
  // Takes the framebuffer as it is now, including drawing not yet presented.
  const platform::Framebuffer::Pixels frame =
      backends::ShownFrame(platform::screen().pixels(),
                           with_pointer ? backends::DriverPointer() : backends::PointerState{});
  return backends::WriteIndexedPng(path, platform::kScreenWidth, platform::kScreenHeight, frame,
                                   platform::kPalette);
}

}  // namespace script
