// The run-time helpers whose exact behaviour the program relies on.
#pragma once

#include <cstdint>

namespace platform {

// The seed a run starts with; the program never sets another.
inline constexpr std::uint32_t kInitialRandomSeed = 1;

// The classic run-time generator over the context's seed: seed = seed * 0x015A4E35 + 1,
// result (seed >> 16) & 0x7FFF.
int rand();

// A pseudo-random integer in 0 .. n-1 from the same generator: (rand() * n) / 32768.
int random(int n);

// Writes "Abnormal program termination" and a line end to standard error and ends the
// process at once with status 3.
[[noreturn]] void abort();

}  // namespace platform
