// Waiting for a time: the backend presents and delivers input meanwhile, so the window
// stays alive; keys typed while the program waits stay in the key buffer.
#include "platform/clock.h"

#include <cstdint>

#include "platform/backend.h"

namespace platform {

namespace {

void WaitFor(std::uint64_t milliseconds) {
  Backend& backend = ActiveBackend();
  const std::uint64_t deadline = backend.NowMs() + milliseconds;
  while (backend.NowMs() < deadline) {
    backend.Wait(deadline);
  }
}

}  // namespace

void sleep(unsigned seconds) {
  WaitFor(std::uint64_t{seconds} * 1000);
}

void delay(unsigned milliseconds) {
  WaitFor(milliseconds);
}

}  // namespace platform
