// The run-time's random generator and its abnormal end.
#include "platform/runtime.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {
std::uint32_t seed = 1;
}  // namespace

int rand() {
  seed = seed * 0x015A4E35u + 1u;
  return static_cast<int>((seed >> 16) & 0x7FFFu);
}

void ResetRand() {
  seed = 1;
}

// No destructors, no atexit handlers, no buffered output flushed: like the run-time's own
// abort, the process simply stops, and without the core dump a signal would leave.
void abort() {
  static constexpr char kMessage[] = "Abnormal program termination\n";
  [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, kMessage, std::strlen(kMessage));
  ::_exit(3);
}

}  // namespace platform
