// ProbingBackend: runs a test's checks of the screen while the program waits inside one of
// its screens, between two script items, where the window under test is still open. It
// stands in front of the script backend and hands every call on to it. Header-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "backends/script/script_backend.h"
#include "support/forwarding_backend.h"

namespace testing_support {

class ProbingBackend : public ForwardingBackend<script::ScriptBackend> {
 public:
  explicit ProbingBackend(script::ScriptBackend& script) : ForwardingBackend(script) {}

  // Runs `check` when the program first waits after every script item written so far has
  // been delivered: the screen then shows what those items led to.
  void WhenWaiting(std::function<void()> check) {
    probes_.push_back(Probe{delivered_ + inner().Pending(), std::move(check)});
  }

  // Checks that were never reached (the program ended, or waited, earlier than expected).
  std::size_t Unrun() const { return probes_.size(); }

  void Wait(std::optional<std::uint64_t> deadline_ms) override {
    while (!probes_.empty() && probes_.front().after_items == delivered_) {
      Probe probe = std::move(probes_.front());
      probes_.pop_front();
      probe.check();
    }
    const std::size_t before = inner().Pending();
    inner().Wait(deadline_ms);
    delivered_ += before - inner().Pending();
  }

 private:
  struct Probe {
    std::size_t after_items;
    std::function<void()> check;
  };

  std::deque<Probe> probes_;
  std::size_t delivered_ = 0;
};

}  // namespace testing_support
