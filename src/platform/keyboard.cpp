// The keyboard service over the key buffer: peeking never waits, taking waits for a key
// in the backend, so the program sleeps rather than spins.
#include "platform/keyboard.h"

#include <optional>

#include "platform/backend.h"
#include "platform/input_queue.h"

namespace platform {

int bioskey(int command) {
  if (command == 1) {
    return PeekKey().value_or(0);
  }
  std::optional<std::uint16_t> key = TakeKey();
  while (!key) {
    ActiveBackend().Wait(std::nullopt);
    key = TakeKey();
  }
  return *key;
}

}  // namespace platform
