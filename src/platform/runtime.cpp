// The run-time's random generator and its abnormal end.
#include "platform/runtime.h"

#include <unistd.h>

#include <cstring>

#include "platform/context.h"

namespace platform {

int rand() {
  std::uint32_t& seed = context().random_seed;
  seed = seed * 0x015A4E35u + 1u;
  return static_cast<int>((seed >> 16) & 0x7FFFu);
}

int random(int n) {
  // The product is taken modulo 2^32, as the run-time's 32-bit long arithmetic did.
  const auto product =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(rand()) * static_cast<std::uint32_t>(n));
  return product / 32768;
}

// No destructors, no atexit handlers, no buffered output flushed: like the run-time's own
// abort, the process simply stops, and without the core dump a signal would leave.
void abort() {
  static constexpr char kMessage[] = "Abnormal program termination\n";
  [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, kMessage, std::strlen(kMessage));
  ::_exit(3);
}

}  // namespace platform
