// WaitWatcher: while alive, stands in front of the active backend and calls a function each
// time the program waits for input, before the next script item is delivered, or each time
// it waits out a fixed time instead. Header-only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/backend.h"
#include "support/forwarding_backend.h"

namespace testing_support {

// Which waits a WaitWatcher looks at: a wait without a deadline is a wait for the user; one
// with a deadline waits out a fixed time (the title screen, the farewell window, the face).
enum class WatchedWaits { kForTheUser, kTimed };

class WaitWatcher : public ForwardingBackend<> {
 public:
  explicit WaitWatcher(std::function<void()> on_wait,
                       WatchedWaits watched = WatchedWaits::kForTheUser)
      : ForwardingBackend(platform::ActiveBackend()),
        on_wait_(std::move(on_wait)),
        watched_(watched) {
    platform::SetBackend(this);
  }
  ~WaitWatcher() override { platform::SetBackend(&inner()); }

  void Wait(std::optional<std::uint64_t> deadline_ms) override {
    if (deadline_ms.has_value() == (watched_ == WatchedWaits::kTimed)) {
      on_wait_();
    }
    inner().Wait(deadline_ms);
  }

 private:
  std::function<void()> on_wait_;
  WatchedWaits watched_;
};

}  // namespace testing_support
