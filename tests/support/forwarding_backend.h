// ForwardingBackend: a backend that stands in front of another and hands every call on to
// it, so that a test's own backend overrides only the calls it watches. `Inner` is the kind
// of backend behind it, for the watchers that ask the script backend more (how many items
// are left). Header-only.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"

namespace testing_support {

template <class Inner = platform::Backend>
class ForwardingBackend : public platform::Backend {
 public:
  explicit ForwardingBackend(Inner& inner) : inner_(inner) {}

  ForwardingBackend(const ForwardingBackend&) = delete;
  ForwardingBackend& operator=(const ForwardingBackend&) = delete;

  base::Result<void> Open() override { return inner_.Open(); }
  void Close() override { inner_.Close(); }
  void Wait(std::optional<std::uint64_t> deadline_ms) override { inner_.Wait(deadline_ms); }
  void PresentChanges() override { inner_.PresentChanges(); }
  std::uint64_t NowMs() override { return inner_.NowMs(); }

 protected:
  Inner& inner() const { return inner_; }

 private:
  Inner& inner_;
};

}  // namespace testing_support
