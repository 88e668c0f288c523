// WaitWatcher: while alive, stands in front of the active backend and calls a function each
// time the program waits for input, before the next script item is delivered. Header-only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend.h"

namespace testing_support {

class WaitWatcher : public platform::Backend {
 public:
  explicit WaitWatcher(std::function<void()> on_wait)
      : inner_(platform::ActiveBackend()), on_wait_(std::move(on_wait)) {
    platform::SetBackend(this);
  }
  ~WaitWatcher() override { platform::SetBackend(&inner_); }

  WaitWatcher(const WaitWatcher&) = delete;
  WaitWatcher& operator=(const WaitWatcher&) = delete;

  bool Open(std::string& reason) override { return inner_.Open(reason); }
  void Close() override { inner_.Close(); }
  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void PresentChanges() override { inner_.PresentChanges(); }

  // Only a wait without a deadline is a wait for the user.
  void Wait(std::optional<std::uint64_t> deadline_ms) override {
    if (!deadline_ms) {
      on_wait_();
    }
    inner_.Wait(deadline_ms);
  }

 private:
  platform::Backend& inner_;
  std::function<void()> on_wait_;
};

}  // namespace testing_support
