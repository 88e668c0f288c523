// The run-time helpers whose exact behaviour the program relies on.
#pragma once

namespace platform {

// The classic run-time generator: seed 1 at start, seed = seed * 0x015A4E35 + 1,
// result (seed >> 16) & 0x7FFF.
int rand();
void ResetRand();  // back to the initial seed (for tests)

// Writes "Abnormal program termination" and a line end to standard error and ends the
// process at once with status 3.
[[noreturn]] void abort();

}  // namespace platform
