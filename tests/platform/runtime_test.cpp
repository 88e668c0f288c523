// The run-time helpers: the random generator's exact sequence and abort's abrupt end.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

TEST(RuntimeRand, FollowsTheLinearCongruentialFormulaFromSeedOne) {
  platform::ResetRand();
  std::uint32_t seed = 1;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 0x015A4E35u + 1u;
    ASSERT_EQ(platform::rand(), static_cast<int>((seed >> 16) & 0x7FFF)) << "call " << i;
  }
}

TEST(RuntimeRand, StartsWithTheClassicRunTimeSequence) {
  platform::ResetRand();
  const int expected[] = {346, 130, 10982, 1090, 11656};
  for (int value : expected) {
    EXPECT_EQ(platform::rand(), value);
  }
  platform::ResetRand();
  EXPECT_EQ(platform::rand(), 346);
}

TEST(RuntimeRand, StaysWithinFifteenBits) {
  platform::ResetRand();
  for (int i = 0; i < 100000; ++i) {
    const int value = platform::rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 0x7FFF);
  }
}

void AbortAfterRegisteringCleanUp() {
  std::atexit([] { std::fputs("clean-up ran\n", stderr); });
  platform::abort();
}

TEST(RuntimeAbortDeathTest, SaysAbnormalTerminationAndEndsWithStatusThreeSkippingCleanUp) {
  EXPECT_EXIT(AbortAfterRegisteringCleanUp(), ::testing::ExitedWithCode(3),
              "^Abnormal program termination\n$");
}

}  // namespace
