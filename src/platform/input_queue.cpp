// The key buffer and the pointer-event queue between the backends and the program.
#include "platform/input_queue.h"

#include <algorithm>

#include "platform/context.h"

namespace platform {

namespace {

InputQueues& queues() {
  return context().input;
}

}  // namespace

void PushKey(std::uint16_t bios_code) {
  queues().keys.push_back(bios_code);
  ++queues().serial;
}

void PushPointerMove(int x, int y) {
  queues().pointer.push_back(PointerEvent{x, y, std::nullopt});
  ++queues().serial;
}

void PushPointerButtons(int x, int y, int mask) {
  queues().pointer.push_back(PointerEvent{x, y, mask});
  ++queues().serial;
}

// One waiting close request is enough: a user who clicks the close box again while the
// program has not yet looked must not get the save question twice.
void PushCloseRequest() {
  auto& keys = queues().keys;
  if (std::find(keys.begin(), keys.end(), kCloseRequestKey) == keys.end()) {
    PushKey(kCloseRequestKey);
  }
}

std::uint64_t InputSerial() {
  return queues().serial;
}

std::optional<std::uint16_t> PeekKey() {
  if (queues().keys.empty()) {
    return std::nullopt;
  }
  return queues().keys.front();
}

std::optional<std::uint16_t> TakeKey() {
  auto key = PeekKey();
  if (key) {
    queues().keys.pop_front();
  }
  return key;
}

bool HasPointerEvents() {
  return !queues().pointer.empty();
}

std::optional<PointerEvent> TakePointerEvent() {
  if (queues().pointer.empty()) {
    return std::nullopt;
  }
  PointerEvent event = queues().pointer.front();
  queues().pointer.pop_front();
  ++queues().serial;
  return event;
}

}  // namespace platform
