// Input pushed straight into the program's queue, as a backend hands over at one wait all
// that a user did while the program was busy, instead of a script's one item a wait.
// Header-only.
#pragma once

#include <string_view>

#include "platform/bios_keys.h"
#include "platform/input_queue.h"

namespace testing_support {

inline void QueueText(std::string_view text) {
  for (char c : text) {
    platform::PushKey(platform::BiosCodeForChar(c));
  }
}

inline void QueueCtrl(char letter) {
  platform::PushKey(platform::BiosCodeForCtrl(letter));
}

// A quick click: its press and release pushed together.
inline void QueueClick(int x, int y) {
  platform::PushPointerButtons(x, y, 1);
  platform::PushPointerButtons(x, y, 0);
}

}  // namespace testing_support
