// The key buffer and the pointer-event queue between the backends and the program.
#include "platform/input_queue.h"

#include <algorithm>

#include "platform/context.h"

namespace platform {

namespace {

InputQueues& queues() {
  return context().input;
}

// The place in the stream of the input pushed now; pushing it counts as delivering input.
std::uint64_t NextSequence() {
  ++queues().serial;
  return queues().next_sequence++;
}

void PushPointerEvent(const PointerEvent& event) {
  queues().pointer.push_back(QueuedPointerEvent{event, NextSequence()});
}

}  // namespace

void PushKey(std::uint16_t bios_code) {
  queues().keys.push_back(QueuedKey{bios_code, NextSequence()});
}

void PushPointerMove(int x, int y) {
  PushPointerEvent(PointerEvent{x, y, std::nullopt});
}

void PushPointerButtons(int x, int y, int mask) {
  PushPointerEvent(PointerEvent{x, y, mask});
}

// One waiting close request is enough: a user who clicks the close box again while the
// program has not yet looked must not get the save question twice.
void PushCloseRequest() {
  const auto& keys = queues().keys;
  if (std::none_of(keys.begin(), keys.end(),
                   [](const QueuedKey& key) { return key.code == kCloseRequestKey; })) {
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
  return queues().keys.front().code;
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

bool PointerEventComesFirst() {
  const InputQueues& input = queues();
  return !input.pointer.empty() &&
         (input.keys.empty() || input.pointer.front().sequence < input.keys.front().sequence);
}

std::optional<PointerEvent> TakePointerEvent() {
  if (queues().pointer.empty()) {
    return std::nullopt;
  }
  const PointerEvent event = queues().pointer.front().event;
  queues().pointer.pop_front();
  ++queues().serial;
  return event;
}

}  // namespace platform
